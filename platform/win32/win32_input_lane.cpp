/*
 * win32/win32_input_lane.cpp - the input lane: bounded key and mouse
 * messages, autorepeat folded into waiting key downs, and whole presses
 * dropped when full (see win32_input_lane.h for the policy).
 */
#include "win32/win32_input_lane.h"

namespace kr::win32 {
namespace {

constexpr DWORD kRepeatMask = 0xFFFF;
// Scan code and extended flag: what tells two keys apart in lParam.
constexpr DWORD kKeyIdentity = 0x01FF0000;

bool SameKey(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd &&
           ((DWORD)a.lParam & kKeyIdentity) == ((DWORD)b.lParam & kKeyIdentity);
}

}  // namespace

LPARAM KeyParam(uint8_t dik, bool down, bool repeat) {
    DWORD bits = 1;
    bits |= (DWORD)(dik & 0x7F) << 16;
    if (dik & 0x80) bits |= 1u << 24;
    if (!down || repeat) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    return (LPARAM)bits;
}

uint8_t DikFromKeyParam(LPARAM lParam) {
    const DWORD bits = (DWORD)lParam;
    return (uint8_t)(((bits >> 16) & 0x7F) | ((bits >> 24) & 1 ? 0x80 : 0));
}

uint32_t InputLane::Append(const MSG& m) {
    uint32_t n = free_;
    if (n != kNoNode) {
        free_ = nodes_[n].next;
    } else {
        n = (uint32_t)nodes_.size();
        nodes_.push_back(Node{});
    }
    nodes_[n] = Node{m, tail_, kNoNode};
    if (tail_ != kNoNode)
        nodes_[tail_].next = n;
    else
        head_ = n;
    tail_ = n;
    ++size_;
    if (m.message != WM_MOUSEMOVE) newestInput_ = n;
    return n;
}

void InputLane::Remove(uint32_t n) {
    Node& node = nodes_[n];
    if (node.msg.message == WM_MOUSEMOVE) {
        if (WaitingMove* move = FindMove(node.msg.hwnd)) {
            *move = moves_.back();
            moves_.pop_back();
        }
    }
    if (n == newestInput_) {
        // Only waiting moves lie between it and the one before.
        uint32_t before = node.prev;
        while (before != kNoNode && nodes_[before].msg.message == WM_MOUSEMOVE) {
            ++steps_;
            before = nodes_[before].prev;
        }
        newestInput_ = before;
    }
    if (node.prev != kNoNode)
        nodes_[node.prev].next = node.next;
    else
        head_ = node.next;
    if (node.next != kNoNode)
        nodes_[node.next].prev = node.prev;
    else
        tail_ = node.prev;
    node.next = free_;
    free_ = n;
    --size_;
}

InputLane::WaitingMove* InputLane::FindMove(HWND hwnd) {
    for (WaitingMove& move : moves_)
        if (move.hwnd == hwnd) return &move;
    return nullptr;
}

bool InputLane::Fold(const MSG& m) {
    // Mouse moves in between do not part a repeat from its key down; any
    // other input does.
    if (newestInput_ == kNoNode) return false;
    MSG& waiting = nodes_[newestInput_].msg;
    if (waiting.message != WM_KEYDOWN || !SameKey(waiting, m)) return false;
    DWORD bits = (DWORD)waiting.lParam;
    if ((bits & kRepeatMask) < kRepeatMask) ++bits;  // the count saturates
    waiting.lParam = (LPARAM)bits;
    return true;
}

bool InputLane::PostPress(const MSG& m, Press* press) {
    if (size_ >= limit_) {
        *press = Press::kDropped;
        return false;
    }
    Append(m);
    *press = Press::kQueued;
    return true;
}

bool InputLane::PostRelease(const MSG& m, Press* press) {
    const Press was = *press;
    *press = Press::kNone;
    if (was == Press::kDropped) return false;  // dropped with its press
    // A release whose press got in is never dropped: the bound is exceeded
    // by at most one release per key and button.
    if (was != Press::kQueued && size_ >= limit_) return false;
    Append(m);
    return true;
}

bool InputLane::PostKey(const MSG& m, uint8_t dik, bool repeat) {
    Press* press = &keys_[dik];
    if (m.message != WM_KEYDOWN) return PostRelease(m, press);
    if (!repeat) return PostPress(m, press);
    // A repeat belongs to its press: gone with a dropped one, folded into
    // one still waiting, and on its own (never with a release) otherwise.
    if (*press == Press::kDropped) return false;
    if (Fold(m)) return false;
    if (size_ >= limit_) return false;
    Append(m);
    return true;
}

bool InputLane::PostButton(const MSG& m, int button, bool down) {
    if (button < 0 || button >= kButtons) return false;
    return down ? PostPress(m, &buttons_[button]) : PostRelease(m, &buttons_[button]);
}

bool InputLane::PostMove(const MSG& m) {
    // The newest position goes to the lane's end, in the room the waiting
    // move had, so that a full lane still hears where the pointer went.
    if (WaitingMove* waiting = FindMove(m.hwnd)) {
        if (waiting->node == tail_) {
            nodes_[tail_].msg = m;
            return true;
        }
        Remove(waiting->node);
    } else if (size_ >= limit_) {
        return false;
    }
    moves_.push_back(WaitingMove{m.hwnd, Append(m)});
    return true;
}

void InputLane::DropFor(HWND hwnd) {
    for (uint32_t n = head_; n != kNoNode;) {
        ++steps_;
        const uint32_t next = nodes_[n].next;
        if (nodes_[n].msg.hwnd == hwnd) Remove(n);
        n = next;
    }
}

}  // namespace kr::win32
