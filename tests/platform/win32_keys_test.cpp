// Keys through the host's event path: WM_KEYDOWN / WM_KEYUP with their
// virtual-key codes and lParam bits, and the WM_CHAR that TranslateMessage
// adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "testing/window.h"
#include "win32_recorder.h"

namespace {

using kr::test::Recorder;
using Win32Keys = kr::test::WindowTest;

// Set-1 scan codes used below (extended keys carry 0x80).
constexpr uint8_t kEscape = 0x01, kOne = 0x02, kZero = 0x0B, kBack = 0x0E,
                  kA = 0x1E, kC = 0x2E, kZ = 0x2C, kEnter = 0x1C,
                  kLeftControl = 0x1D, kLeftShift = 0x2A, kRightShift = 0x36,
                  kSpace = 0x39, kCapsLock = 0x3A, kF12 = 0x58, kMinus = 0x0C,
                  kSlash = 0x35, kPadEnter = 0x9C, kUp = 0xC8, kLeft = 0xCB,
                  kRight = 0xCD, kDown = 0xD0, kDelete = 0xD3;

// Pumps and dispatches everything, translating key messages as a game's
// loop does.
void RunLoop() {
    MSG m;
    for (int i = 0; i < 1000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

std::string TypedText() {
    std::string text;
    for (const kr::test::Received& r : Recorder::Of(WM_CHAR))
        text += (char)r.wParam;
    return text;
}

TEST_F(Win32Keys, KeyMessagesCarryVirtualKeyAndScanCodeBits) {
    HWND hwnd = ShownWindow();
    struct Case {
        uint8_t dik;
        WPARAM vk;
    } cases[] = {
        {kA, 'A'},          {kZ, 'Z'},           {kOne, '1'},
        {kZero, '0'},       {kEscape, VK_ESCAPE}, {kSpace, VK_SPACE},
        {kEnter, VK_RETURN}, {kPadEnter, VK_RETURN}, {kUp, VK_UP},
        {kDown, VK_DOWN},   {kLeft, VK_LEFT},    {kRight, VK_RIGHT},
        {kF12, VK_F1 + 11}, {kLeftShift, VK_SHIFT}, {kDelete, VK_DELETE},
    };
    for (const Case& c : cases) {
        // Each taken before the next comes, so the repeat stays a message
        // of its own rather than joining the key down.
        MSG m[3];
        const bool down[3] = {true, true, false};
        for (int i = 0; i < 3; ++i) {
            kr::testing::QueueKey(hwnd, c.dik, down[i], /*repeat=*/i == 1);
            ASSERT_TRUE(PeekMessageA(&m[i], nullptr, 0, 0, PM_REMOVE));
        }
        const UINT kinds[3] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP};
        // Bit 30: the key was down before; bit 31: released.
        const DWORD state[3] = {0, 1u << 30, (1u << 30) | (1u << 31)};
        for (int i = 0; i < 3; ++i) {
            const DWORD lp = (DWORD)m[i].lParam;
            EXPECT_EQ(m[i].hwnd, hwnd);
            EXPECT_EQ(m[i].message, kinds[i]) << (int)c.dik;
            EXPECT_EQ(m[i].wParam, c.vk) << (int)c.dik;
            EXPECT_EQ(lp & 0xFFFF, 1u) << "repeat count";
            EXPECT_EQ((lp >> 16) & 0xFF, (DWORD)(c.dik & 0x7F)) << (int)c.dik;
            EXPECT_EQ((lp >> 24) & 1, (DWORD)(c.dik >> 7)) << (int)c.dik;
            EXPECT_EQ(lp & 0xC0000000u, state[i]) << (int)c.dik << " " << i;
        }
    }
}

TEST_F(Win32Keys, TranslateAddsTheTypedCharacterRightAfterItsKeyDown) {
    HWND hwnd = ShownWindow();
    struct Stroke {
        uint8_t dik;
        bool down;
    };
    const std::vector<Stroke> strokes = {
        {kA, true},         {kA, false},         // a
        {kLeftShift, true}, {kA, true},          // A
        {kA, false},        {kOne, true},        // !
        {kOne, false},      {kSlash, true},      // ?
        {kSlash, false},    {kLeftShift, false},
        {kMinus, true},     {kMinus, false},     // -
        {kRightShift, true}, {kZ, true},         // Z (either shift)
        {kZ, false},        {kRightShift, false},
        {kSpace, true},     {kSpace, false},
        {kEnter, true},     {kEnter, false},     // \r
        {kBack, true},      {kBack, false},      // \b
        {kEscape, true},    {kEscape, false},    // ESC
        {kUp, true},        {kUp, false},        // no character
        {kCapsLock, true},  {kCapsLock, false},
        {kA, true},         {kA, false},         // A (caps on)
        {kLeftShift, true}, {kA, true},          // a (caps and shift)
        {kA, false},        {kLeftShift, false},
        {kCapsLock, true},  {kCapsLock, false},
        {kLeftControl, true}, {kC, true},        // ^C
        {kC, false},        {kLeftControl, false},
    };
    for (const Stroke& s : strokes) kr::testing::QueueKey(hwnd, s.dik, s.down);
    RunLoop();
    EXPECT_EQ(TypedText(), std::string("aA!?-Z \r\b\x1b" "Aa\x03"));
    // Each WM_CHAR follows its WM_KEYDOWN, ahead of the key's release.
    const std::vector<kr::test::Received>& log = Recorder::Log();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].message != WM_CHAR) continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(log[i - 1].message, (UINT)WM_KEYDOWN) << i;
        EXPECT_EQ(log[i].lParam, log[i - 1].lParam) << i;
        EXPECT_EQ(log[i].hwnd, hwnd);
    }
}

