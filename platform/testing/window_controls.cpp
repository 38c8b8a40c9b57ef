/*
 * testing/window_controls.cpp - the window test controls (testing/window.h)
 * on the host's event injection and the Win32 stand-in's window table.
 */
#include "testing/window.h"

#include "host/host.h"
#include "win32/win32_internal.h"
#include "win32/win32_windows.h"

namespace kr::testing {
namespace {

host::Event EventFor(HWND window, host::Event::Type type) {
    host::Event event;
    event.type = type;
    event.window = win32::HostWindow(window);
    return event;
}

void Queue(HWND window, host::Event::Type type) {
    host::InjectEvent(EventFor(window, type));
}

}  // namespace

void ActivateWindow(HWND window) {
    Queue(window, host::Event::kFocusGained);
    host::Pump();
}

void DeactivateWindow(HWND window) {
    Queue(window, host::Event::kFocusLost);
    host::Pump();
}

void MinimizeWindow(HWND window) {
    Queue(window, host::Event::kMinimized);
    Queue(window, host::Event::kFocusLost);
    host::Pump();
}

void RestoreWindow(HWND window) {
    Queue(window, host::Event::kRestored);
    Queue(window, host::Event::kFocusGained);
    host::Pump();
}

void QueueClose(HWND window) { Queue(window, host::Event::kClose); }

void QueueMove(HWND window, int x, int y) {
    host::Event event = EventFor(window, host::Event::kMoved);
    event.x = x;
    event.y = y;
    host::InjectEvent(event);
}

void QueueExpose(HWND window) { Queue(window, host::Event::kExposed); }

void QueueMouseMove(HWND window, int x, int y) {
    host::Event event = EventFor(window, host::Event::kMouseMove);
    event.x = x;
    event.y = y;
    host::InjectEvent(event);
}

void QueueMouseButton(HWND window, int button, bool pressed, int x, int y) {
    host::Event event = EventFor(window, host::Event::kMouseButton);
    event.button = button;
    event.pressed = pressed;
    event.x = x;
    event.y = y;
    host::InjectEvent(event);
}

void QueueKey(HWND window, uint8_t dik, bool down, bool repeat) {
    host::Event event =
        EventFor(window, down ? host::Event::kKeyDown : host::Event::kKeyUp);
    event.dik = dik;
    event.repeat = down && repeat;
    host::InjectEvent(event);
}

void PumpHost() { host::Pump(); }

std::string WindowTitle(HWND window) {
    host::Window* hostWindow = win32::HostWindow(window);
    return hostWindow ? host::GetWindowTitle(hostWindow) : "";
}

size_t PendingMessages() { return win32::PendingMessageCount(); }

size_t MessageQueueLimit() { return win32::kQueueLimit; }

bool NeedsPaint(HWND window) {
    win32::WindowRecord* record = win32::FindWindowRecord(window);
    return record != nullptr && record->invalid;
}

void ResetWindows() {
    // Injected events may name windows about to go; deliver them first,
    // then drop what they posted along with everything else. A test of the
    // host's pump may have taken the sink; it is handed back here.
    win32::ConnectHostEvents();
    host::Pump();
    win32::DiscardAllWindows();
    win32::ForgetAllClasses();
    win32::ClearMessageQueue();
}

}  // namespace kr::testing
