/*
 * The keyboard module: the per-frame states and the four checks, the
 * window's activation, reset, shut-down, and each failing step of start-up.
 * Keys go in through the host's event path (testing/keys.h), so the module
 * is tested through the real DirectInput device.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "KRInput.h"
#include "KRSystem.h"
#include "fault/fault.h"
#include "support/child.h"
#include "support/test_window.h"
#include "system/KRSystemState.h"
#include "testing/keys.h"

namespace {

using kr::fault::Op;

const char* const kClassName = "KRInputTest";

// The start-up state the keyboard reads (window, activation) without the
// rest of KRSysInit; the keyboard itself is started by each test fixture.
class InputWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        kr::fault::Reset();
        kr::testing::ClearKeys();
        KRInputReset();
        kr::test::RegisterTestClass(kClassName);
        gKRWinHandle = kr::test::CreateTestWindow(kClassName, 100, 100, 160, 120, "keyboard");
        ASSERT_NE(gKRWinHandle, nullptr);
        // What KRSysInit leaves for the keyboard: DirectInput8Create needs
        // the program's module.
        gKRAppInstance = GetModuleHandleA(nullptr);
        gKRSysAppActive = 1;
    }

    void TearDown() override {
        KRInputExit();
        gKRSysAppActive = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        DestroyWindow(gKRWinHandle);
        gKRWinHandle = nullptr;
        gKRAppInstance = nullptr;
        UnregisterClassA(kClassName, nullptr);
        KRInputReset();
        kr::testing::ClearKeys();
        kr::fault::Reset();
    }
};

class Input : public InputWindow {
  protected:
    void SetUp() override {
        InputWindow::SetUp();
        ASSERT_EQ(KRInputInit(), 1);
    }
};

// Curr, Prev, Triggered, Released of key as four digits, e.g. "1010".
std::string Checks(uint32_t key) {
    std::string s;
    s += char('0' + KRInputCheckCurr(key));
    s += char('0' + KRInputCheckPrev(key));
    s += char('0' + KRInputCheckTriggered(key));
    s += char('0' + KRInputCheckReleased(key));
    return s;
}

// One update of a script: what happens before it, and the four checks of
// the key after it. Before: d = key down, u = key up, t = tap (down and up
// before the update), queued for the next pump; D, T = the same, pumped at
// once (the device has buffered them); i = window inactive, a = window
// active, x = KRInputReset, g = the next device read fails, q = the next
// Acquire fails.
struct Step {
    const char* before;
    const char* checks;
};
struct Script {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

class InputScripts : public Input, public ::testing::WithParamInterface<Script> {};

TEST_P(InputScripts, ChecksAfterEachUpdate) {
    const uint8_t key = DIK_SPACE;
    int update = 0;
    for (const Step& step : GetParam().steps) {
        for (const char* c = step.before; *c; ++c) {
            switch (*c) {
                case 'd': kr::testing::QueueKeyDown(key); break;
                case 'u': kr::testing::QueueKeyUp(key); break;
                case 't': kr::testing::QueueKeyTap(key); break;
                case 'D': kr::testing::PressKey(key); break;
                case 'T':
                    kr::testing::PressKey(key);
                    kr::testing::ReleaseKey(key);
                    break;
                case 'i': gKRSysAppActive = 0; break;
                case 'a': gKRSysAppActive = 1; break;
                case 'x': KRInputReset(); break;
                case 'g': kr::fault::FailNext(Op::GetDeviceState); break;
                case 'q': kr::fault::FailNext(Op::Acquire); break;
            }
        }
        KRInputUpdate();
        ++update;
        EXPECT_EQ(Checks(key), step.checks) << "after update " << update;
        int othersDown = 0;
        for (uint32_t k = 0; k < 256; ++k)
            if (k != key) othersDown += KRInputCheckCurr(k) + KRInputCheckPrev(k);
        EXPECT_EQ(othersDown, 0) << "after update " << update;
    }
}

// Held keys are queued down and stay down until a queued up; queued events
// reach the key state when the device reads it.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, InputScripts,
    ::testing::Values(
        Script{"PressHoldRelease",
               {{"d", "1010"}, {"", "1100"}, {"u", "0101"}, {"", "0000"}}},
        Script{"TapBetweenUpdatesIsSeenOnce",
               {{"", "0000"}, {"t", "1010"}, {"", "0101"}, {"", "0000"}}},
        Script{"PumpedTapIsSeenOnce",
               {{"", "0000"}, {"T", "1010"}, {"", "0101"}, {"", "0000"}}},
        Script{"HeldAcrossDeactivation",
               {{"d", "1010"}, {"i", "0101"}, {"", "0000"}, {"a", "1010"},
                {"", "1100"}}},
        // A tap the device buffered before the window went inactive
        // belongs to that time.
        Script{"TapBeforeDeactivationIsDropped",
               {{"", "0000"}, {"Ti", "0000"}, {"a", "0000"}, {"", "0000"}}},
        Script{"TapWhileInactiveIsDropped",
               {{"", "0000"}, {"i", "0000"}, {"T", "0000"}, {"t", "0000"},
                {"a", "0000"}}},
        Script{"PressedWhileInactiveAndHeld",
               {{"i", "0000"}, {"D", "0000"}, {"a", "1010"}, {"", "1100"}}},
        Script{"PressedJustBeforeActivation",
               {{"i", "0000"}, {"da", "1010"}, {"u", "0101"}}},
        Script{"ResetWhileHeld", {{"d", "1010"}, {"", "1100"}, {"x", "1010"}}},
        Script{"FailedReadIsAllUp",
               {{"d", "1010"}, {"g", "0101"}, {"", "1010"}}},
        // Like an inactive window: a tap of that time is not news later.
        Script{"FailedReadDropsTheTapsOfItsTime",
               {{"", "0000"}, {"Tg", "0000"}, {"", "0000"}}},
        Script{"FailedAcquireIsIgnored", {{"qd", "0000"}, {"", "1010"}}}),
    [](const ::testing::TestParamInfo<Script>& info) { return info.param.name; });

TEST_F(Input, NoCheckAnswersBeforeAnUpdateOrAfterReset) {
    auto allZero = [] {
        for (uint32_t k = 0; k < 256; ++k)
            if (Checks(k) != "0000") return false;
        return true;
    };
    EXPECT_TRUE(allZero());
    kr::testing::QueueKeyDown(DIK_A);
    kr::testing::QueueKeyDown(DIK_LEFT);
    KRInputUpdate();
    KRInputUpdate();
    ASSERT_EQ(Checks(DIK_LEFT), "1100");
    KRInputReset();
    EXPECT_TRUE(allZero());
}

TEST_F(Input, ChecksReadTheStatesAndNeverSample) {
    kr::testing::PressKey(DIK_A);
    KRInputUpdate();
    kr::testing::ReleaseKey(DIK_A);
    kr::testing::PressKey(DIK_B);
    EXPECT_EQ(Checks(DIK_A), "1010");
    EXPECT_EQ(Checks(DIK_B), "0000");
    EXPECT_EQ(Checks(DIK_A), "1010");
}

TEST_F(Input, KeyCodesUseTheirLowEightBitsOnly) {
    kr::testing::QueueKeyDown(DIK_ESCAPE);
    KRInputUpdate();
    EXPECT_EQ(KRInputCheckCurr(0x101), 1);
    EXPECT_EQ(KRInputCheckTriggered(0xFFFFFF01u), 1);
    EXPECT_EQ(KRInputCheckPrev(0x101), 0);
    EXPECT_EQ(KRInputCheckCurr(0x100), 0);  // key 0, not Escape
    EXPECT_EQ(KRInputCheckCurr(0x102), 0);
    kr::testing::QueueKeyUp(DIK_ESCAPE);
    KRInputUpdate();
    EXPECT_EQ(KRInputCheckReleased(0x201), 1);
    EXPECT_EQ(KRInputCheckPrev(0x301), 1);
}

TEST_F(Input, UpdateWhileInactiveMakesNoDeviceCall) {
    kr::testing::PressKey(DIK_A);
    gKRSysAppActive = 0;
    kr::fault::Reset();
    KRInputUpdate();
    KRInputUpdate();
    EXPECT_EQ(kr::fault::Calls(Op::Acquire), 0);
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceState), 0);
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceData), 0);
    EXPECT_EQ(Checks(DIK_A), "0000");
    gKRSysAppActive = 1;
    KRInputUpdate();
    KRInputUpdate();
    // Acquire on every update, the device's answer notwithstanding.
    EXPECT_EQ(kr::fault::Calls(Op::Acquire), 2);
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceState), 2);
    EXPECT_EQ(Checks(DIK_A), "1100");
}

// More changes between two updates than the device keeps: the presses it
// kept are still seen.
TEST_F(Input, OverflowedBufferStillGivesItsPresses) {
    KRInputUpdate();
    kr::testing::QueueKeyTap(DIK_SPACE);
    for (int i = 0; i < 300; ++i) kr::testing::QueueKeyTap(DIK_A);
    kr::testing::QueueKeyTap(DIK_B);
    KRInputUpdate();
    EXPECT_EQ(Checks(DIK_SPACE), "1010");
    EXPECT_EQ(Checks(DIK_A), "1010");
    EXPECT_EQ(Checks(DIK_B), "0000");  // lost with the buffer full
    KRInputUpdate();
    EXPECT_EQ(Checks(DIK_SPACE), "0101");
}

TEST_F(Input, ExitReleasesEachObjectOnceAndKeysThenReadUp) {
    kr::testing::QueueKeyDown(DIK_A);
    KRInputUpdate();
    kr::fault::Reset();
    KRInputExit();
    KRInputExit();
    EXPECT_EQ(kr::fault::Calls(Op::Unacquire), 1);
    EXPECT_EQ(kr::fault::Calls(Op::DeviceRelease), 1);
    EXPECT_EQ(kr::fault::Calls(Op::DirectInputRelease), 1);
    // The states keep their values until the next update, which reads the
    // held key up without a device.
    EXPECT_EQ(Checks(DIK_A), "1010");
    KRInputUpdate();
    EXPECT_EQ(Checks(DIK_A), "0101");
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceState), 0);
}

TEST_F(Input, InitNeitherAcquiresNorTouchesTheStates) {
    kr::testing::QueueKeyDown(DIK_A);
    KRInputUpdate();
    KRInputExit();
    kr::fault::Reset();
    ASSERT_EQ(KRInputInit(), 1);
    EXPECT_EQ(kr::fault::Calls(Op::Acquire), 0);
    EXPECT_EQ(Checks(DIK_A), "1010");
}

// A device that refuses a buffer still makes a keyboard: start-up
// succeeds, held keys read as ever, only a tap within one frame is missed.
TEST_F(InputWindow, RefusedBufferLeavesTheImmediateState) {
    kr::fault::FailNext(Op::SetProperty);
    ASSERT_EQ(KRInputInit(), 1);
    EXPECT_EQ(kr::fault::Calls(Op::SetProperty), 1);
    kr::testing::QueueKeyTap(DIK_SPACE);
    KRInputUpdate();
    EXPECT_EQ(Checks(DIK_SPACE), "0000");
    kr::testing::QueueKeyDown(DIK_SPACE);
    KRInputUpdate();
    EXPECT_EQ(Checks(DIK_SPACE), "1010");
    kr::testing::QueueKeyUp(DIK_SPACE);
    KRInputUpdate();
    EXPECT_EQ(Checks(DIK_SPACE), "0101");
}

// Each step runs only when the one before it succeeded; what was created
// stays until KRInputExit releases it. The buffer size comes last, only
// after the cooperative level succeeded.
struct InitFailure {
    Op op;
    int deviceReleases;
    int objectReleases;
};

class InputInitFailure : public InputWindow,
                         public ::testing::WithParamInterface<InitFailure> {};

TEST_P(InputInitFailure, ReturnsZeroAndExitReleasesWhatWasMade) {
    const Op steps[] = {Op::DirectInput8Create, Op::CreateKeyboardDevice,
                        Op::SetDataFormat, Op::SetCooperativeLevel,
                        Op::SetProperty};
    kr::fault::FailNext(GetParam().op);
    EXPECT_EQ(KRInputInit(), 0);
    bool reached = true;
    for (Op step : steps) {
        EXPECT_EQ(kr::fault::Calls(step), reached ? 1 : 0)
            << "step " << static_cast<int>(step);
        if (step == GetParam().op) reached = false;
    }
    KRInputExit();
    EXPECT_EQ(kr::fault::Calls(Op::DeviceRelease), GetParam().deviceReleases);
    EXPECT_EQ(kr::fault::Calls(Op::DirectInputRelease), GetParam().objectReleases);
    KRInputUpdate();  // with whatever is left: nothing, and no crash
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceState), 0);
}

INSTANTIATE_TEST_SUITE_P(EachStep, InputInitFailure,
                         ::testing::Values(InitFailure{Op::DirectInput8Create, 0, 0},
                                           InitFailure{Op::CreateKeyboardDevice, 0, 1},
                                           InitFailure{Op::SetDataFormat, 1, 1},
                                           InitFailure{Op::SetCooperativeLevel, 1, 1}));

// The whole start-up gives up when the keyboard does. Each case runs in a
// child, since KRSysInit builds the process's one window and device.
TEST(InputSysInit, FailsWhenAKeyboardStepFails) {
    struct Case {
        const char* name;
        int op;  // -1: nothing fails
        const char* result;
    } const cases[] = {
        {"none", -1, "KRSysInit 1"},
        {"DirectInput8Create", static_cast<int>(Op::DirectInput8Create), "KRSysInit 0"},
        {"CreateKeyboardDevice", static_cast<int>(Op::CreateKeyboardDevice), "KRSysInit 0"},
        {"SetDataFormat", static_cast<int>(Op::SetDataFormat), "KRSysInit 0"},
        {"SetCooperativeLevel", static_cast<int>(Op::SetCooperativeLevel), "KRSysInit 0"},
    };
    for (const auto& c : cases) {
        const auto child = kr::test::RunInChild([&] {
            if (c.op >= 0) kr::fault::FailNext(static_cast<Op>(c.op));
            const int32_t result = KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr);
            printf("KRSysInit %d\n", result);
        });
        EXPECT_TRUE(child.exited && child.exitCode == 0) << c.name;
        EXPECT_TRUE(kr::test::Contains(child.out, std::string(c.result) + "\n"))
            << c.name << ": " << child.out;
    }
}

}  // namespace
