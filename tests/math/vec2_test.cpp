// 2D vectors: results to the bit, the single rounding of each named value,
// and results written over their own inputs.
#include <gtest/gtest.h>

#include <cmath>

#include "KRVec2.h"
#include "float_bits.h"

using kr::test::FromBits;

namespace {

const float INF = INFINITY;
// 1 + 2^-12 and 2^-12: x*x + y*y = 1 + 2^-11 + 2^-23 exactly, which float
// arithmetic (two roundings) loses the last term of.
const float ONE_P12 = 1.0f + 0x1p-12f;
const float P12 = 0x1p-12f;

typedef void (*BinaryOp)(KRVec2 *, const KRVec2 *, const KRVec2 *);

// The vector-valued operations in one shape, for the aliasing table.
void Add(KRVec2 *r, const KRVec2 *a, const KRVec2 *b) { KRVec2Add(r, a, b); }
void Sub(KRVec2 *r, const KRVec2 *a, const KRVec2 *b) { KRVec2Sub(r, a, b); }
void ScaleAdd(KRVec2 *r, const KRVec2 *a, const KRVec2 *b) { KRVec2ScaleAdd(r, a, b, 1.5f); }
void ScaleSub(KRVec2 *r, const KRVec2 *a, const KRVec2 *b) { KRVec2ScaleSub(r, a, b, 1.5f); }
void Lerp(KRVec2 *r, const KRVec2 *a, const KRVec2 *b) { KRVec2Lerp(r, a, b, 0.25f); }
void Project(KRVec2 *r, const KRVec2 *a, const KRVec2 *b) { KRVec2Project(r, a, b); }
void Neg(KRVec2 *r, const KRVec2 *a, const KRVec2 *) { KRVec2Neg(r, a); }
void Normalize(KRVec2 *r, const KRVec2 *a, const KRVec2 *) { KRVec2Normalize(r, a); }
void Scale(KRVec2 *r, const KRVec2 *a, const KRVec2 *) { KRVec2Scale(r, a, -3.0f); }

}  // namespace

TEST(Vec2, SetZeroNegAddSubScale) {
    KRVec2 r = {1, 1};
    KRVec2Zero(&r);
    EXPECT_VEC(r, (KRVec2{0.0f, 0.0f}));
    KRVec2Set(&r, 1.5f, -2.0f);
    EXPECT_VEC(r, (KRVec2{1.5f, -2.0f}));

    // Negation flips the sign bit: a zero becomes -0, not 0 - x = +0.
    const KRVec2 signedZeros = {0.0f, -0.0f};
    KRVec2Neg(&r, &signedZeros);
    EXPECT_VEC(r, (KRVec2{-0.0f, 0.0f}));

    const KRVec2 a = {1, 2}, b = {3, 4};
    KRVec2Add(&r, &a, &b);
    EXPECT_VEC(r, (KRVec2{4, 6}));
    KRVec2Sub(&r, &a, &b);
    EXPECT_VEC(r, (KRVec2{-2, -2}));
    KRVec2Scale(&r, &a, -0.5f);
    EXPECT_VEC(r, (KRVec2{-0.5f, -1.0f}));
}

TEST(Vec2, ScaleAddAndScaleSubRoundOnce) {
    struct Case {
        KRVec2 a, b;
        float s;
        KRVec2 add, sub;
    } cases[] = {
        // a is scaled, b is added to it or subtracted from it.
        {{1, 2}, {3, 4}, 2, {5, 8}, {-1, 0}},
        // (1 + 2^-23)(1 + 2^-22) - 1 = 3 * 2^-23 + 2^-45: a float product
        // would drop the 2^-45 before the sum.
        {{1.0f + 0x1p-23f, 0}, {-1.0f, 0}, 1.0f + 0x1p-22f,
         {FromBits(0x34C00001), 0}, {FromBits(0x40000002), 0}},
        {{1.0f + 0x1p-23f, 0}, {1.0f, 0}, 1.0f + 0x1p-22f,
         {FromBits(0x40000002), 0}, {FromBits(0x34C00001), 0}},
    };
    for (const Case &c : cases) {
        KRVec2 r;
        KRVec2ScaleAdd(&r, &c.a, &c.b, c.s);
        EXPECT_VEC(r, c.add);
        KRVec2ScaleSub(&r, &c.a, &c.b, c.s);
        EXPECT_VEC(r, c.sub);
    }
}

