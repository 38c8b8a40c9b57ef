// The message pump step, the frame bracket's order, the library's window
// procedure and a game's own one, activation and the window title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KRFrameRateController.h"
#include "KRGraphics.h"
#include "KRSystem.h"
#include "system/KRSystemState.h"
#include "system/fresh_process.h"
#include "testing/device.h"
#include "testing/window.h"

using kr::test::InFreshProcess;

namespace {

// Each body runs in its own child through InFreshProcess, so KRSysInit, sSeen and gKRFrameCounter
// start from their load state every time. Tests that pass RecordingProc to KRSysInit see messages
// arrive through sSeen, which Probes narrows to kProbe; tests that pass nullptr exercise the
// library's own procedure and read gKRSysAppActive or the window itself. DrainQueue has to run
// after start-up and before the tests that count or peek queued messages, because one update
// handles one message and a leftover would take its turn. A failed check reaches the parent as the
// child's exit code.
constexpr UINT kProbe = WM_USER + 1;  // messages the tests post themselves

struct Seen {
    UINT message;
    WPARAM wParam;
    uint32_t frameCounter;  // gKRFrameCounter when the message arrived
    uint32_t presented;     // centre of the last presented frame then
};
std::vector<Seen> sSeen;

// A game's own window procedure: records the probes and activations it
// gets, defaults the rest.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    if (message == kProbe || message == WM_ACTIVATE) {
        // The frame and the counter are sampled while the message is being handled, so a test can
        // later tell what had already happened by then. An image of zero width has no centre pixel
        // and is recorded as 0.
        const kr::testing::Image frame = kr::testing::LastPresentedFrame();
        sSeen.push_back({message, wParam, gKRFrameCounter,
                         frame.width ? frame.At(frame.width / 2, frame.height / 2)
                                     : 0u});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<Seen> Probes() {
    std::vector<Seen> probes;
    for (const Seen& s : sSeen)
        if (s.message == kProbe) probes.push_back(s);
    return probes;
}

// Handles whatever start-up left in the queue (a paint, host events).
void DrainQueue() {
    MSG msg;
    // Peeking with PM_NOREMOVE leaves the message for KRSysUpdate to take. The limit of 100 turns
    // a message that keeps coming back, such as a paint nobody validates, into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
         ++i)
        KRSysUpdate();
    ASSERT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // RecordingProc has also recorded activations during start-up; they must not count in the
    // test.
    sSeen.clear();
}

size_t ProbesSeen() { return Probes().size(); }

}  // namespace

TEST(SysPump, OneMessagePerUpdateAndPerFrameEnd) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, RecordingProc), 1);
        DrainQueue();
        // wParam numbers the probes 0, 1, 2, so the last loop of the test can check that they
        // arrive in posting order.
        for (WPARAM i = 0; i < 3; ++i)
            ASSERT_TRUE(PostMessageA(gKRWinHandle, kProbe, i, 0));

        KRSysUpdate();
        EXPECT_EQ(ProbesSeen(), 1u);
        // The bracket as a whole takes one message: the count goes from 1 to 2, leaving the third
        // probe for the next update.
        KRSysFrameStart();
        KRSysFrameEnd();
        EXPECT_EQ(ProbesSeen(), 2u);
        KRSysUpdate();
        ASSERT_EQ(ProbesSeen(), 3u);
        KRSysUpdate();  // nothing left: returns at once
        EXPECT_EQ(ProbesSeen(), 3u);
        const auto probes = Probes();
        for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i].wParam, i);
    });
}

TEST(SysPump, FrameEndPresentsAndCountsTheFrameBeforeItsMessage) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, RecordingProc), 1);
        kr::testing::KeepPresentedFrames(true);
        DrainQueue();
        ASSERT_TRUE(PostMessageA(gKRWinHandle, kProbe, 0, 0));
        const double start = KRGetTime(nullptr);
        KRSysFrameStart();
        // Opaque red around the origin, large enough to cover the centre pixel that RecordingProc
        // samples.
        KRGfxQuad(-10, -10, 0, 0xFFFF0000, 10, -10, 0, 0xFFFF0000, 10, 10, 0,
                  0xFFFF0000, -10, 10, 0, 0xFFFF0000);
        KRSysFrameEnd();
        const double end = KRGetTime(nullptr);
        ASSERT_EQ(ProbesSeen(), 1u);
        EXPECT_EQ(Probes()[0].presented, 0xFFFF0000u);
        // Start-up leaves the counter at 0, so 1 here means the frame was counted before its
        // message was dispatched.
        EXPECT_EQ(Probes()[0].frameCounter, 1u);
        // The frame lasted its minimum time (held loosely: 1/60 s).
        EXPECT_GE(end - start, 1.0 / 60.0);
    });
}

