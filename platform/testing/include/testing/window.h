/*
 * testing/window.h - test controls for windows and the message queue:
 * focus changes, host events (close button, moves, mouse, keys), and
 * read-backs of what a window and the queue hold.
 *
 * For the project's tests only; games never include it. Everything goes
 * through the host's event path (kr::host::InjectEvent), so a test sees
 * what a real window system would cause. "Queue" functions leave the event
 * for the next pump (PeekMessageA, the keyboard's GetDeviceState); the
 * focus controls pump at once, so WM_ACTIVATE has reached the window
 * procedure when they return.
 *
 * Keys: testing/keys.h presses and releases keys; QueueKey here adds the
 * auto-repeat flag.
 */
#ifndef KR_TESTING_WINDOW_H
#define KR_TESTING_WINDOW_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "platform/win32.h"

namespace kr::testing {

// ---- focus (pumped at once) ----
// The window gains the input focus: WM_ACTIVATE (WA_ACTIVE) is sent to it,
// and WA_INACTIVE first to the window that was active, if another.
void ActivateWindow(HWND window);
// The window loses the focus: WM_ACTIVATE (WA_INACTIVE) if it was active.
void DeactivateWindow(HWND window);
// Minimised and then deactivated, as a window system reports it: the
// WM_ACTIVATE carries the minimised flag in its high word.
void MinimizeWindow(HWND window);
// Restored and then activated.
void RestoreWindow(HWND window);

// ---- host events (queued for the next pump) ----
// The user pressed the close button (WM_CLOSE is posted).
void QueueClose(HWND window);
// The window system moved the window to (x, y) (WM_MOVE is posted).
void QueueMove(HWND window, int x, int y);
// The window system exposed the window (it becomes invalid).
void QueueExpose(HWND window);
// The pointer moved to (x, y) in the client area.
void QueueMouseMove(HWND window, int x, int y);
// Button 1 = left, 3 = right, at (x, y) in the client area.
void QueueMouseButton(HWND window, int button, bool pressed, int x, int y);
// A key event with an explicit auto-repeat flag (ignored for key ups).
void QueueKey(HWND window, uint8_t dik, bool down, bool repeat = false);
// Reads the host's events into the queue now.
void PumpHost();

// ---- read-backs ----
// The title the host window carries.
std::string WindowTitle(HWND window);
// Messages waiting in the calling thread's queue, posted and input alike
// (WM_PAINT and WM_QUIT are made up on retrieval and not counted).
size_t PendingMessages();
// The bound of each lane of a queue (posted messages, input).
size_t MessageQueueLimit();
// True while the window's client area is waiting to be painted.
bool NeedsPaint(HWND window);

// ---- reset ----
// Makes the window layer the host's event sink again and pumps the host
// once (events still queued reach their windows), then
// destroys every window (sending nothing), forgets every window class and
// empties the calling thread's queue, so the next test starts from no
// windows at all.
void ResetWindows();

}  // namespace kr::testing

#endif  // KR_TESTING_WINDOW_H
