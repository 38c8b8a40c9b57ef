/*
 * win32/win32_input_lane.h - the input half of a thread's message queue:
 * the key and mouse messages the host's events become.
 *
 * Windows keeps input apart from posted messages and hands posted ones out
 * first; this lane is that input queue. It is bounded, and when it is full
 * it drops whole presses: a key or button press that finds no room is
 * dropped together with its release, and a release whose press was queued
 * always gets in (at most one per key and button beyond the bound). An
 * autorepeat joins the WM_KEYDOWN of its key still waiting at the lane's
 * end (its repeat count, lParam bits 0-15), as on Windows; mouse moves
 * replace the one still waiting for the same window.
 *
 * Depends on platform/win32.h only. Does not pump, translate or dispatch.
 */
#ifndef KR_PLATFORM_WIN32_INPUT_LANE_H
#define KR_PLATFORM_WIN32_INPUT_LANE_H

#include <stddef.h>
#include <stdint.h>

#include <deque>

#include "platform/win32.h"

namespace kr::win32 {

class InputLane {
public:
    explicit InputLane(size_t limit) : limit_(limit) {}

    // A key message (WM_KEYDOWN or WM_KEYUP, lParam as KeyParam makes it)
    // for the key with set-1 scan code dik. False when it was dropped or
    // folded into a waiting one rather than queued.
    bool PostKey(const MSG& m, uint8_t dik, bool repeat);
    // A mouse button message; button 0 is the left, 1 the right.
    bool PostButton(const MSG& m, int button, bool down);
    // A WM_MOUSEMOVE: replaces the one waiting for the same window.
    bool PostMove(const MSG& m);

    std::deque<MSG>& Messages() { return messages_; }
    size_t Limit() const { return limit_; }
    // Forgets every message for hwnd (the window is going away); the
    // presses it had queued still let their releases in.
    void DropFor(HWND hwnd);

private:
    // What became of the last press of a key or button.
    enum class Press : uint8_t { kNone, kQueued, kDropped };
    static constexpr int kButtons = 2;

    bool PostPress(const MSG& m, Press* press);
    bool PostRelease(const MSG& m, Press* press);
    bool Fold(const MSG& m);

    std::deque<MSG> messages_;
    size_t limit_;
    Press keys_[256] = {};
    Press buttons_[kButtons] = {};
};

// lParam of a key message: repeat count 1, scan code in bits 16-23, the
// extended flag in bit 24, the previous key state in bit 30 and the
// transition (1 = release) in bit 31.
LPARAM KeyParam(uint8_t dik, bool down, bool repeat);
// The set-1 scan code a key message's lParam carries.
uint8_t DikFromKeyParam(LPARAM lParam);

}  // namespace kr::win32

#endif  // KR_PLATFORM_WIN32_INPUT_LANE_H
