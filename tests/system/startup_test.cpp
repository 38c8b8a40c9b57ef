// Start-up and shut-down: the banner, the window, the primed frame-rate
// controller, every failing step of the graphics and keyboard start-up, and
// a shut-down that releases each object once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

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

// With standard output on a terminal the process gets a console: the title
// goes to it first, then the banner; standard error, sent elsewhere before,
// is moved to the console too.
TEST(SysInit, OnATerminalTheConsoleGetsItsTitleThenTheBanner) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0) _exit(10);
        dup2(slave, STDOUT_FILENO);
        int elsewhere[2];
        if (pipe(elsewhere) != 0) _exit(12);
        dup2(elsewhere[1], STDERR_FILENO);
        close(master);
        if (KRSysInit(nullptr, SW_SHOW, 320, 200, nullptr) != 1) _exit(11);
        char title[64] = {};
        GetConsoleTitleA(title, sizeof title);
        printf("console title: %s\n", title);
        fflush(stdout);
        fprintf(stderr, "standard error on the console\n");
        fflush(stderr);
        _exit(0);
    }
    std::string out;
    for (;;) {
        pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the child closed its side
        out.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const size_t title = out.find("Krondel - Console");
    const size_t banner = out.find("Krondel version: 1.04");
    ASSERT_NE(title, std::string::npos) << out;
    ASSERT_NE(banner, std::string::npos) << out;
    EXPECT_LT(title, banner);
    EXPECT_TRUE(kr::test::Contains(out, "console title: Krondel - Console")) << out;
    EXPECT_TRUE(kr::test::Contains(out, "standard error on the console")) << out;
}

TEST(SysInit, ANullInstanceNamesTheProgramsOwnModule) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 320, 200, nullptr), 1);
        EXPECT_EQ(gKRAppInstance, GetModuleHandleA(nullptr));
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
