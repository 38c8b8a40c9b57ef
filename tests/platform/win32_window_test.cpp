// Windows: geometry, the messages sent at creation, destruction and focus
// changes, showing and activation, titles, and the host window behind a
// handle.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/win32.h"
#include "testing/window.h"
#include "win32/win32_internal.h"
#include "win32_recorder.h"

namespace {

using kr::test::CreateRecorderWindow;
using kr::test::Received;
using kr::test::Recorder;
using Win32Window = kr::test::WindowTest;

// The window rectangle includes no frame, even with WS_OVERLAPPEDWINDOW, so it and the client
// rectangle have the same size. The case {7, 9, 1, 1} must give a window from (7, 9) to (8, 10)
// and a client area from (0, 0) to (1, 1).
TEST_F(Win32Window, ClientSizeIsTheSizeGivenAtThePositionGiven) {
    struct Case {
        int x, y, w, h;
    } cases[] = {{100, 100, 1024, 768}, {100, 100, 800, 600}, {7, 9, 1, 1}};
    for (const Case& c : cases) {
        HWND hwnd = CreateRecorderWindow("Recorder", c.x, c.y, c.w, c.h);
        ASSERT_NE(hwnd, nullptr);
        RECT window, client;
        ASSERT_TRUE(GetWindowRect(hwnd, &window));
        ASSERT_TRUE(GetClientRect(hwnd, &client));
        EXPECT_EQ(window.left, c.x);
        EXPECT_EQ(window.top, c.y);
        EXPECT_EQ(window.right, c.x + c.w);
        EXPECT_EQ(window.bottom, c.y + c.h);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        EXPECT_EQ(client.right, c.w);
        EXPECT_EQ(client.bottom, c.h);
        DestroyWindow(hwnd);
    }
}

TEST_F(Win32Window, CreateSendsWmCreateWithTheArgumentsBeforeReturning) {
    int creationData = 0;
    CREATESTRUCTA seen = {};
    // The structure is copied during the call so that its fields can be checked once
    // CreateWindowExA has returned. Returning false passes the message on to DefWindowProcA, whose
    // answer lets creation go ahead.
    Recorder::Override() = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
        if (m == WM_CREATE) seen = *reinterpret_cast<const CREATESTRUCTA*>(lp);
        return false;
    };
    HWND hwnd = CreateWindowExA(0, "Recorder", "Title", WS_OVERLAPPEDWINDOW, 100,
                                120, 640, 480, nullptr, nullptr, nullptr,
                                &creationData);
    ASSERT_NE(hwnd, nullptr);
    // The style lacks WS_VISIBLE, so no activation is logged and WM_CREATE is the only message.
    ASSERT_EQ(Recorder::Log().size(), 1u);
    const Received& created = Recorder::Log()[0];
    EXPECT_EQ(created.message, (UINT)WM_CREATE);
    EXPECT_EQ(created.hwnd, hwnd);
    EXPECT_TRUE(created.windowAlive);
    // Sent, not posted: nothing waits in the queue.
    EXPECT_EQ(kr::testing::PendingMessages(), 0u);
    EXPECT_EQ(seen.lpCreateParams, &creationData);
    EXPECT_EQ(seen.x, 100);
    EXPECT_EQ(seen.y, 120);
    EXPECT_EQ(seen.cx, 640);
    EXPECT_EQ(seen.cy, 480);
    EXPECT_EQ(seen.style, (LONG)WS_OVERLAPPEDWINDOW);
    EXPECT_STREQ(seen.lpszName, "Title");
    EXPECT_STREQ(seen.lpszClass, "Recorder");
    // Creation was given a null instance; the structure must carry the program's own module handle
    // instead.
    EXPECT_EQ(seen.hInstance, GetModuleHandleA(nullptr));
    EXPECT_NE(kr::win32::HostWindow(hwnd), nullptr);
}

TEST_F(Win32Window, MinusOneFromWmCreateRefusesTheWindow) {
    Recorder::Override() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE) return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(CreateRecorderWindow("Recorder"), nullptr);
    // The refused window hears WM_CREATE and then WM_DESTROY, so a procedure can release what it
    // set up before answering -1.
    ASSERT_EQ(Recorder::Log().size(), 2u);
    EXPECT_EQ(Recorder::Log()[1].message, (UINT)WM_DESTROY);
    // The caller got a null handle, so the log is the only place left to find the one the window
    // had while it was being created.
    EXPECT_FALSE(IsWindow(Recorder::Log()[1].hwnd));
}

