/*
 * win32/win32_windows.h - the window table and message queue that the
 * Win32 stand-in's own modules share (classes, windows, queue, painting).
 *
 * Depends on the host contract (host/host.h) only. Nothing outside
 * platform/win32 includes this; other platform modules use
 * win32/win32_internal.h, tests use testing/window.h.
 */
#ifndef KR_PLATFORM_WIN32_WINDOWS_H
#define KR_PLATFORM_WIN32_WINDOWS_H

#include <string>

#include "host/host.h"
#include "platform/win32.h"

namespace kr::win32 {

// What a window handle stands for. Handles are numbers that are never
// reused, so a stale handle can never reach a newer window.
struct WindowRecord {
    HWND handle = nullptr;
    host::Window* host = nullptr;
    WNDPROC proc = nullptr;  // copied from the class at creation
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    bool visible = false;
    bool minimized = false;
    bool destroying = false;  // inside DestroyWindow: no new messages
    // Painting: the update region is kept as one rectangle (the union of
    // every invalidated one), which is all a single-surface window needs.
    bool invalid = false;
    bool eraseRequested = false;
    RECT update = {0, 0, 0, 0};
};

// ---- window table (win32_window.cpp) ----
// The live window behind a handle, or null. A window stays live while
// DestroyWindow sends it WM_DESTROY, as on Windows.
WindowRecord* FindWindowRecord(HWND hwnd);
// The live window that owns a host window, or null.
WindowRecord* FindWindowByHost(const host::Window* window);
// Number of live windows and the i-th one (oldest first).
size_t WindowCount();
WindowRecord* WindowAt(size_t i);
// The window that has the input focus, or null.
HWND ActiveWindow();
// Makes hwnd the active window (null: none), sending WM_ACTIVATE to the
// window that loses activation and then to the one that gains it. Nothing
// is sent when the active window does not change.
void ChangeActiveWindow(HWND hwnd);
// Destroys every window without sending anything (test reset).
void DiscardAllWindows();

// ---- classes (win32_class.cpp) ----
// The procedure of the class registered under name for instance, or null.
WNDPROC FindClassProc(const char* name, HINSTANCE instance);
// Null instance means the program's own module, as GetModuleHandleA(NULL).
HINSTANCE NormalizeInstance(HINSTANCE instance);
// Forgets every registered class.
void ForgetAllClasses();

// ---- message queue (win32_queue.cpp) ----
// Makes this layer the host's event sink, so that host events reach the
// queue of the thread that pumps the host (again, if a test replaced it).
void ConnectHostEvents();
// Removes every posted message for hwnd (the window is going away).
void DropMessagesFor(HWND hwnd);
// Number of messages waiting in the calling thread's queue (both lanes).
size_t PendingMessageCount();
// Empties the calling thread's queue and clears its quit request.
void ClearMessageQueue();
// The bound of each lane of a queue: posted messages, and input
// (win32_input_lane.h).
constexpr size_t kQueueLimit = 10000;

// ---- painting (win32_paint.cpp) ----
// Adds the whole client area to the window's update region.
void InvalidateWhole(WindowRecord* window, bool erase);

// ---- keys (win32_keys.cpp) ----
// The modifier keys held when a key message is handled.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool capsLock = false;  // toggled on, not held
};
// The virtual-key code of a set-1 scan code (extended keys with 0x80), or 0.
UINT VirtualKeyFromDik(uint8_t dik);
// The character a key down types with these modifiers, or 0 for none.
char CharFromVirtualKey(UINT vk, const KeyModifiers& mods);

// Milliseconds since an arbitrary start, as MSG::time carries them.
DWORD MessageTime();

}  // namespace kr::win32

#endif  // KR_PLATFORM_WIN32_WINDOWS_H