TEST(Vec2, LerpHoldsTheDifferenceAsAFloat) {
    const KRVec2 a = {1, -2}, b = {4, 6};
    struct Case {
        KRVec2 a, b;
        float t;
        KRVec2 expected;
    } cases[] = {
        {a, b, 0.0f, a},
        {a, b, 1.0f, b},
        {a, b, 2.0f, {7, 14}},   // 2b - a
        {a, b, -1.0f, {-2, -10}},  // 2a - b
        {a, b, 0.5f, {2.5f, 2}},
        // t = 1 gives a + (b - a): 1e-8 - 1 rounds to -1, so the result is 0,
        // not b.
        {{1, 0}, {1e-8f, 0}, 1.0f, {0, 0}},
        // a + t * (b - a) rounded once: a float product first would give
        // 0xC13CF3D0.
        {{-14.0f / 3.0f, 0}, {16.0f / 3.0f, 0}, -5.0f / 7.0f,
         {FromBits(0xC13CF3CF), 0}},
    };
    for (const Case &c : cases) {
        KRVec2 r;
        KRVec2Lerp(&r, &c.a, &c.b, c.t);
        EXPECT_VEC(r, c.expected) << "t = " << c.t;
    }
}

TEST(Vec2, NormalizeMultipliesByTheReciprocal) {
    struct Case {
        KRVec2 a, expected;
    } cases[] = {
        {{3, 4}, {0.6f, 0.8f}},
        {{-5, 0}, {-1, 0}},
        // x * (1 / length), which differs in the last bit from x / length
        // (0x3F7F0ADF).
        {{24.5f, 2.125f}, {FromBits(0x3F7F0ADE), FromBits(0x3DB0F7DE)}},
        // The squared length overflows the float: infinite length, zero
        // reciprocal, zero vector.
        {{1e20f, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        KRVec2 r;
        KRVec2Normalize(&r, &c.a);
        EXPECT_VEC(r, c.expected);
    }
    // No guard for the zero vector: 0 * (1 / 0) is NaN.
    const KRVec2 zero = {0, 0};
    KRVec2 r;
    KRVec2Normalize(&r, &zero);
    EXPECT_NAN(r.x);
    EXPECT_NAN(r.y);
}

TEST(Vec2, ProjectUsesOnlyTheDirection) {
    struct Case {
        KRVec2 a, b, expected;
    } cases[] = {
        {{3, 4}, {2, 0}, {3, 0}},
        {{3, 4}, {7, 0}, {3, 0}},
        {{3, 4}, {0, -0.5f}, {-0.0f, 4}},  // 0 * -4 for x
        {{0, 0}, {3, 4}, {0, 0}},
        // Through the rounded unit direction, not (a.b / b.b) b, which
        // would give exactly (1, 1).
        {{1, 1}, {1, 1}, {FromBits(0x3F7FFFFF), FromBits(0x3F7FFFFF)}},
    };
    for (const Case &c : cases) {
        KRVec2 r;
        KRVec2Project(&r, &c.a, &c.b);
        EXPECT_VEC(r, c.expected);
    }
    const KRVec2 a = {3, 4}, zero = {0, 0};
    KRVec2 r;
    KRVec2Project(&r, &a, &zero);
    EXPECT_NAN(r.x);
    EXPECT_NAN(r.y);
}

TEST(Vec2, ResultMayBeAnInput) {
    struct Case {
        const char *name;
        BinaryOp op;
    } cases[] = {
        {"Add", Add}, {"Sub", Sub}, {"ScaleAdd", ScaleAdd},
        {"ScaleSub", ScaleSub}, {"Lerp", Lerp}, {"Project", Project},
        {"Neg", Neg}, {"Normalize", Normalize}, {"Scale", Scale},
    };
    // Components that differ, so that an early write of x would show in y.
    const KRVec2 a = {3, -7}, b = {-2, 5};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KRVec2 expected, expectedSame;
        c.op(&expected, &a, &b);
        c.op(&expectedSame, &a, &a);

        KRVec2 first = a;
        c.op(&first, &first, &b);
        EXPECT_VEC(first, expected);
        KRVec2 second = b;
        c.op(&second, &a, &second);
        EXPECT_VEC(second, expected);
        KRVec2 all = a;
        c.op(&all, &all, &all);
        EXPECT_VEC(all, expectedSame);
    }
    // Adding a vector to itself in place doubles it.
    KRVec2 v = {1.5f, -3};
    KRVec2Add(&v, &v, &v);
    EXPECT_VEC(v, (KRVec2{3, -6}));
}

TEST(Vec2, LengthsAndDistancesHoldTheSquareAsAFloat) {
    const KRVec2 p345 = {3, 4};
    EXPECT_BITS(KRVec2Length(&p345), 5.0f);
    EXPECT_BITS(KRVec2SquareLength(&p345), 25.0f);

    // One rounding of x*x + y*y: float arithmetic would give 0x3F801000.
    const KRVec2 fine = {ONE_P12, P12};
    EXPECT_BITS(KRVec2SquareLength(&fine), FromBits(0x3F801001));

    // The square, held as a float, overflows although the length would not.
    const KRVec2 big = {1e20f, 0};
    EXPECT_BITS(KRVec2Length(&big), INF);
    EXPECT_BITS(KRVec2SquareLength(&big), INF);

    const KRVec2 pairs[][2] = {
        {{1, 2}, {4, 6}},
        {{1e-8f, 3}, {1, -2.5f}},     // a difference that rounds
        {{-1e19f, 2}, {1e19f, -2}},   // a square that overflows
        {{0.1f, 0.2f}, {0.3f, -0.7f}},
    };
    for (const auto &pair : pairs) {
        const KRVec2 &a = pair[0], &b = pair[1];
        KRVec2 diff;
        KRVec2Sub(&diff, &a, &b);
        EXPECT_BITS(KRVec2Distance(&a, &b), KRVec2Length(&diff));
        EXPECT_BITS(KRVec2Distance(&b, &a), KRVec2Distance(&a, &b));
        EXPECT_BITS(KRVec2SquareDistance(&a, &b), KRVec2SquareLength(&diff));
    }
    const KRVec2 a = {1, 2}, b = {4, 6};
    EXPECT_BITS(KRVec2Distance(&a, &b), 5.0f);
    EXPECT_BITS(KRVec2SquareDistance(&a, &b), 25.0f);
}

TEST(Vec2, DotAndCrossRoundOnce) {
    struct Case {
        KRVec2 a, b;
        float dot, cross;
    } cases[] = {
        {{1, 0}, {0, 1}, 0, 1},
        {{0, 1}, {1, 0}, 0, -1},
        {{2, 4}, {1, 2}, 10, 0},  // parallel
        {{3, -1}, {2, 5}, 1, 17},
        // Each one rounding of a sum of exact products: float arithmetic
        // gives 0x3F801000 for both.
        {{ONE_P12, P12}, {ONE_P12, P12}, FromBits(0x3F801001), 0},
        {{ONE_P12, P12}, {-P12, ONE_P12}, 0, FromBits(0x3F801001)},
    };
    for (const Case &c : cases) {
        EXPECT_BITS(KRVec2DotProduct(&c.a, &c.b), c.dot);
        EXPECT_BITS(KRVec2CrossProductMag(&c.a, &c.b), c.cross);
    }
}
