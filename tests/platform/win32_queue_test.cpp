// The message queue: FIFO order, PM_NOREMOVE, filters, the bound, WM_QUIT
// and WM_PAINT made up on retrieval, painting, dispatch and send.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"
#include "testing/window.h"
#include "win32_recorder.h"

namespace {

using kr::test::Recorder;
using Win32Queue = kr::test::WindowTest;

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

// Everything retrievable now (removing it), without dispatching.
std::vector<Seen> TakeAll(HWND filter = nullptr, UINT low = 0, UINT high = 0) {
    std::vector<Seen> seen;
    MSG m;
    while (seen.size() < 100 && PeekMessageA(&m, filter, low, high, PM_REMOVE)) {
        seen.push_back({m.hwnd, m.message, m.wParam});
        if (m.message == WM_PAINT) DispatchMessageA(&m);  // validates
    }
    return seen;
}

TEST_F(Win32Queue, PostedMessagesComeOutInOrderWithTheirParameters) {
    HWND a = ShownWindow();
    HWND b = ShownWindow();
    const HWND targets[] = {a, b, nullptr, a, b, nullptr};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(PostMessageA(targets[i], WM_USER + i, (WPARAM)(i * 10),
                                 (LPARAM)-i));
    EXPECT_EQ(kr::testing::PendingMessages(), 6u);
    MSG m;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << i;
        EXPECT_EQ(m.hwnd, targets[i]);
        EXPECT_EQ(m.message, (UINT)(WM_USER + i));
        EXPECT_EQ(m.wParam, (WPARAM)(i * 10));
        EXPECT_EQ(m.lParam, (LPARAM)-i);
    }
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32Queue, NoRemoveLeavesTheMessageAtTheHead) {
    HWND hwnd = ShownWindow();
    PostMessageA(hwnd, WM_USER, 1, 0);
    PostMessageA(hwnd, WM_USER, 2, 0);
    MSG m;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(m.wParam, 1u);
    }
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
}

TEST_F(Win32Queue, FiltersSelectByWindowAndRangeAndLeaveTheRest) {
    enum Filter { kAny, kA, kB, kNoWindow };
    struct Case {
        const char* what;
        Filter filter;
        UINT low, high;
        std::vector<UINT> taken;  // in order
    } cases[] = {
        {"everything", kAny, 0, 0,
         {WM_USER, WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_USER + 3}},
        {"window a", kA, 0, 0, {WM_USER, WM_KEYDOWN}},
        {"window b", kB, 0, 0, {WM_USER + 1}},
        {"no window", kNoWindow, 0, 0, {WM_USER + 2, WM_USER + 3}},
        {"range", kAny, WM_USER + 1, WM_USER + 2, {WM_USER + 1, WM_USER + 2}},
        {"one message", kAny, WM_KEYDOWN, WM_KEYDOWN, {WM_KEYDOWN}},
        {"window and range", kA, WM_KEYDOWN, WM_KEYUP, {WM_KEYDOWN}},
        {"nothing matches", kB, WM_KEYDOWN, WM_KEYUP, {}},
    };
    HWND a = ShownWindow();
    HWND b = ShownWindow();
    const HWND live[] = {nullptr, a, b, reinterpret_cast<HWND>(-1)};
    for (const Case& c : cases) {
        TakeAll();
        PostMessageA(a, WM_USER, 0, 0);
        PostMessageA(b, WM_USER + 1, 0, 0);
        PostMessageA(nullptr, WM_USER + 2, 0, 0);
        PostMessageA(a, WM_KEYDOWN, 0, 0);
        PostMessageA(nullptr, WM_USER + 3, 0, 0);
        std::vector<UINT> taken;
        for (const Seen& s : TakeAll(live[c.filter], c.low, c.high))
            taken.push_back(s.message);
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_EQ(kr::testing::PendingMessages(), 5u - c.taken.size()) << c.what;
    }
}

TEST_F(Win32Queue, PostsBeyondTheBoundFail) {
    HWND hwnd = ShownWindow();
    const size_t limit = kr::testing::MessageQueueLimit();
    ASSERT_EQ(limit, 10000u);
    for (size_t i = 0; i < limit; ++i)
        ASSERT_TRUE(PostMessageA(hwnd, WM_USER, i, 0)) << i;
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, limit, 0));
    EXPECT_FALSE(PostMessageA(nullptr, WM_USER, limit, 0));
    // One taken off makes room for one.
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_TRUE(PostMessageA(hwnd, WM_USER, limit, 0));
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, limit + 1, 0));
    // Order survived the crowding: the last one in is the last one out.
    WPARAM last = 0;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) last = m.wParam;
    EXPECT_EQ(last, limit);
}

