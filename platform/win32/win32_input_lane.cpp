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

bool InputLane::Fold(const MSG& m) {
    // Mouse moves in between do not part a repeat from its key down; any
    // other input does.
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
        if (it->message == WM_MOUSEMOVE) continue;
        if (it->message != WM_KEYDOWN || !SameKey(*it, m)) return false;
        DWORD bits = (DWORD)it->lParam;
        if ((bits & kRepeatMask) < kRepeatMask) ++bits;  // the count saturates
        it->lParam = (LPARAM)bits;
        return true;
    }
    return false;
}

bool InputLane::PostPress(const MSG& m, Press* press) {
    if (messages_.size() >= limit_) {
        *press = Press::kDropped;
        return false;
    }
    messages_.push_back(m);
    *press = Press::kQueued;
    return true;
}

bool InputLane::PostRelease(const MSG& m, Press* press) {
    const Press was = *press;
    *press = Press::kNone;
    if (was == Press::kDropped) return false;  // dropped with its press
    // A release whose press got in is never dropped: the bound is exceeded
    // by at most one release per key and button.
    if (was != Press::kQueued && messages_.size() >= limit_) return false;
    messages_.push_back(m);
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
    if (messages_.size() >= limit_) return false;
    messages_.push_back(m);
    return true;
}

bool InputLane::PostButton(const MSG& m, int button, bool down) {
    if (button < 0 || button >= kButtons) return false;
    return down ? PostPress(m, &buttons_[button]) : PostRelease(m, &buttons_[button]);
}

bool InputLane::PostMove(const MSG& m) {
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (it->hwnd == m.hwnd && it->message == WM_MOUSEMOVE) {
            messages_.erase(it);
            break;
        }
    }
    if (messages_.size() >= limit_) return false;
    messages_.push_back(m);
    return true;
}

void InputLane::DropFor(HWND hwnd) {
    for (auto it = messages_.begin(); it != messages_.end();) {
        if (it->hwnd == hwnd)
            it = messages_.erase(it);
        else
            ++it;
    }
}

}  // namespace kr::win32
