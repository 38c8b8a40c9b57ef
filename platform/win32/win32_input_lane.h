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
 * replace the one still waiting for the same window, and take its room.
 *
 * Posting costs the same however long the lane is: the lane keeps where
 * each window's waiting move and its newest other message are, and moves
 * messages out of its middle without shifting the rest. Only taking with a
 * filter and dropping a window's messages walk it.
 *
 * Depends on platform/win32.h only. Does not pump, translate or dispatch.
 */
#ifndef KR_PLATFORM_WIN32_INPUT_LANE_H
#define KR_PLATFORM_WIN32_INPUT_LANE_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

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

    size_t Size() const { return size_; }
    // Copies the oldest message for which match(const MSG&) is true into
    // *out, and takes it out of the lane if remove is set; false when no
    // message matches.
    template <class Match>
    bool TakeFirst(const Match& match, MSG* out, bool remove);
    // Forgets every message for hwnd (the window is going away); the
    // presses it had queued still let their releases in.
    void DropFor(HWND hwnd);

    // Steps taken through the lane's messages since the lane was made:
    // what a test reads to see that posting never walks the lane.
    uint64_t StepsWalked() const { return steps_; }

private:
    // What became of the last press of a key or button.
    enum class Press : uint8_t { kNone, kQueued, kDropped };
    static constexpr int kButtons = 2;
    static constexpr uint32_t kNoNode = UINT32_MAX;

    // The messages are a list, oldest first, threaded through nodes_;
    // freed nodes are kept for reuse.
    struct Node {
        MSG msg;
        uint32_t prev, next;
    };
    struct WaitingMove {
        HWND hwnd;
        uint32_t node;
    };

    bool PostPress(const MSG& m, Press* press);
    bool PostRelease(const MSG& m, Press* press);
    bool Fold(const MSG& m);
    uint32_t Append(const MSG& m);
    void Remove(uint32_t node);
    WaitingMove* FindMove(HWND hwnd);

    std::vector<Node> nodes_;
    uint32_t head_ = kNoNode, tail_ = kNoNode, free_ = kNoNode;
    size_t size_ = 0;
    size_t limit_;
    // The newest message that is not a move, the one a repeat may join.
    // Every message behind it is a waiting move: one at most per window.
    uint32_t newestInput_ = kNoNode;
    std::vector<WaitingMove> moves_;  // one per window with a move waiting
    uint64_t steps_ = 0;
    Press keys_[256] = {};
    Press buttons_[kButtons] = {};
};

template <class Match>
bool InputLane::TakeFirst(const Match& match, MSG* out, bool remove) {
    for (uint32_t n = head_; n != kNoNode; n = nodes_[n].next) {
        ++steps_;
        if (!match(nodes_[n].msg)) continue;
        *out = nodes_[n].msg;
        if (remove) Remove(n);
        return true;
    }
    return false;
}

// lParam of a key message: repeat count 1, scan code in bits 16-23, the
// extended flag in bit 24, the previous key state in bit 30 and the
// transition (1 = release) in bit 31.
LPARAM KeyParam(uint8_t dik, bool down, bool repeat);
// The set-1 scan code a key message's lParam carries.
uint8_t DikFromKeyParam(LPARAM lParam);

}  // namespace kr::win32

#endif  // KR_PLATFORM_WIN32_INPUT_LANE_H
