// Start-up and shut-down: the banner, the window, the primed frame-rate
// controller, every failing step of the graphics and keyboard start-up, and
// a shut-down that releases each object once.
#include <gtest/gtest.h>
#include <string.h>

#include "KRFrameRateController.h"
#include "KRSystem.h"
#include "fault/fault.h"
#include "graphics/KRGraphicsState.h"
#include "system/KRSystemState.h"
#include "system/fresh_process.h"
#include "testing/device.h"

using kr::fault::Op;
using kr::test::InFreshProcess;

namespace {

// What the frame-rate controller holds before anyone primed it in these
// tests; start-up must replace both or, when it fails, leave both.
void MarkFrameController() {
    gKRFrameTime = -1.0;
    gKRFrameCounter = 7;
}

}  // namespace

TEST(SysInit, BannerIsTheFirstLineAndTheWindowHasTheGivenPlaceAndSize) {
    const std::string out = InFreshProcess([] {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        MarkFrameController();
        ASSERT_EQ(KRSysInit(instance, SW_SHOW, 1024, 768, nullptr), 1);

        EXPECT_EQ(gKRAppInstance, instance);
        EXPECT_EQ(gKRWinWidth, 1024);
        EXPECT_EQ(gKRWinHeight, 768);
        HWND window = KRSysGetWindowHandle();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, gKRWinHandle);
        EXPECT_TRUE(IsWindow(window));

        RECT rect;
        ASSERT_TRUE(GetWindowRect(window, &rect));
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(rect.top, 100);
        EXPECT_EQ(rect.right - rect.left, 1024);
        EXPECT_EQ(rect.bottom - rect.top, 768);
        char title[64] = {};
        GetWindowTextA(window, title, sizeof title);
        EXPECT_STREQ(title, "Krondel");

        // The back buffer has the window's size.
        D3DVIEWPORT9 viewport = {};
        ASSERT_NE(gKRD3DDevice, nullptr);
        gKRD3DDevice->GetViewport(&viewport);
        EXPECT_EQ(viewport.Width, 1024u);
        EXPECT_EQ(viewport.Height, 768u);

        // Primed at 60 frames per second, no frame counted yet.
        EXPECT_EQ(gKRFrameTime, 1.0 / 60.0);
        EXPECT_EQ(gKRFrameTime, 0.016666666666666666);
        EXPECT_EQ(gKRFrameCounter, 0u);
    });
    // Standard output is a pipe here, so no console: the banner stays on it.
    EXPECT_TRUE(kr::test::HasPrefix(out, "Krondel version: 1.04\n")) << out;
}

TEST(SysInit, AcceptsANullInstance) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 320, 200, nullptr), 1);
        EXPECT_EQ(gKRAppInstance, nullptr);
        EXPECT_TRUE(IsWindow(gKRWinHandle));
    });
}

// Each step of the graphics start-up that can fail, and what it leaves.
TEST(SysInit, GraphicsFailureReturnsZeroKeepsWhatExistsAndFramesStillRun) {
    struct Case {
        Op op;
        bool d3d, device, font;
    } const cases[] = {
        {Op::Direct3DCreate9, false, false, false},
        {Op::CreateDevice, true, false, false},
        {Op::CreateFont, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        InFreshProcess([&] {
            kr::fault::FailNext(c.op);
            MarkFrameController();
            EXPECT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 0);
            EXPECT_EQ(gKRD3D != nullptr, c.d3d);
            EXPECT_EQ(gKRD3DDevice != nullptr, c.device);
            EXPECT_EQ(gKRFont != nullptr, c.font);
            // Nothing after the failing step ran: no keyboard, no priming.
            EXPECT_EQ(kr::fault::Calls(Op::DirectInput8Create), 0);
            EXPECT_EQ(gKRFrameTime, -1.0);
            EXPECT_EQ(gKRFrameCounter, 7u);
            EXPECT_TRUE(IsWindow(gKRWinHandle));

            // The frame bracket runs with or without a device.
            KRSysFrameStart();
            KRSysFrameEnd();
            EXPECT_EQ(gKRFrameCounter, 8u);

            EXPECT_EQ(kr::testing::LiveDevices(), c.device ? 1 : 0);
            KRSysExit();
            EXPECT_EQ(kr::testing::LiveDevices(), 0);
            EXPECT_EQ(gKRD3D, nullptr);
            EXPECT_EQ(gKRD3DDevice, nullptr);
            EXPECT_EQ(gKRFont, nullptr);
        });
    }
}

TEST(SysInit, EachFailingKeyboardStepReturnsZeroAfterGraphicsStarted) {
    const Op steps[] = {Op::DirectInput8Create, Op::CreateKeyboardDevice,
                        Op::SetDataFormat, Op::SetCooperativeLevel};
    for (Op step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        InFreshProcess([&] {
            kr::fault::FailNext(step);
            MarkFrameController();
            EXPECT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 0);
            EXPECT_NE(gKRD3DDevice, nullptr);
            EXPECT_NE(gKRFont, nullptr);
            EXPECT_EQ(gKRFrameTime, -1.0);
            EXPECT_EQ(gKRFrameCounter, 7u);
            KRSysExit();
        });
    }
}

TEST(SysExit, ReleasesEachObjectOnceAndNothingTheSecondTime) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 800, 600, nullptr), 1);
        ASSERT_EQ(kr::testing::LiveDevices(), 1);
        kr::fault::Reset();
        KRSysExit();
        EXPECT_EQ(kr::fault::Calls(Op::Unacquire), 1);
        EXPECT_EQ(kr::fault::Calls(Op::DirectInputRelease), 1);
        EXPECT_EQ(kr::testing::LiveDevices(), 0);
        const int deviceReleases = kr::fault::Calls(Op::DeviceRelease);
        EXPECT_EQ(gKRD3D, nullptr);
        EXPECT_EQ(gKRD3DDevice, nullptr);
        EXPECT_EQ(gKRFont, nullptr);
        // The window stays until the process ends.
        EXPECT_TRUE(IsWindow(gKRWinHandle));

        KRSysExit();
        EXPECT_EQ(kr::fault::Calls(Op::Unacquire), 1);
        EXPECT_EQ(kr::fault::Calls(Op::DirectInputRelease), 1);
        EXPECT_EQ(kr::fault::Calls(Op::DeviceRelease), deviceReleases);

        // Frames after shut-down skip the device.
        KRSysFrameStart();
        KRSysFrameEnd();
    });
}
