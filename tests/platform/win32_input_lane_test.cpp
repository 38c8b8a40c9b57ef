// The input lane's policy, on the lane itself with a small bound: whole
// presses dropped when full, releases of queued presses always let in,
// repeats folded or dropped with their press, moves replaced. Then the
// policy through the real queue under a flood: bounded, and every key down
// a game takes has its key up.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/window.h"
#include "win32/win32_input_lane.h"
#include "win32_recorder.h"

namespace {

using kr::win32::InputLane;
using kr::win32::KeyParam;

// Keys A, B, C, D by their scan codes.
uint8_t Dik(char key) { return (uint8_t)(0x1E + (key - 'A')); }

// Tokens of a script, separated by spaces: "A" presses key A, "a"
// releases it, "A+" is an autorepeat of it; "L" and "l" press and release
// the left button; "M" moves the mouse. The lane reads back in the same
// tokens, a key down with a count above 1 as "A3".
std::string RunLane(const char* script, size_t limit) {
    InputLane lane(limit);
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        MSG m = {};
        m.hwnd = reinterpret_cast<HWND>(0x10000);
        const char c = token[0];
        if (c == 'L' || c == 'l') {
            m.message = c == 'L' ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            lane.PostButton(m, 0, c == 'L');
        } else if (c == 'M') {
            m.message = WM_MOUSEMOVE;
            lane.PostMove(m);
        } else {
            const bool down = c >= 'A' && c <= 'Z';
            const bool repeat = token.size() > 1 && token[1] == '+';
            const char key = down ? c : (char)(c - 'a' + 'A');
            m.message = down ? WM_KEYDOWN : WM_KEYUP;
            m.wParam = (WPARAM)key;
            m.lParam = KeyParam(Dik(key), down, repeat);
            lane.PostKey(m, Dik(key), repeat);
        }
    }
    std::string out;
    for (const MSG& m : lane.Messages()) {
        std::string t;
        switch (m.message) {
            case WM_LBUTTONDOWN: t = "L"; break;
            case WM_LBUTTONUP: t = "l"; break;
            case WM_MOUSEMOVE: t = "M"; break;
            case WM_KEYUP: t = std::string(1, (char)(m.wParam - 'A' + 'a')); break;
            default: {
                t = std::string(1, (char)m.wParam);
                if (((DWORD)m.lParam >> 30) & 1) t += "+";
                const DWORD count = (DWORD)m.lParam & 0xFFFF;
                if (count > 1) t += std::to_string(count);
            }
        }
        out += (out.empty() ? "" : " ") + t;
    }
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
    };
    for (const LaneCase& c : cases)
        EXPECT_EQ(RunLane(c.script, c.limit), c.kept) << c.what;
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
