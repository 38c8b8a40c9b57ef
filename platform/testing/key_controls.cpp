/*
 * testing/key_controls.cpp - the keyboard's test controls (testing/keys.h):
 * key events through the host's InjectEvent, the same path real keys take.
 */
#include "testing/keys.h"

#include "host/host.h"
#include "win32/win32_internal.h"

namespace kr::testing {
namespace {

void QueueKey(uint8_t dik, bool down, HWND window) {
    host::Event event;
    event.type = down ? host::Event::kKeyDown : host::Event::kKeyUp;
    event.window = window ? win32::HostWindow(window) : nullptr;
    event.dik = dik;
    host::InjectEvent(event);
}

}  // namespace

void QueueKeyDown(uint8_t dik, HWND window) { QueueKey(dik, true, window); }

void QueueKeyUp(uint8_t dik, HWND window) { QueueKey(dik, false, window); }

void QueueKeyTap(uint8_t dik, HWND window) {
    QueueKey(dik, true, window);
    QueueKey(dik, false, window);
}

void PressKey(uint8_t dik, HWND window) {
    QueueKey(dik, true, window);
    host::Pump();
}

void ReleaseKey(uint8_t dik, HWND window) {
    QueueKey(dik, false, window);
    host::Pump();
}

void ClearKeys() { host::ReleaseAllKeys(); }

}  // namespace kr::testing
