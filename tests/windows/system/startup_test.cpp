// Start-up, the window procedure and the message pump on the real Win32
// (under Wine): each case starts the library from nothing in a child
// program of its own, as a game would.
#include <gtest/gtest.h>
#include <string.h>

#include "KRFrameRateController.h"
#include "KRSystem.h"
#include "graphics/KRGraphicsState.h"
#include "system/KRSystemState.h"
#include "system/fresh_process.h"

using kr::test::InFreshProcess;

namespace {

int sUserMessages = 0;

// A game's own procedure: Windows calls it with the CALLBACK convention,
// which on 32-bit Windows is not the C one.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam,
                              LPARAM lParam) {
    if (message == WM_USER + 1) {
        EXPECT_EQ(wParam, (WPARAM)(sUserMessages + 1));
        ++sUserMessages;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST(WindowsSysInit, BannerFirstThenAReadyLibrary) {
    const std::string out = InFreshProcess([] {
        gKRFrameCounter = 7;
        ASSERT_EQ(KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 400, 300,
                            nullptr),
                  1);
        EXPECT_EQ(gKRWinWidth, 400);
        EXPECT_EQ(gKRWinHeight, 300);
        EXPECT_EQ(KRSysGetWindowHandle(), gKRWinHandle);
        EXPECT_TRUE(IsWindow(gKRWinHandle));
        EXPECT_NE(gKRD3DDevice, nullptr);
        EXPECT_EQ(gKRFrameTime, 0.016666666666666666);
        EXPECT_EQ(gKRFrameCounter, 0u);
        EXPECT_EQ(KRSysGetAppActive(), &gKRSysAppActive);
        KRSysSetWindowTitle("Another title");
        char title[64] = {};
        GetWindowTextA(gKRWinHandle, title, sizeof title);
        EXPECT_STREQ(title, "Another title");
        KRSysExit();
    });
    EXPECT_TRUE(kr::test::HasPrefix(out, "Krondel version: 1.04\n")) << out;
}

TEST(WindowsSysInit, ANullInstanceNamesTheProgramsOwnModule) {
    // DirectInput8Create refuses a null instance; start-up passes the
    // program's module in its place.
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr), 1);
        EXPECT_EQ(gKRAppInstance, GetModuleHandleA(nullptr));
        KRSysExit();
    });
}

TEST(WindowsWindowProc, ActivationReachesTheLibrarysProcedure) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 320, 240,
                            nullptr),
                  1);
        // Shown and activated by start-up.
        EXPECT_EQ(gKRSysAppActive, 1);
        struct Case {
            WPARAM wParam;
            int active;
        } cases[] = {
            {WA_INACTIVE, 0},
            {WA_CLICKACTIVE, 1},
            {MAKEWPARAM(WA_INACTIVE, 1), 0},
            {MAKEWPARAM(WA_ACTIVE, 1), 1},  // minimised: the low word counts
        };
        for (const Case& c : cases) {
            EXPECT_EQ(SendMessageA(gKRWinHandle, WM_ACTIVATE, c.wParam, 0), 0);
            EXPECT_EQ(gKRSysAppActive, c.active) << c.wParam;
        }
        KRSysExit();
    });
}

TEST(WindowsPump, OneMessagePerFrameEndThroughTheGamesProcedure) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 320, 240,
                            CountingProc),
                  1);
        for (WPARAM i = 1; i <= 3; ++i)
            ASSERT_TRUE(PostMessageA(gKRWinHandle, WM_USER + 1, i, 0));
        // The system may have posted messages of its own before ours; still
        // no frame handles more than one.
        for (int frame = 0; frame < 50 && sUserMessages < 3; ++frame) {
            const int before = sUserMessages;
            KRSysFrameStart();
            KRSysFrameEnd();
            EXPECT_LE(sUserMessages - before, 1);
        }
        EXPECT_EQ(sUserMessages, 3);
        KRSysExit();
    });
}

TEST(WindowsSysExit, TwiceReleasesNothingMoreAndFramesRunWithoutADevice) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, 320, 240,
                            nullptr),
                  1);
        KRSysExit();
        EXPECT_EQ(gKRD3DDevice, nullptr);
        EXPECT_EQ(gKRD3D, nullptr);
        EXPECT_EQ(gKRFont, nullptr);
        KRSysExit();
        KRFrameRateControllerInit(1000);
        KRSysFrameStart();
        KRSysFrameEnd();
        EXPECT_EQ(gKRFrameCounter, 1u);
    });
}
