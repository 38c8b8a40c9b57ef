/*
 * host/host.h - the platform layer's whole contract with the host system.
 *
 * The build compiles one backend behind it, platform/host/sdl (SDL2) or
 * platform/host/web (the browser), with the core the two share
 * (platform/host: key state, event delivery); nothing else of the library
 * or the platform layer includes SDL. The Win32, Direct3D 9 and DirectInput 8
 * stand-ins are written on these few services:
 *
 *   video      VideoInit / VideoShutdown (real display, or the offscreen
 *              driver when there is none: same code path, real pixels)
 *   windows    create, destroy, show, title, position and size
 *   events     Pump reads host events (and injected ones, in order) and hands
 *              each to the event sink; the keyboard state is kept here too
 *   keys       ReadKeys: the 256-byte set-1 scan-code state, as it is now;
 *              WatchKeys: every change of it, in order
 *   GL         a 3.3 core context on a window, proc addresses, swap
 *
 * Not thread-safe: everything runs on the game's one thread.
 */
#ifndef KR_PLATFORM_HOST_H
#define KR_PLATFORM_HOST_H

#include <stddef.h>
#include <stdint.h>

namespace kr::host {

struct Window;     // a host window (opaque)
struct GLContext;  // an OpenGL context (opaque)

// ---- video ----
// Initialises the host's video once (later calls return the first result).
// With no display (no DISPLAY / WAYLAND_DISPLAY, or the display refuses),
// the offscreen driver is used. Returns false only when no driver works.
bool VideoInit();
// Closes every window and the video subsystem.
void VideoShutdown();

// ---- windows ----
// Client area of w x h at (x, y); hidden until ShowWindow.
Window* CreateWindow(const char* title, int x, int y, int w, int h);
void DestroyWindow(Window* window);
void ShowWindow(Window* window, bool show);
void SetWindowTitle(Window* window, const char* title);
const char* GetWindowTitle(Window* window);
void GetWindowPosition(Window* window, int* x, int* y);
void GetWindowSize(Window* window, int* w, int* h);
// Asks the window manager to give this window the input focus.
void RaiseWindow(Window* window);

// ---- events ----
struct Event {
    enum Type {
        kNone,
        kClose,        // the user asked to close the window
        kKeyDown,      // dik/extended valid; repeat set for auto-repeat
        kKeyUp,
        kText,         // text (UTF-8, NUL-terminated) typed into the window
        kFocusGained,  // the window became the active one
        kFocusLost,
        kMinimized,
        kRestored,
        kMoved,        // x, y: new position
        kResized,      // x, y: new client size
        kExposed,      // the window needs repainting
        kMouseMove,    // x, y: pointer position in the client area
        kMouseButton,  // button 1 = left, 3 = right; pressed
        kQuit,         // the host asks the application to end
    };
    Type type = kNone;
    Window* window = nullptr;
    uint8_t dik = 0;        // set-1 scan code, extended keys with 0x80
    bool repeat = false;
    bool pressed = false;   // kMouseButton
    int button = 0;         // kMouseButton
    int x = 0, y = 0;
    char text[32] = {};
};

using EventSink = void (*)(const Event& event, void* user);
// One sink receives every event (the Win32 layer sets it). Null drops events.
void SetEventSink(EventSink sink, void* user);
// Reads pending host events, then injected ones, updates the key state and
// hands each event to the sink. Never blocks.
void Pump();
// Queues an event as if the host had produced it (test controls, and the
// Win32 layer's synthesised messages). Key events update the key state when
// they are pumped, exactly like real ones.
void InjectEvent(const Event& event);

// ---- keys ----
// Copies the keyboard state: bit 7 of byte k is set while key k is down.
// Does not pump.
void ReadKeys(uint8_t state[256]);
// Releases every key (focus loss); watchers see each held key go up.
void ReleaseAllKeys();
// Called once per change of a key (down when it was up, up when it was
// down), as the pump delivers key events; autorepeat is no change.
using KeyWatcher = void (*)(uint8_t dik, bool down, void* user);
// Adds or removes a watcher (the same function and user pair).
void WatchKeys(KeyWatcher watcher, void* user);
void UnwatchKeys(KeyWatcher watcher, void* user);

// ---- OpenGL ----
// A 3.3 core context current on the window, or null.
GLContext* CreateGLContext(Window* window);
void DestroyGLContext(GLContext* context);
bool MakeCurrent(Window* window, GLContext* context);
void* GLGetProcAddress(const char* name);
// Swap interval 1 waits for the display refresh; 0 does not.
void SetSwapInterval(int interval);
void SwapWindow(Window* window);
// Size of the window's drawable in pixels.
void GetDrawableSize(Window* window, int* w, int* h);

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_H