// A script of key events and retrievals, and the key messages it must
// give: A and B are keys going down (upper case) or up (lower case), r an
// autorepeat of A, m a mouse move, and "." takes one message off the queue
// (the rest are taken at the end). Messages read as the key's letter, the
// repeat count, and ' for bit 30 (the key was down before): "A3 a'" is A
// down with a count of 3, then its release.
struct RepeatCase {
    const char* script;
    const char* messages;
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.script; }

class Win32Repeats : public kr::test::WindowTest,
                     public ::testing::WithParamInterface<RepeatCase> {};

std::string Describe(const MSG& m) {
    if (m.message == WM_MOUSEMOVE) return "m";
    const DWORD lp = (DWORD)m.lParam;
    std::string s(1, (char)(m.wParam == 'A' ? 'A' : 'B'));
    if (m.message == WM_KEYUP) s[0] = (char)(s[0] - 'A' + 'a');
    if (m.message == WM_KEYDOWN) s += std::to_string(lp & 0xFFFF);
    if (lp & (1u << 30)) s += "'";
    return s;
}

TEST_P(Win32Repeats, AutorepeatJoinsTheKeyDownStillWaiting) {
    HWND hwnd = ShownWindow();
    std::string seen;
    MSG m;
    auto take = [&] {
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) return false;
        seen += (seen.empty() ? "" : " ") + Describe(m);
        return true;
    };
    for (const char* p = GetParam().script; *p; ++p) {
        switch (*p) {
            case 'A': kr::testing::QueueKey(hwnd, kA, true); break;
            case 'a': kr::testing::QueueKey(hwnd, kA, false); break;
            case 'r': kr::testing::QueueKey(hwnd, kA, true, true); break;
            case 'B': kr::testing::QueueKey(hwnd, kZ, true); break;
            case 'b': kr::testing::QueueKey(hwnd, kZ, false); break;
            case 'm': kr::testing::QueueMouseMove(hwnd, 5, 5); break;
            case '.': ASSERT_TRUE(take()); break;
        }
    }
    while (take()) {
    }
    EXPECT_EQ(seen, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Win32Repeats,
    ::testing::Values(
        RepeatCase{"Arrra", "A4 a'"},          // held: one key down
        RepeatCase{"A.rrr.ra", "A1 A3' A1' a'"},  // taken: the next starts anew
        RepeatCase{"Amrr", "A3 m"},            // a move does not part them
        RepeatCase{"ABrb", "A1 B1 A1' b'"},    // another key does
        RepeatCase{"rr", "A2'"},               // no press seen: still folds
        RepeatCase{"ArBbar", "A2 B1 b' a' A1'"}));

TEST_F(Win32Keys, FoldedRepeatsCountUpToTheWordsLimit) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueKey(hwnd, kA, true);
    for (int i = 0; i < 70000; ++i) kr::testing::QueueKey(hwnd, kA, true, true);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_KEYDOWN);
    EXPECT_EQ((DWORD)m.lParam & 0xFFFF, 0xFFFFu);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32Keys, TranslateCarriesTheRepeatCountIntoTheCharacter) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueKey(hwnd, kA, true);
    kr::testing::QueueKey(hwnd, kA, true, true);
    kr::testing::QueueKey(hwnd, kA, true, true);
    kr::testing::QueueKey(hwnd, kA, false);
    RunLoop();
    // One WM_CHAR for the folded key down, counting all three.
    EXPECT_EQ(TypedText(), "a");
    const auto chars = Recorder::Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ((DWORD)chars[0].lParam & 0xFFFF, 3u);
}

TEST_F(Win32Keys, TranslateReportsKeyMessagesOnly) {
    HWND hwnd = ShownWindow();
    struct Case {
        UINT message;
        BOOL translated;
    } cases[] = {{WM_KEYDOWN, TRUE}, {WM_KEYUP, TRUE}, {WM_USER, FALSE},
                 {WM_CHAR, FALSE}, {WM_PAINT, FALSE}};
    for (const Case& c : cases) {
        MSG m = {hwnd, c.message, VK_UP, 0, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&m), c.translated) << c.message;
    }
    EXPECT_EQ(kr::testing::PendingMessages(), 0u) << "an arrow types nothing";
    EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST_F(Win32Keys, KeysNamingNoWindowGoToTheActiveOne) {
    HWND first = ShownWindow();
    HWND second = ShownWindow();
    ASSERT_EQ(GetActiveWindow(), second);
    kr::testing::ActivateWindow(first);
    kr::testing::QueueKey(nullptr, kA, true);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, first);
    // With no window active there is nowhere for them to go.
    kr::testing::DeactivateWindow(first);
    kr::testing::QueueKey(nullptr, kA, false);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
