// The input lane's policy, on the lane itself with a small bound: whole
// presses dropped when full, releases of queued presses always let in,
// repeats folded or dropped with their press, moves replaced; and a full
// lane that posting never walks. Then the policy through the real queue
// under a flood: bounded, and every key down a game takes has its key up.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/window.h"
#include "win32/win32_input_lane.h"
#include "win32_recorder.h"

namespace {

using kr::win32::InputLane;
using kr::win32::KeyParam;

const HWND kWindow = reinterpret_cast<HWND>(0x10000);
const HWND kOtherWindow = reinterpret_cast<HWND>(0x20000);

// Keys A, B, C, D by their scan codes.
uint8_t Dik(char key) { return (uint8_t)(0x1E + (key - 'A')); }

MSG KeyMessage(char key, bool down, bool repeat) {
    MSG m = {};
    m.hwnd = kWindow;
    m.message = down ? WM_KEYDOWN : WM_KEYUP;
    m.wParam = (WPARAM)key;
    m.lParam = KeyParam(Dik(key), down, repeat);
    return m;
}

MSG MoveMessage(HWND hwnd, int x) {
    MSG m = {};
    m.hwnd = hwnd;
    m.message = WM_MOUSEMOVE;
    m.lParam = MAKELPARAM(x, 0);
    return m;
}

bool Any(const MSG&) { return true; }

// A message as RunLane's scripts write it.
std::string Token(const MSG& m) {
    switch (m.message) {
        case WM_LBUTTONDOWN: return "L";
        case WM_LBUTTONUP: return "l";
        case WM_MOUSEMOVE: return m.hwnd == kWindow ? "M" : "N";
        case WM_KEYUP: return std::string(1, (char)(m.wParam - 'A' + 'a'));
        default: {
            std::string t(1, (char)m.wParam);
            if (((DWORD)m.lParam >> 30) & 1) t += "+";
            const DWORD count = (DWORD)m.lParam & 0xFFFF;
            if (count > 1) t += std::to_string(count);
            return t;
        }
    }
}

// Tokens of a script, separated by spaces: "A" presses key A, "a"
// releases it, "A+" is an autorepeat of it; "L" and "l" press and release
// the left button; "M" moves the mouse in the window, "N" in another
// window; "~A" takes the oldest key down of A out of the lane (a filtered
// PeekMessage); "D" drops the other window's messages. The lane reads back
// in the same tokens, a key down with a count above 1 as "A3".
std::string RunLane(const char* script, size_t limit) {
    InputLane lane(limit);
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        const char c = token[0];
        if (c == 'L' || c == 'l') {
            MSG m = {};
            m.hwnd = kWindow;
            m.message = c == 'L' ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            lane.PostButton(m, 0, c == 'L');
        } else if (c == 'M' || c == 'N') {
            lane.PostMove(MoveMessage(c == 'M' ? kWindow : kOtherWindow, 0));
        } else if (c == '~') {
            MSG taken;
            lane.TakeFirst(
                [&](const MSG& m) {
                    return m.message == WM_KEYDOWN && m.wParam == (WPARAM)token[1];
                },
                &taken, true);
        } else if (c == 'D') {
            lane.DropFor(kOtherWindow);
        } else {
            const bool down = c >= 'A' && c <= 'Z';
            const bool repeat = token.size() > 1 && token[1] == '+';
            const char key = down ? c : (char)(c - 'a' + 'A');
            lane.PostKey(KeyMessage(key, down, repeat), Dik(key), repeat);
        }
    }
    std::string out;
    MSG m;
    while (lane.TakeFirst(Any, &m, true)) out += (out.empty() ? "" : " ") + Token(m);
    return out;
}

struct LaneCase {
    const char* what;
    const char* script;
    size_t limit;
    const char* kept;
};

TEST(Win32InputLane, DropsWholePressesAndKeepsReleasesOfQueuedOnes) {
    const LaneCase cases[] = {
        {"room for all", "A B a b", 8, "A B a b"},
        {"a press that finds no room goes with its release",
         "A B C D d a b c", 3, "A B C a b c"},
        {"releases of queued presses pass the bound", "A B a b", 2, "A B a b"},
        {"a release with no press seen needs room", "A B c", 2, "A B"},
        {"the next press of a dropped key starts afresh", "A B C c C", 2, "A B"},
        {"a repeat joins its waiting press, full or not", "A A+ A+", 1, "A3"},
        {"a repeat behind another key is a message of its own", "A B A+ A+", 8,
         "A B A+2"},
        {"which needs room", "A B A+ A+", 2, "A B"},
        {"a repeat of a dropped press goes too", "A B C C+ c", 2, "A B"},
        {"a repeat that cannot fold needs room", "A B a A+ b", 2, "A B a b"},
        {"a move does not part a repeat from its press", "A M A+", 8, "A2 M"},
        {"buttons: the same for presses and releases", "A L l a", 1, "A a"},
        {"buttons: a queued press lets its release pass", "L A a l", 1, "L l"},
        {"moves replace the waiting one", "M A M", 8, "A M"},
        {"a move finds room only under the bound", "A B M", 2, "A B"},
        {"a move takes the room of the one it replaces", "A M B a M", 2, "A a M"},
        {"each window has its own waiting move", "M N M A N", 8, "M A N"},
        {"a repeat joins its press past both windows' moves", "A M N M A+", 8,
         "A2 N M"},
        {"taking the newest key down leaves the one before to join", "A M B ~B A+",
         8, "A2 M"},
        {"taking an older one leaves the newest", "A B ~A B+", 8, "B2"},
        {"dropping a window's messages keeps the rest in order", "A N A+ D M A+", 8,
         "A3 M"},
    };
    for (const LaneCase& c : cases)
        EXPECT_EQ(RunLane(c.script, c.limit), c.kept) << c.what;
}