// What a game must hear of gets in whatever the game posted itself: the
// close button and the window's moves and sizes, one of each kind waiting
// per window, the newest.
TEST_F(Win32Queue, CloseAndWindowStatesAreNeverDropped) {
    HWND a = ShownWindow();
    HWND b = ShownWindow();
    const size_t limit = kr::testing::MessageQueueLimit();
    for (size_t i = 0; i < limit; ++i) ASSERT_TRUE(PostMessageA(a, WM_USER, i, 0));
    kr::testing::QueueClose(a);
    kr::testing::QueueMove(a, 1, 2);
    kr::testing::QueueClose(a);      // a second press of the button
    kr::testing::QueueMove(a, 3, 4);  // the newest position wins
    kr::testing::QueueClose(b);
    kr::testing::PumpHost();
    EXPECT_EQ(kr::testing::PendingMessages(), limit + 3);
    std::vector<Seen> tail;
    for (const Seen& s : TakeAll(nullptr, WM_MOVE, WM_CLOSE)) tail.push_back(s);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0].message, (UINT)WM_CLOSE);
    EXPECT_EQ(tail[0].hwnd, a);
    EXPECT_EQ(tail[1].message, (UINT)WM_MOVE);
    EXPECT_EQ(tail[2].message, (UINT)WM_CLOSE);
    EXPECT_EQ(tail[2].hwnd, b);
    // Once one is taken, the next press of the button is heard again.
    kr::testing::QueueClose(a);
    kr::testing::PumpHost();
    EXPECT_EQ(TakeAll(a, WM_CLOSE, WM_CLOSE).size(), 1u);
}

TEST_F(Win32Queue, WindowMovesKeepOnlyTheNewestPosition) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueMove(hwnd, 10, 20);
    kr::testing::QueueMove(hwnd, 30, 40);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_MOVE);
    EXPECT_EQ(LOWORD(m.lParam), 30);
    EXPECT_EQ(HIWORD(m.lParam), 40);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// Posted messages come before input, as on Windows: the close button is
// heard ahead of a backlog of keys, and so is what the game posts.
TEST_F(Win32Queue, PostedMessagesAndTheQuitRequestComeAheadOfInput) {
    HWND hwnd = ShownWindow();
    for (int i = 0; i < 500; ++i) {
        kr::testing::QueueKey(hwnd, 0x1E, true);
        kr::testing::QueueKey(hwnd, 0x1E, false);
    }
    kr::testing::QueueClose(hwnd);
    kr::testing::PumpHost();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(0);
    MSG m;
    const UINT expected[] = {WM_CLOSE, WM_USER, WM_QUIT, WM_KEYDOWN, WM_KEYUP};
    for (UINT message : expected) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, message);
    }
    // Input for a window that goes goes with it.
    DestroyWindow(hwnd);
    EXPECT_EQ(kr::testing::PendingMessages(), 0u);
}

TEST_F(Win32Queue, QuitComesAfterPostedMessagesAndBeforePaint) {
    HWND hwnd = ShownWindow();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageA(nullptr, WM_USER + 1, 0, 0);

    // A window filter never sees the quit request, which has no window.
    const std::vector<Seen> forWindow = TakeAll(hwnd, WM_USER, WM_USER);
    ASSERT_EQ(forWindow.size(), 1u);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)(WM_USER + 1));
    // Looking at the quit request does not take it.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_PAINT);
    EXPECT_EQ(m.hwnd, hwnd);
    // Neither is stored, neither counts against the bound.
    EXPECT_EQ(kr::testing::PendingMessages(), 0u);
}

TEST_F(Win32Queue, PaintIsDueWhileTheWindowIsInvalidAndVisible) {
    HWND hwnd = ShownWindow();
    EXPECT_FALSE(kr::testing::NeedsPaint(hwnd));
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

    ASSERT_TRUE(InvalidateRect(hwnd, nullptr, FALSE));
    // Removing WM_PAINT does not validate: it comes back until painted.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << i;
        EXPECT_EQ(m.message, (UINT)WM_PAINT);
    }
    // Posted messages go first.
    PostMessageA(hwnd, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(m.message, (UINT)WM_PAINT);
    EXPECT_EQ(DispatchMessageA(&m), 0);  // DefWindowProcA paints
    EXPECT_FALSE(kr::testing::NeedsPaint(hwnd));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

    // A hidden window is not painted until shown again.
    InvalidateRect(hwnd, nullptr, FALSE);
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_PAINT);
    // A filter that leaves WM_PAINT out does not make one up.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
}

TEST_F(Win32Queue, BeginPaintReportsTheUnionOfInvalidAreasAndValidates) {
    HWND hwnd = ShownWindow(100, 100, 320, 200);
    const RECT first = {10, 20, 30, 40};
    const RECT second = {50, 5, 400, 25};  // runs off the right edge
    InvalidateRect(hwnd, &first, FALSE);
    InvalidateRect(hwnd, &second, TRUE);
    const RECT outside = {500, 500, 600, 600};
    InvalidateRect(hwnd, &outside, FALSE);  // nothing of it is client area
    PAINTSTRUCT ps;
    ASSERT_NE(BeginPaint(hwnd, &ps), nullptr);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 5);
    EXPECT_EQ(ps.rcPaint.right, 320);
    EXPECT_EQ(ps.rcPaint.bottom, 40);
    EXPECT_TRUE(ps.fErase);
    EXPECT_TRUE(EndPaint(hwnd, &ps));
    EXPECT_FALSE(kr::testing::NeedsPaint(hwnd));
    // An area wholly outside invalidates nothing.
    InvalidateRect(hwnd, &outside, FALSE);
    EXPECT_FALSE(kr::testing::NeedsPaint(hwnd));
    // A null window invalidates them all.
    HWND other = ShownWindow();
    InvalidateRect(nullptr, nullptr, FALSE);
    EXPECT_TRUE(kr::testing::NeedsPaint(hwnd));
    EXPECT_TRUE(kr::testing::NeedsPaint(other));
    EXPECT_EQ(BeginPaint(nullptr, &ps), nullptr);
}

