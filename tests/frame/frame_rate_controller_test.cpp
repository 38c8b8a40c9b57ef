// The frame-rate controller on the real counter: minimum frame length,
// the one-frame-late frame time, reset, the counter's wrap, bad rates.
//
// Times are bracketed by KRGetTime readings taken just before and after the
// controller reads the counter, so the published values are checked against
// exact bounds; only "not longer than" checks depend on the machine's load,
// and those are loose.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "KRFrameRateController.h"
#include "KRSystem.h"
#include "support/child.h"

using kr::test::Contains;
using kr::test::HasPrefix;
using kr::test::RunInChild;

namespace {

// The published interval comes from a difference of counts, the brackets
// from differences of times in seconds: they may round apart by far less.
constexpr double ROUNDING = 1e-9;

void Spin(double seconds) {
    double until = KRGetTime(nullptr) + seconds;
    while (KRGetTime(nullptr) < until) {
    }
}

// Runs call between two time readings.
template <typename Call>
void Bracket(double* before, Call call, double* after) {
    KRGetTime(before);
    call();
    KRGetTime(after);
}

double ThreadCpuSeconds() {
    struct timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

}  // namespace

TEST(FrameRateController, InitSetsTheFrameTimeAndZeroesTheCounter) {
    struct Case {
        int32_t rate;
        double frameTime;
    } cases[] = {
        {1, 1.0},
        {30, 1.0 / 30},
        {60, 0.016666666666666666},
        {144, 1.0 / 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        gKRFrameCounter = 5;
        gKRFrameTime = -1.0;
        KRFrameRateControllerInit(c.rate);
        EXPECT_EQ(gKRFrameTime, c.frameTime);
        EXPECT_EQ(gKRFrameCounter, 0u);
    }
}

TEST(FrameRateController, EveryFrameLastsAtLeastTheMinimumFrameTime) {
    const double minimum = 1.0 / 30;
    KRFrameRateControllerInit(30);
    for (int frame = 0; frame < 5; ++frame) {
        double before, after;
        Bracket(&before, [] {
            KRFrameRateControllerStart();
            KRFrameRateControllerEnd();
        }, &after);
        EXPECT_GE(after - before, minimum);
        EXPECT_LT(after - before, minimum + 1.0);
    }
}

TEST(FrameRateController, PublishesTheStartToStartIntervalOneFrameLate) {
    const int32_t rate = 10;
    const double minimum = 1.0 / rate;

    double initBefore, initAfter;
    Bracket(&initBefore, [] { KRFrameRateControllerInit(rate); }, &initAfter);

    // Frame 1: no work. Its end publishes the time from Init to its start.
    double s1Before, s1After;
    Bracket(&s1Before, KRFrameRateControllerStart, &s1After);
    EXPECT_EQ(gKRFrameTime, minimum);  // Start publishes nothing
    KRFrameRateControllerEnd();
    EXPECT_EQ(gKRFrameCounter, 1u);
    EXPECT_GE(gKRFrameTime, s1Before - initAfter - ROUNDING);
    EXPECT_LE(gKRFrameTime, s1After - initBefore + ROUNDING);

    // Frame 2: work longer than the minimum. Its end does not wait again,
    // and publishes frame 1's full length.
    double s2Before, s2After;
    Bracket(&s2Before, KRFrameRateControllerStart, &s2After);
    Spin(2.5 * minimum);
    double endBefore, endAfter;
    Bracket(&endBefore, KRFrameRateControllerEnd, &endAfter);
    EXPECT_LT(endAfter - endBefore, minimum / 2);
    EXPECT_EQ(gKRFrameCounter, 2u);
    EXPECT_GE(gKRFrameTime, minimum - ROUNDING);
    EXPECT_GE(gKRFrameTime, s2Before - s1After - ROUNDING);
    EXPECT_LE(gKRFrameTime, s2After - s1Before + ROUNDING);

    // Frame 3: its end publishes the long frame 2.
    double s3Before, s3After;
    Bracket(&s3Before, KRFrameRateControllerStart, &s3After);
    KRFrameRateControllerEnd();
    EXPECT_EQ(gKRFrameCounter, 3u);
    EXPECT_GE(gKRFrameTime, 2.5 * minimum);
    EXPECT_GE(gKRFrameTime, s3Before - s2After - ROUNDING);
    EXPECT_LE(gKRFrameTime, s3After - s2Before + ROUNDING);
}

TEST(FrameRateController, ResetKeepsTheLastFrameStartAsReference) {
    struct Case {
        const char* name;
        void (*reset)(void);
    } cases[] = {
        {"KRFrameRateControllerReset", KRFrameRateControllerReset},
        {"KRSysReset", KRSysReset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRFrameRateControllerInit(50);
        KRFrameRateControllerStart();
        KRFrameRateControllerEnd();
        double s2Before, s2After;
        Bracket(&s2Before, KRFrameRateControllerStart, &s2After);
        KRFrameRateControllerEnd();
        ASSERT_EQ(gKRFrameCounter, 2u);

        Spin(0.05);
        c.reset();
        EXPECT_EQ(gKRFrameCounter, 0u);
        EXPECT_EQ(gKRFrameTime, 1.0 / 50);

        // The next interval runs from the last recorded start, across the
        // reset, not from the reset itself.
        double s3Before, s3After;
        Bracket(&s3Before, KRFrameRateControllerStart, &s3After);
        KRFrameRateControllerEnd();
        EXPECT_EQ(gKRFrameCounter, 1u);
        EXPECT_GE(gKRFrameTime, 1.0 / 50 + 0.05 - ROUNDING);
        EXPECT_GE(gKRFrameTime, s3Before - s2After - ROUNDING);
        EXPECT_LE(gKRFrameTime, s3After - s2Before + ROUNDING);
    }
}

// A fresh process, as at load: no rate has been set. The time limit turns an
// endless wait into a failure instead of a hung test.
TEST(FrameRateController, ResetBeforeAnyInitLeavesFramesUnpaced) {
    auto r = RunInChild([] {
        kr::test::EndChildAfter(10);
        KRFrameRateControllerReset();
        KRFrameRateControllerStart();
        KRFrameRateControllerEnd();
        printf("%u %g\n", gKRFrameCounter, gKRFrameTime);
    });
    ASSERT_TRUE(r.exited) << "signal " << r.signal;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(HasPrefix(r.out, "1 ")) << r.out;
}

TEST(FrameRateController, ResetHasOneAddressUnderBothNames) {
    EXPECT_EQ(reinterpret_cast<void*>(&KRSysReset),
              reinterpret_cast<void*>(&KRFrameRateControllerReset));
}

TEST(FrameRateController, FrameCounterWrapsToZero) {
    KRFrameRateControllerInit(1000);
    gKRFrameCounter = UINT32_MAX - 1;
    KRFrameRateControllerStart();
    KRFrameRateControllerEnd();
    EXPECT_EQ(gKRFrameCounter, UINT32_MAX);
    KRFrameRateControllerStart();
    KRFrameRateControllerEnd();
    EXPECT_EQ(gKRFrameCounter, 0u);
}

TEST(FrameRateController, WaitSpinsInsteadOfSleeping) {
    KRFrameRateControllerInit(10);
    KRFrameRateControllerStart();
    double cpuBefore = ThreadCpuSeconds();
    double wallBefore, wallAfter;
    Bracket(&wallBefore, KRFrameRateControllerEnd, &wallAfter);
    double cpu = ThreadCpuSeconds() - cpuBefore;
    // A sleeping wait would use next to no processor time. The bound is far
    // below a full share so that a busy machine does not fail it.
    EXPECT_GE(wallAfter - wallBefore, 0.05);
    EXPECT_GE(cpu, 0.2 * (wallAfter - wallBefore));
}

TEST(FrameRateController, RefusesRatesBelowOne) {
    for (int32_t rate : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(rate);
        auto r = RunInChild([rate] { KRFrameRateControllerInit(rate); });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(HasPrefix(r.out, "KR_ASSERT_PARM: frameRate > 0\nLine: ")) << r.out;
        EXPECT_TRUE(Contains(r.out, "\nFunc: KRFrameRateControllerInit\nFile: ")) << r.out;
        const std::string tail = "KRFrameRateController.cpp\n";
        ASSERT_GE(r.out.size(), tail.size());
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    }
}