TEST(SysPump, TheGameProcedureReplacesTheLibraryOne) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, RecordingProc), 1);
        // SendMessageA calls the procedure directly and bypasses the queue, so clearing the record
        // is enough here.
        sSeen.clear();
        // WA_ACTIVE would turn this into 1 if the library's procedure still saw the message.
        gKRSysAppActive = 0;
        SendMessageA(gKRWinHandle, WM_ACTIVATE, WA_ACTIVE, 0);
        ASSERT_EQ(sSeen.size(), 1u);
        EXPECT_EQ(sSeen[0].message, static_cast<UINT>(WM_ACTIVATE));
        // Only the library's procedure keeps the flag.
        EXPECT_EQ(gKRSysAppActive, 0);
    });
}

TEST(SysWindowProc, ActivationSetsTheFlagFromTheLowWordOnly) {
    // The high word carries the minimised state. MAKEWPARAM(WA_INACTIVE, 1) is 0x10000: not zero
    // as a whole, yet the flag must become 0. WA_CLICKACTIVE is 2, yet the flag must be exactly 1.
    struct Case {
        WPARAM wParam;
        int32_t active;
    } const cases[] = {
        {WA_ACTIVE, 1},
        {MAKEWPARAM(WA_INACTIVE, 0), 0},
        {WA_CLICKACTIVE, 1},
        {MAKEWPARAM(WA_INACTIVE, 1), 0},  // minimised
        {MAKEWPARAM(WA_ACTIVE, 1), 1},
        {MAKEWPARAM(WA_INACTIVE, 0xFFFF), 0},
    };
    InFreshProcess([&] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        int32_t* flag = KRSysGetAppActive();
        EXPECT_EQ(flag, &gKRSysAppActive);
        EXPECT_EQ(KRSysGetAppActive(), flag);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.wParam);
            EXPECT_EQ(SendMessageA(gKRWinHandle, WM_ACTIVATE, c.wParam, 0), 0);
            EXPECT_EQ(gKRSysAppActive, c.active);
            EXPECT_EQ(*flag, c.active);
        }
    });
}

TEST(SysWindowProc, FocusChangesOfTheHostReachTheFlag) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        kr::testing::ActivateWindow(gKRWinHandle);
        EXPECT_EQ(gKRSysAppActive, 1);
        // From here each step starts with the opposite flag value, so a step without effect fails.
        kr::testing::DeactivateWindow(gKRWinHandle);
        EXPECT_EQ(gKRSysAppActive, 0);
        kr::testing::RestoreWindow(gKRWinHandle);
        EXPECT_EQ(gKRSysAppActive, 1);
        kr::testing::MinimizeWindow(gKRWinHandle);
        EXPECT_EQ(gKRSysAppActive, 0);
    });
}

TEST(SysWindowProc, MoveInvalidatesAndPaintValidatesWithoutDrawing) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        DrainQueue();
        EXPECT_EQ(SendMessageA(gKRWinHandle, WM_MOVE, 0, MAKELPARAM(120, 130)),
                  0);
        EXPECT_TRUE(kr::testing::NeedsPaint(gKRWinHandle));
        MSG msg;
        // Windows hands out WM_PAINT only when no other message waits, hence the drained queue
        // above.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        KRSysUpdate();
        EXPECT_FALSE(kr::testing::NeedsPaint(gKRWinHandle));
        // An area still invalid would produce another WM_PAINT here.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    });
}

TEST(SysWindowProc, OtherMessagesGoToTheDefaultProcedure) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        EXPECT_EQ(SendMessageA(gKRWinHandle, WM_CREATE, 0, 0), 0);
        // WM_SETTEXT is the default procedure's: the caption changes.
        SendMessageA(gKRWinHandle, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>("set by default"));
        EXPECT_EQ(kr::testing::WindowTitle(gKRWinHandle), "set by default");
    });
}

// What games trip over: the close button destroys the window, but nothing
// tells the loop, which goes on running frames.
TEST(SysWindowProc, ClosingTheWindowPostsNoQuitAndFramesGoOn) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        DrainQueue();
        kr::testing::QueueClose(gKRWinHandle);
        KRSysUpdate();  // WM_CLOSE: the default procedure destroys it
        EXPECT_FALSE(IsWindow(gKRWinHandle));
        MSG msg;
        bool quit = false;
        // Removes everything left, so a WM_QUIT behind other messages is found too.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            quit = quit || msg.message == WM_QUIT;
        EXPECT_FALSE(quit);
        const uint32_t frames = gKRFrameCounter;
        KRSysFrameStart();
        KRSysFrameEnd();
        EXPECT_EQ(gKRFrameCounter, frames + 1);
    });
}

TEST(SysWindowTitle, BecomesTheCaptionAtOnce) {
    const std::string titles[] = {"Score: 10", "", std::string(300, 'x'),
                                  "Caf\xc3\xa9 \xe2\x80\x93 60.0 fps"};
    InFreshProcess([&] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        for (const std::string& title : titles) {
            KRSysSetWindowTitle(title.c_str());
            // Larger than the longest title, 300 characters plus the terminator, so nothing is cut
            // off. It is zeroed for each title, so the empty one reads back as empty.
            char read[512] = {};
            GetWindowTextA(gKRWinHandle, read, sizeof read);
            EXPECT_EQ(std::string(read), title);
            EXPECT_EQ(kr::testing::WindowTitle(gKRWinHandle), title);
        }
    });
}
