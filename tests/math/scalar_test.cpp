// Scalar helpers: angle factors to the bit, trigonometry through double,
// powers of two, and the order of comparisons that decides ties and NaN.
#include <gtest/gtest.h>

#include <cmath>

#include "KRMath.h"
#include "float_bits.h"

using kr::test::FromBits;

namespace {
const float INF = INFINITY;
const float PI_F = FromBits(0x40490FDB);    // the float nearest pi
const float HALF_PI_F = FromBits(0x3FC90FDB);
}  // namespace

TEST(Scalar, AngleConversionUsesTheFloatFactors) {
    struct Case {
        float (*convert)(float);
        float in, out;
    } cases[] = {
        {KRDegToRad, 1, FromBits(0x3C8EFA35)},
        {KRDegToRad, 180, PI_F},
        {KRDegToRad, 27, FromBits(0x3EF14639)},  // pi / 180 in double: ...3A
        {KRDegToRad, -0.0f, -0.0f},
        // One unit in the last place below the float nearest 180 / pi.
        {KRRadToDeg, 1, FromBits(0x42652EE0)},
        {KRRadToDeg, PI_F, 180},
        {KRRadToDeg, 3e38f, INF},
        {KRRadToDeg, -3e38f, -INF},
    };
    for (const Case &c : cases) EXPECT_BITS(c.convert(c.in), c.out) << c.in;
}

TEST(Scalar, TrigonometryRoundsTheDoubleResult) {
    struct Case {
        const char *name;
        float (*function)(float);
        float in, out;
    } cases[] = {
        {"sin", KRSin, 0, 0},
        {"sin", KRSin, -0.0f, -0.0f},
        {"sin", KRSin, HALF_PI_F, 1},
        {"cos", KRCos, 0, 1},
        {"cos", KRCos, HALF_PI_F, FromBits(0xB33BBD2E)},
        // Near an odd multiple of pi / 2: large but finite.
        {"tan", KRTan, HALF_PI_F, -22877332.0f},
        {"tan", KRTan, PI_F / 4, 1},
        {"asin", KRASin, 1, HALF_PI_F},
        {"asin", KRASin, -0.0f, -0.0f},
        {"acos", KRACos, -1, PI_F},
        {"acos", KRACos, 1, 0},
        {"atan", KRATan, INF, HALF_PI_F},
        {"atan", KRATan, -1, -PI_F / 4},
    };
    for (const Case &c : cases) EXPECT_BITS(c.function(c.in), c.out) << c.name << " " << c.in;
    // Outside [-1, 1] the arc functions give NaN.
    EXPECT_NAN(KRASin(1.5f));
    EXPECT_NAN(KRACos(-2.0f));
}

TEST(Scalar, PowersOfTwo) {
    struct Case {
        uint32_t x;
        int isPow;
        uint32_t next, log;
    } cases[] = {
        {0, 0, 1, 0},
        {1, 1, 2, 0},
        {2, 1, 4, 1},
        {3, 0, 4, 1},
        {5, 0, 8, 2},
        {8, 1, 16, 3},  // a power of two steps to the next one
        {1000, 0, 1024, 9},
        {1u << 30, 1, 1u << 31, 30},
        {1u << 31, 1, 0, 31},
        {(1u << 31) + 1, 0, 0, 31},
        {0xFFFFFFFFu, 0, 0, 31},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KRIsPowOf2(c.x), c.isPow) << c.x;
        EXPECT_EQ(KRNextPowOf2(c.x), c.next) << c.x;
        EXPECT_EQ(KRLogBase2(c.x), c.log) << c.x;
    }
}

TEST(Scalar, ClampTestsTheLowerBoundFirst) {
    const float nan = NAN;
    struct Case {
        float x, lo, hi, out;
    } cases[] = {
        {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10}, {5, 0, 10, 5},
        // Reversed bounds: the lower one wins below it, the upper otherwise.
        {5, 10, 0, 10}, {-5, 10, 0, 10}, {15, 10, 0, 0},
        // A NaN bound never wins.
        {5, nan, 10, 5}, {15, nan, 10, 10}, {-5, 0, nan, 0},
    };
    for (const Case &c : cases)
        EXPECT_BITS(KRClamp(c.x, c.lo, c.hi), c.out) << c.x << " in " << c.lo << ".." << c.hi;
    EXPECT_NAN(KRClamp(nan, 0, 10));
}

TEST(Scalar, WrapMovesOnePeriodRoundedOnce) {
    struct Case {
        float x, lo, hi, out;
    } cases[] = {
        {-1, 0, 10, 9}, {11, 0, 10, 1}, {0, 0, 10, 0}, {10, 0, 10, 10},
        {25, 0, 10, 15}, {-25, 0, 10, -15},  // one step only
        {370, -180, 180, 10},
        // The period 1 - 2^-30 is not rounded before the sum: a float
        // period of 1 would give 2^-24.
        {-(1.0f - 0x1p-24f), 0x1p-30f, 1, 0x1p-24f - 0x1p-30f},
        // Reversed bounds give a negative period; a sum beyond the float
        // range becomes infinite.
        {0, 3e38f, -3e38f, -INF},
    };
    for (const Case &c : cases)
        EXPECT_BITS(KRWrap(c.x, c.lo, c.hi), c.out) << c.x << " in " << c.lo << ".." << c.hi;
}

TEST(Scalar, MinMaxDecideTiesAndNaNByPosition) {
    const float nan = NAN;
    struct Case {
        float x0, x1, min, max;
    } cases[] = {
        {1, 2, 1, 2},
        {2, 1, 1, 2},
        {0.0f, -0.0f, -0.0f, 0.0f},
        {-0.0f, 0.0f, 0.0f, -0.0f},
        {nan, 1, 1, nan},
        {1, nan, nan, 1},
    };
    for (const Case &c : cases) {
        EXPECT_BITS(KRMin(c.x0, c.x1), c.min) << c.x0 << ", " << c.x1;
        EXPECT_BITS(KRMax(c.x0, c.x1), c.max) << c.x0 << ", " << c.x1;
    }
}

TEST(Scalar, InRangeIsInclusive) {
    const float nan = NAN;
    struct Case {
        float x, lo, hi;
        int in;
    } cases[] = {
        {0, 0, 10, 1}, {10, 0, 10, 1}, {5, 0, 10, 1}, {-1, 0, 10, 0}, {10.5f, 0, 10, 0},
        {5, 10, 0, 0}, {nan, 0, 10, 0}, {5, nan, 10, 0}, {5, 0, nan, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KRInRange(c.x, c.lo, c.hi), c.in) << c.x << " in " << c.lo << ".." << c.hi;
}