// A lane at its bound, churned as a flood of keys and pointer moves from
// two windows churns it: each round the game takes two messages, a key is
// pressed, repeats and is released, both windows' pointers move past it,
// and a press that finds no room goes with its release. Posting must not walk the lane (only the two takes step through
// it, one message each), and the policy must hold all the same.
TEST(Win32InputLane, PostingNeverWalksAFullLane) {
    constexpr size_t kLimit = 10000;
    constexpr int kRounds = 100000;
    InputLane lane(kLimit);
    for (size_t i = 0; i + 2 < kLimit; ++i)
        lane.PostKey(KeyMessage('A', true, false), Dik('A'), false);
    lane.PostMove(MoveMessage(kWindow, 0));
    lane.PostMove(MoveMessage(kOtherWindow, 0));
    ASSERT_EQ(lane.Size(), kLimit);
    ASSERT_EQ(lane.StepsWalked(), 0u);

    MSG m;
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(lane.TakeFirst(Any, &m, true));
        ASSERT_TRUE(lane.TakeFirst(Any, &m, true));
        const char key = (char)('B' + round % 3);
        EXPECT_TRUE(lane.PostKey(KeyMessage(key, true, false), Dik(key), false));
        EXPECT_FALSE(lane.PostKey(KeyMessage(key, true, true), Dik(key), true))
            << "folded";
        EXPECT_TRUE(lane.PostMove(MoveMessage(kWindow, round % 1000)));
        EXPECT_TRUE(lane.PostMove(MoveMessage(kOtherWindow, round % 1000)));
        EXPECT_FALSE(lane.PostKey(KeyMessage(key, true, true), Dik(key), true))
            << "folded past both moves";
        EXPECT_TRUE(lane.PostKey(KeyMessage(key, false, false), Dik(key), false))
            << "a queued press's release";
        EXPECT_FALSE(lane.PostKey(KeyMessage('F', true, false), Dik('F'), false))
            << "no room for another press";
        EXPECT_FALSE(lane.PostKey(KeyMessage('F', false, false), Dik('F'), false));
        ASSERT_EQ(lane.Size(), kLimit);
    }
    EXPECT_EQ(lane.StepsWalked(), 2u * kRounds);

    // What is left: the last rounds' taps, each down with its two repeats
    // and then its up, and one move per window with the newest position.
    std::string tail;
    int moves = 0;
    while (lane.TakeFirst(Any, &m, true)) {
        if (m.message == WM_MOUSEMOVE) {
            ++moves;
            EXPECT_EQ(LOWORD(m.lParam), kRounds % 1000);
            continue;
        }
        if (m.message == WM_KEYDOWN) {
            EXPECT_EQ(m.lParam & 0xFFFF, 3) << Token(m);
        }
        tail += Token(m).substr(0, 1);
    }
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(tail.size(), kLimit - 2);
    EXPECT_EQ(tail.substr(tail.size() - 6), "DdBbCc");
}

using Win32Flood = kr::test::WindowTest;

// A flood as X delivers it: taps of ten keys in turn, far beyond the
// queue's bound, then a game's loop that takes everything.
TEST_F(Win32Flood, EveryKeyDownTakenHasItsKeyUpAndTheQueueStaysBounded) {
    HWND hwnd = ShownWindow();
    const size_t limit = kr::testing::MessageQueueLimit();
    constexpr int kTaps = 20000;
    for (int i = 0; i < kTaps; ++i) {
        const uint8_t dik = (uint8_t)(0x10 + i % 10);
        kr::testing::QueueKey(hwnd, dik, true);
        kr::testing::QueueKey(hwnd, dik, false);
    }
    kr::testing::QueueClose(hwnd);
    kr::testing::PumpHost();
    EXPECT_LE(kr::testing::PendingMessages(), limit + 1 + 256);

    // The close button first; then, key by key, downs and ups alternate.
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_CLOSE);
    bool down[256] = {};
    size_t taken = 0;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        const uint8_t dik = kr::win32::DikFromKeyParam(m.lParam);
        ASSERT_TRUE(m.message == WM_KEYDOWN || m.message == WM_KEYUP) << m.message;
        ASSERT_NE(down[dik], m.message == WM_KEYDOWN) << "key " << (int)dik << " at " << taken;
        down[dik] = m.message == WM_KEYDOWN;
        ++taken;
    }
    for (int k = 0; k < 256; ++k) EXPECT_FALSE(down[k]) << "key " << k << " stays down";
    EXPECT_GE(taken, limit);
}

}  // namespace