TEST_F(Win32Queue, NewWindowIsPaintedByUpdateWindowDirectly) {
    HWND hwnd = kr::test::CreateRecorderWindow("Recorder");
    EXPECT_TRUE(kr::testing::NeedsPaint(hwnd));
    // Hidden: nothing to paint yet.
    UpdateWindow(hwnd);
    EXPECT_TRUE(Recorder::Of(WM_PAINT).empty());
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    EXPECT_EQ(Recorder::Of(WM_PAINT).size(), 1u);
    EXPECT_FALSE(kr::testing::NeedsPaint(hwnd));
    // Valid now: UpdateWindow sends nothing and the queue holds nothing.
    UpdateWindow(hwnd);
    EXPECT_EQ(Recorder::Of(WM_PAINT).size(), 1u);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32Queue, DispatchCallsTheWindowProcedureAndReturnsItsResult) {
    HWND hwnd = ShownWindow();
    Recorder::Override() = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
        if (m != WM_USER) return false;
        *r = (LRESULT)wp * 2;
        return true;
    };
    PostMessageA(hwnd, WM_USER, 21, 5);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(&m), 42);
    ASSERT_EQ(Recorder::Log().size(), 1u);
    EXPECT_EQ(Recorder::Log()[0].lParam, 5);
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 50, 0), 100);

    // A message taken before its window went away reaches nobody.
    PostMessageA(hwnd, WM_USER, 1, 0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(hwnd);
    Recorder::Log().clear();
    EXPECT_EQ(DispatchMessageA(&m), 0);
    EXPECT_TRUE(Recorder::Log().empty());
    // Messages for no window have no procedure to go to.
    MSG thread = {nullptr, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&thread), 0);
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

TEST_F(Win32Queue, DefaultHandlingOfCloseDestroysTheWindow) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueClose(hwnd);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_CLOSE);
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_TRUE(IsWindow(hwnd)) << "posted, not acted on yet";
    DispatchMessageA(&m);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Recorder::Of(WM_DESTROY).size(), 1u);

    // A procedure that answers WM_CLOSE itself keeps its window.
    HWND kept = ShownWindow();
    Recorder::Override() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return msg == WM_CLOSE;
    };
    kr::testing::QueueClose(kept);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&m);
    EXPECT_TRUE(IsWindow(kept));
}

TEST_F(Win32Queue, HostMovesArePostedAsWmMove) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueMove(hwnd, 250, 130);
    EXPECT_EQ(kr::testing::PendingMessages(), 0u) << "not before a pump";
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_MOVE);
    EXPECT_EQ(LOWORD(m.lParam), 250);
    EXPECT_EQ(HIWORD(m.lParam), 130);
}

TEST_F(Win32Queue, ExposureMakesTheWindowInvalid) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueExpose(hwnd);
    kr::testing::PumpHost();
    EXPECT_TRUE(kr::testing::NeedsPaint(hwnd));
}

TEST_F(Win32Queue, MouseMovesAreCoalescedPerWindow) {
    HWND a = ShownWindow();
    HWND b = ShownWindow();
    kr::testing::QueueMouseMove(a, 1, 1);
    kr::testing::QueueMouseMove(b, 7, 7);
    kr::testing::QueueMouseMove(a, 2, 2);
    kr::testing::QueueMouseButton(a, 1, true, 2, 2);
    kr::testing::QueueMouseMove(a, 3, 4);
    kr::testing::PumpHost();
    MSG m;
    struct Expected {
        HWND hwnd;
        UINT message;
        int x, y;
        WPARAM buttons;
    } expected[] = {
        {b, WM_MOUSEMOVE, 7, 7, 0},
        {a, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON},
        {a, WM_MOUSEMOVE, 3, 4, MK_LBUTTON},  // the newest position only
    };
    for (const Expected& e : expected) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.hwnd, e.hwnd);
        EXPECT_EQ(m.message, e.message);
        EXPECT_EQ(LOWORD(m.lParam), e.x);
        EXPECT_EQ(HIWORD(m.lParam), e.y);
        EXPECT_EQ(m.wParam, e.buttons);
    }
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32Queue, HostEventsForAGoneWindowAreDropped) {
    HWND hwnd = ShownWindow();
    kr::testing::QueueClose(hwnd);
    kr::testing::QueueMove(hwnd, 1, 2);
    DestroyWindow(hwnd);
    kr::testing::PumpHost();
    EXPECT_EQ(kr::testing::PendingMessages(), 0u);
}

}  // namespace