TEST_F(Win32Window, DestroySendsWmDestroyWhileTheWindowStillExists) {
    HWND hwnd = CreateRecorderWindow("Recorder");
    ASSERT_NE(hwnd, nullptr);
    // Gives the queue something that destruction has to discard; the count of zero below would
    // prove nothing without it.
    PostMessageA(hwnd, WM_USER, 0, 0);
    Recorder::Log().clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    ASSERT_EQ(Recorder::Of(WM_DESTROY).size(), 1u);
    EXPECT_TRUE(Recorder::Of(WM_DESTROY)[0].windowAlive);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(kr::win32::HostWindow(hwnd), nullptr);
    // What was posted to it is gone with it.
    EXPECT_EQ(kr::testing::PendingMessages(), 0u);
    // A stale handle reaches nothing, even once a new window exists.
    HWND next = CreateRecorderWindow("Recorder");
    // A new window must not reuse the old handle value, or the calls below would reach the new
    // window through the stale handle.
    EXPECT_NE(next, hwnd);
    Recorder::Log().clear();
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    RECT r;
    EXPECT_FALSE(GetWindowRect(hwnd, &r));
    EXPECT_TRUE(Recorder::Log().empty());
}

TEST_F(Win32Window, DestroyInsideWmDestroyDoesNotRecurse) {
    HWND hwnd = CreateRecorderWindow("Recorder");
    // Starts as TRUE so that the FALSE expected below can only come from the nested call having
    // run and been refused.
    BOOL inner = TRUE;
    Recorder::Override() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY) inner = DestroyWindow(h);
        return false;
    };
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(inner);
    EXPECT_EQ(Recorder::Of(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Win32Window, ShowActivatesUnlessAskedNotTo) {
    struct Case {
        int command;
        bool activates;
    } cases[] = {{SW_SHOWNORMAL, true}, {SW_SHOW, true}, {SW_SHOWDEFAULT, true},
                 {SW_SHOWNOACTIVATE, false}};
    for (const Case& c : cases) {
        // Each case needs a fresh, hidden window, because ShowWindow returns whether the window
        // was visible before the call, not whether it succeeded.
        HWND hwnd = CreateRecorderWindow("Recorder");
        Recorder::Log().clear();
        EXPECT_FALSE(ShowWindow(hwnd, c.command)) << "was hidden";
        EXPECT_TRUE(ShowWindow(hwnd, c.command)) << "now visible";
        // Two ShowWindow calls have been made by now, yet an activating command must have logged a
        // single WM_ACTIVATE: showing a window that is already active sends nothing more.
        const auto activations = Recorder::Of(WM_ACTIVATE);
        if (c.activates) {
            EXPECT_EQ(GetActiveWindow(), hwnd) << c.command;
            ASSERT_EQ(activations.size(), 1u) << c.command;
            EXPECT_EQ(LOWORD(activations[0].wParam), WA_ACTIVE);
        } else {
            EXPECT_NE(GetActiveWindow(), hwnd) << c.command;
            EXPECT_TRUE(activations.empty()) << c.command;
        }
        // A window left active here would be sent WA_INACTIVE when the next case activates its
        // own, and that case would then count two WM_ACTIVATE messages instead of one.
        DestroyWindow(hwnd);
    }
}

TEST_F(Win32Window, HidingOrDestroyingTheActiveWindowDeactivatesIt) {
    HWND hwnd = ShownWindow();
    ASSERT_EQ(GetActiveWindow(), hwnd);
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    ASSERT_EQ(Recorder::Of(WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(LOWORD(Recorder::Of(WM_ACTIVATE)[0].wParam), WA_INACTIVE);

    HWND other = ShownWindow();
    ASSERT_EQ(GetActiveWindow(), other);
    // ShownWindow cleared the log, so the two entries checked below come from this call alone.
    DestroyWindow(other);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // WA_INACTIVE arrives before WM_DESTROY.
    ASSERT_EQ(Recorder::Log().size(), 2u);
    EXPECT_EQ(Recorder::Log()[0].message, (UINT)WM_ACTIVATE);
    EXPECT_EQ(LOWORD(Recorder::Log()[0].wParam), WA_INACTIVE);
    EXPECT_EQ(Recorder::Log()[1].message, (UINT)WM_DESTROY);
}

TEST_F(Win32Window, FocusChangesSendWmActivateOutsideThePump) {
    HWND a = ShownWindow();
    HWND b = ShownWindow();
    ASSERT_EQ(GetActiveWindow(), b);

    // The steps run in order on the same two windows, and each starts from the activation the one
    // before it left, so they can't be reordered or removed singly. At the start b is active,
    // having been shown last; the first step therefore expects b to hear WA_INACTIVE before a
    // hears WA_ACTIVE.
    struct Step {
        const char* what;
        void (*act)(HWND a, HWND b);
        // Expected WM_ACTIVATE calls: window (0 = a, 1 = b), state, minimised.
        std::vector<std::tuple<int, int, int>> expected;
        int activeAfter;  // 0 = a, 1 = b, -1 = none
    } steps[] = {
        {"a gains focus", [](HWND a, HWND) { kr::testing::ActivateWindow(a); },
         {{1, WA_INACTIVE, 0}, {0, WA_ACTIVE, 0}}, 0},
        {"a again: no change", [](HWND a, HWND) { kr::testing::ActivateWindow(a); },
         {}, 0},
        {"b loses focus it does not have",
         [](HWND, HWND b) { kr::testing::DeactivateWindow(b); }, {}, 0},
        {"a loses focus", [](HWND a, HWND) { kr::testing::DeactivateWindow(a); },
         {{0, WA_INACTIVE, 0}}, -1},
        {"b gains focus", [](HWND, HWND b) { kr::testing::ActivateWindow(b); },
         {{1, WA_ACTIVE, 0}}, 1},
        {"b minimised", [](HWND, HWND b) { kr::testing::MinimizeWindow(b); },
         {{1, WA_INACTIVE, 1}}, -1},
        {"b restored", [](HWND, HWND b) { kr::testing::RestoreWindow(b); },
         {{1, WA_ACTIVE, 0}}, 1},
    };
    HWND windows[2] = {a, b};
    for (const Step& step : steps) {
        Recorder::Log().clear();
        step.act(a, b);
        const auto got = Recorder::Of(WM_ACTIVATE);
        // Has to stop the test on a mismatch, as the loop below indexes step.expected by the
        // position in got.
        ASSERT_EQ(got.size(), step.expected.size()) << step.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hwnd, windows[std::get<0>(step.expected[i])]) << step.what;
            EXPECT_EQ(LOWORD(got[i].wParam), std::get<1>(step.expected[i])) << step.what;
            // The high word is the minimised flag: 1 when b is minimised, and back to 0 on the
            // WA_ACTIVE that follows its restoring.
            EXPECT_EQ(HIWORD(got[i].wParam), std::get<2>(step.expected[i])) << step.what;
        }
        EXPECT_EQ(GetActiveWindow(),
                  step.activeAfter < 0 ? nullptr : windows[step.activeAfter])
            << step.what;
        // Sent: the queue holds nothing for the pump to deliver.
        EXPECT_EQ(kr::testing::PendingMessages(), 0u) << step.what;
    }
}

TEST_F(Win32Window, TitleChangesAtOnceAndReadsBack) {
    HWND hwnd = ShownWindow();
    EXPECT_EQ(kr::testing::WindowTitle(hwnd), "Test");
    const char* titles[] = {"Krondel", "", "A much longer title: 1234567890 !?",
                            "Ümlaut"};
    for (const char* title : titles) {
        ASSERT_TRUE(SetWindowTextA(hwnd, title));
        EXPECT_EQ(kr::testing::WindowTitle(hwnd), title);
        char back[64];
        // The length returned is in bytes without the terminator, which is why strlen gives the
        // expected value for the non-ASCII title too, and 0 for the empty one.
        EXPECT_EQ(GetWindowTextA(hwnd, back, sizeof back), (int)strlen(title));
        EXPECT_STREQ(back, title);
    }
    // A short buffer gets as much as fits, terminated.
    SetWindowTextA(hwnd, "Krondel");
    // Filled with x so that the terminator has to come from the call. Four bytes hold "Kro" and
    // the terminator, and the result is the 3 characters copied, not the 7 of the whole title.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetWindowTextA(hwnd, small, sizeof small), 3);
    EXPECT_STREQ(small, "Kro");
    // Through the messages, as DefWindowProcA handles them.
    EXPECT_TRUE(SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM) "Sent"));
    char sent[16];
    EXPECT_EQ(SendMessageA(hwnd, WM_GETTEXT, sizeof sent, (LPARAM)sent), 4);
    EXPECT_STREQ(sent, "Sent");
    EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
}

TEST_F(Win32Window, VisibleStyleShowsAtCreation) {
    HWND hwnd = CreateWindowExA(0, "Recorder", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // WS_VISIBLE activates the window as well as showing it, with no ShowWindow call made yet.
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW)) << "already visible";
}

}  // namespace
