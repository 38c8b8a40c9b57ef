// The utility module: counts to seconds, KRGetTime, KRRandFloat.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <vector>

#include "KRFrameRateController.h"
#include "KRMath.h"
#include "platform/win32.h"
#include "system/KRUtility.h"

namespace {

uint32_t Bits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

double NowByCounter() {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return kr::SecondsFromCount(count.QuadPart, frequency.QuadPart);
}

}  // namespace

TEST(TimeRule, SplitsWholeSecondsOffInIntegers) {
    struct Case {
        int64_t count, frequency;
        double seconds;
    } cases[] = {
        {0, 1000000000, 0.0},
        {1500000000, 1000000000, 1.5},
        {7, 2, 3.5},
        // Truncation toward zero: whole -1, rest -0.5 s.
        {-1500000000, 1000000000, -1.5},
        // Past 2^53 counts a plain double division rounds the count first
        // and gives 9007199.2547409963.
        {9007199254740995, 1000000000, 9007199.2547409944},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(kr::SecondsFromCount(c.count, c.frequency), c.seconds);
    }
}

TEST(GetTime, ReadsTheCounterAndStoresWhatItReturns) {
    double before = NowByCounter();
    double stored = -1.0;
    double returned = KRGetTime(&stored);
    double after = NowByCounter();
    EXPECT_EQ(stored, returned);
    EXPECT_LE(before, returned);
    EXPECT_LE(returned, after);

    double withoutPointer = KRGetTime(nullptr);
    EXPECT_LE(returned, withoutPointer);
}

TEST(GetTime, NeverDecreases) {
    double previous = KRGetTime(nullptr);
    for (int i = 0; i < 100000; ++i) {
        double now = KRGetTime(nullptr);
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(RandFloat, MapsDrawnIntegersOntoSteps) {
    EXPECT_EQ(Bits(kr::RandFloatFromDraw(0)), Bits(0.0f));
    EXPECT_EQ(kr::RandFloatFromDraw(1), 3.0518509e-05f);
    EXPECT_EQ(kr::RandFloatFromDraw(16384), 0.50001526f);
    EXPECT_EQ(kr::RandFloatFromDraw(32767), 1.0f);
}

TEST(RandFloat, LiesOnTheGridOfStepsInZeroToOne) {
    srand(12345);
    std::vector<bool> seen(32768, false);
    int distinct = 0;
    for (int i = 0; i < 200000; ++i) {
        float r = KRRandFloat();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        long k = std::lround((double)r * 32767.0);
        ASSERT_EQ(Bits(r), Bits(kr::RandFloatFromDraw((int)k))) << r;
        if (!seen[k]) {
            seen[k] = true;
            ++distinct;
        }
    }
    // 200000 draws over 32768 equally likely steps miss almost none of them;
    // a generator that used fewer bits would reach far fewer.
    EXPECT_GT(distinct, 32000);
}

TEST(RandFloat, IsTheRuntimesRandDrawForDraw) {
    // The same seed gives the same numbers wherever the runtime's rand
    // does (the web build's is glibc's): each result is the draw's top 15
    // bits over 32767, nothing skipped, nothing mixed in.
    srand(2024);
    std::vector<int> draws;
    for (int i = 0; i < 1000; ++i) draws.push_back(rand());
    srand(2024);
    int bits = 0;
    while ((RAND_MAX >> bits) > 0x7FFF) ++bits;
    for (size_t i = 0; i < draws.size(); ++i)
        ASSERT_EQ(Bits(KRRandFloat()), Bits(kr::RandFloatFromDraw(draws[i] >> bits)))
            << "draw " << i;
}

TEST(RandFloat, FollowsTheGamesSeed) {
    auto draw = [](unsigned seed) {
        srand(seed);
        std::vector<float> values;
        for (int i = 0; i < 64; ++i) values.push_back(KRRandFloat());
        return values;
    };
    std::vector<float> first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
}
