/*
 * testing/keys.h - test controls for the keyboard: press and release keys
 * as host events, either queued (seen at the next pump, as a real keyboard
 * would be) or pumped at once (the key state changes before the call
 * returns).
 *
 * For the project's tests only; games never include it. Keys are DIK_*
 * codes (platform/dinput8.h). Count device calls with kr::fault::Calls.
 */
#ifndef KR_TESTING_KEYS_H
#define KR_TESTING_KEYS_H

#include <stdint.h>

#include "platform/win32.h"

namespace kr::testing {

// Queues a key event for the next pump (GetDeviceState, PeekMessageA). The
// event is addressed to window (its WM_KEYDOWN / WM_KEYUP land in that
// window's queue) or to no window when it is null.
void QueueKeyDown(uint8_t dik, HWND window = nullptr);
void QueueKeyUp(uint8_t dik, HWND window = nullptr);
// A press and its release, both queued: one tap between two reads.
void QueueKeyTap(uint8_t dik, HWND window = nullptr);

// Queues the event and pumps the host, so the key state has changed when
// the call returns (other pending events are handled too).
void PressKey(uint8_t dik, HWND window = nullptr);
void ReleaseKey(uint8_t dik, HWND window = nullptr);

// Every key up, as at start-up (acquired devices buffer the releases).
// Does not pump, so queued events still arrive at the next pump.
void ClearKeys();

}  // namespace kr::testing

#endif  // KR_TESTING_KEYS_H
