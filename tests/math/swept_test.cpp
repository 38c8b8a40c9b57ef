// Line segments, swept collision and reflection: contact times and points
// to the bit, what is written on a miss (nothing, except the contact point
// of a circle contact beyond the end), and when a reflection is written.
#include <gtest/gtest.h>

#include <cmath>

#include "KRMath.h"
#include "float_bits.h"

using kr::test::FromBits;
using kr::test::Untouched;

namespace {

const KRVec2 UNTOUCHED = {Untouched(), Untouched()};
const float BELOW_ONE = FromBits(0x3F7FFFFF);  // 0.99999994

// The segment from (-10, 0) to (10, 0): normal (0, 1), nDotP0 0.
KRLineSegment2D Floor() {
    const KRVec2 p0 = {-10, 0}, p1 = {10, 0};
    KRLineSegment2D seg;
    EXPECT_EQ(KRBuildLineSegment2D(&seg, &p0, &p1), 1);
    return seg;
}

// One swept case: the move, and t, the contact and the reflection expected
// (UNTOUCHED where nothing may be written).
struct Sweep {
    KRVec2 start, end;
    uint32_t t;
    KRVec2 inter, reflect;
};

void ExpectSegmentRecord(const KRLineSegment2D &seg, const KRLineSegment2D &expected) {
    EXPECT_VEC(seg.p0, expected.p0);
    EXPECT_VEC(seg.p1, expected.p1);
    EXPECT_VEC(seg.normal, expected.normal);
    EXPECT_BITS(seg.nDotP0, expected.nDotP0);
}

}  // namespace

TEST(Swept, BuildLineSegmentTurnsTheDirectionLeft) {
    struct Case {
        KRVec2 p0, p1, normal;
        float nDotP0;
    } cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, 0},
        {{0, 0}, {0, 1}, {-1, -0.0f}, -0.0f},  // -(0 - 0) is -0
        {{-10, 0}, {10, 0}, {0, 1}, 0},
        {{3, 5}, {3, -5}, {1, -0.0f}, 3},
        // (-4, 3) times the reciprocal 0.2f; the offset is rounded once.
        {{1, 1}, {4, 5}, {-0.8f, 0.6f}, FromBits(0xBE4CCCCC)},
        // Differences just above 0.00001 still make a segment.
        {{0, 0}, {0.00002f, 0}, {0, 1}, 0},
    };
    for (const Case &c : cases) {
        KRLineSegment2D seg;
        EXPECT_EQ(KRBuildLineSegment2D(&seg, &c.p0, &c.p1), 1);
        ExpectSegmentRecord(seg, {c.p0, c.p1, c.normal, c.nDotP0});
    }
}

TEST(Swept, BuildLineSegmentRefusesCoincidentEnds) {
    const KRLineSegment2D before = {UNTOUCHED, UNTOUCHED, UNTOUCHED, Untouched()};
    const KRVec2 ends[][2] = {
        {{1, 1}, {1, 1}},
        {{0, 0}, {0.000009f, -0.000009f}},
        {{1e6f, 1e6f}, {1e6f, 1e6f}},
    };
    for (const auto &end : ends) {
        KRLineSegment2D seg = before;
        EXPECT_EQ(KRBuildLineSegment2D(&seg, &end[0], &end[1]), 0);
        ExpectSegmentRecord(seg, before);
    }
}

TEST(Swept, BuildLineSegmentFromItsOwnEnds) {
    KRLineSegment2D seg = Floor();
    // Reversed in place: the ends swap and the normal turns over.
    EXPECT_EQ(KRBuildLineSegment2D(&seg, &seg.p1, &seg.p0), 1);
    ExpectSegmentRecord(seg, {{10, 0}, {-10, 0}, {0, -1}, 0});
}

TEST(Swept, StaticPointIsTheSignedDistanceToTheLine) {
    const KRLineSegment2D seg = Floor();
    const struct {
        KRVec2 pos;
        float d;
    } cases[] = {{{3, 2}, 2}, {{3, -2}, -2}, {{100, 2}, 2}, {{-5, 0}, 0}};
    for (const auto &c : cases) EXPECT_BITS(KRStaticPointToStaticLineSegment(&c.pos, &seg), c.d);
}

TEST(Swept, PointAgainstSegment) {
    const KRLineSegment2D seg = Floor();
    const uint32_t MISS = 0xBF800000;  // -1.0
    const Sweep cases[] = {
        {{0, 5}, {0, -5}, 0x3F000000, {0, 0}, {0, 5}},
        {{-2, 2}, {2, -2}, 0x3F000000, {0, 0}, {2, 2}},
        {{0, -5}, {0, 5}, 0x3F000000, {0, 0}, {0, -5}},  // from behind
        {{10, 5}, {10, -5}, 0x3F000000, {10, 0}, {0, 5}},  // at the end point
        {{-10, -1}, {-10, 1}, 0x3F000000, {-10, 0}, {0, -1}},
        {{0, 5}, {0, 0}, 0x3F800000, {0, 0}, {0, 0}},    // ends on the line
        {{11, 5}, {11, -5}, MISS, UNTOUCHED, UNTOUCHED},  // past the end
        {{0, 1}, {5, 1}, MISS, UNTOUCHED, UNTOUCHED},     // parallel
        {{0, 5}, {0, 1}, MISS, UNTOUCHED, UNTOUCHED},     // stays in front
        {{0, -5}, {0, -1}, MISS, UNTOUCHED, UNTOUCHED},   // stays behind
        {{0, 0}, {0, 0}, MISS, UNTOUCHED, UNTOUCHED},     // no move
        // Starting on the line toward the back: t = -0, no reflection.
        {{0, 0}, {0, -5}, 0x80000000, {0, 0}, UNTOUCHED},
    };
    for (const Sweep &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.start.x << ", " << c.start.y << ") to ("
                                        << c.end.x << ", " << c.end.y << ")");
        KRVec2 inter = UNTOUCHED, reflect = UNTOUCHED;
        EXPECT_BITS(KRReflectAnimatedPointOnStaticLineSegment(&c.start, &c.end, &seg, &inter,
                                                              &reflect),
                    FromBits(c.t));
        EXPECT_VEC(inter, c.inter);
        EXPECT_VEC(reflect, c.reflect);
        inter = UNTOUCHED;
        EXPECT_BITS(KRAnimatedPointToStaticLineSegment(&c.start, &c.end, &seg, &inter),
                    FromBits(c.t));
        EXPECT_VEC(inter, c.inter);
    }
}

TEST(Swept, CircleAgainstSegment) {
    const KRLineSegment2D seg = Floor();
    const uint32_t MISS = 0xBF800000;
    const Sweep cases[] = {
        // The centre stops one radius short of the line, to within a bit.
        {{0, 5}, {0, -5}, 0x3ECCCCCD, {0, BELOW_ONE}, {0, 6}},
        {{0, -5}, {0, 5}, 0x3ECCCCCD, {0, -BELOW_ONE}, {0, -6}},
        {{0, 5}, {0, 0.5f}, 0x3F638E39, {0, 1}, {0, 0.5f}},  // 0.8888889
        {{0, 5}, {0, 1.5f}, MISS, UNTOUCHED, UNTOUCHED},     // stops short
        {{0, 1.5f}, {5, 1.5f}, MISS, UNTOUCHED, UNTOUCHED},  // stays away
        {{0, 0.5f}, {5, 0.5f}, MISS, UNTOUCHED, UNTOUCHED},  // parallel
        // Only the centre is held against the ends: touching the end point
        // from beyond it is a miss.
        {{10.5f, 5}, {10.5f, -5}, MISS, UNTOUCHED, UNTOUCHED},
        {{10, 5}, {10, -5}, 0x3ECCCCCD, {10, BELOW_ONE}, {0, 6}},
        // Starting within the radius: the contact lies behind the start...
        {{0, 0.5f}, {0, 0.2f}, 0xBFD55555, {0, 1}, UNTOUCHED},  // -1.6666666
        // ...or beyond the end of a short move away; both are returned.
        {{0, 0.5f}, {0, 0.7f}, 0x40200001, {0, 1}, {0, FromBits(0x3E99999A)}},
        // A start on the line counts as the front: the contact line is the
        // one above.
        {{0, 0}, {0, -5}, 0xBE4CCCCD, {0, 1}, UNTOUCHED},
    };
    for (const Sweep &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.start.x << ", " << c.start.y << ") to ("
                                        << c.end.x << ", " << c.end.y << ")");
        KRVec2 inter = UNTOUCHED, reflect = UNTOUCHED;
        EXPECT_BITS(KRReflectAnimatedCircleOnStaticLineSegment(&c.start, &c.end, 1, &seg, &inter,
                                                               &reflect),
                    FromBits(c.t));
        EXPECT_VEC(inter, c.inter);
        EXPECT_VEC(reflect, c.reflect);
        inter = UNTOUCHED;
        EXPECT_BITS(KRAnimatedCircleToStaticLineSegment(&c.start, &c.end, 1, &seg, &inter),
                    FromBits(c.t));
        EXPECT_VEC(inter, c.inter);
    }
}

TEST(Swept, ReflectionOffASlantedSegment) {
    // Each product d * normal is rounded before it is doubled and
    // subtracted; unrounded, both components would differ.
    const KRVec2 p0 = {0, 0}, p1 = {3, 1};
    KRLineSegment2D seg;
    ASSERT_EQ(KRBuildLineSegment2D(&seg, &p0, &p1), 1);
    const KRVec2 start = {3, 2.25f}, end = {1, -3};
    KRVec2 inter = UNTOUCHED, reflect = UNTOUCHED;
    EXPECT_BITS(KRReflectAnimatedPointOnStaticLineSegment(&start, &end, &seg, &inter, &reflect),
                FromBits(0x3E8BA2E9));
    EXPECT_VEC(inter, (KRVec2{FromBits(0x401D1746), FromBits(0x3F51745C)}));
    EXPECT_VEC(reflect, (KRVec2{FromBits(0xC05D1746), FromBits(0x400BA2E7)}));
}

TEST(Swept, HandFilledRecordsAreUsedAsTheyAre) {
    // The side tests read nDotP0, the contact time normal . p0: here the
    // record says the line is y = 0 while p0 and p1 lie on y = 2.
    const KRLineSegment2D seg = {{-10, 2}, {10, 2}, {0, 1}, 0};
    const KRVec2 start = {0, 5}, end = {0, -5};
    KRVec2 inter = UNTOUCHED;
    EXPECT_BITS(KRAnimatedPointToStaticLineSegment(&start, &end, &seg, &inter), 0.3f);
    EXPECT_VEC(inter, (KRVec2{0, FromBits(0x3FFFFFFF)}));  // 5 - 10 * 0.3f

    // The other way: the side test sees the whole move behind y = 10.
    const KRLineSegment2D high = {{-10, 0}, {10, 0}, {0, 1}, 10};
    inter = UNTOUCHED;
    EXPECT_BITS(KRAnimatedPointToStaticLineSegment(&start, &end, &high, &inter), -1.0f);
    EXPECT_VEC(inter, UNTOUCHED);
}

TEST(Swept, PointAgainstCircle) {
    const KRVec2 centre = {0, 0};
    const uint32_t MISS = 0xBF800000;
    const Sweep cases[] = {
        {{-5, 0}, {5, 0}, 0x3ECCCCCD, {-BELOW_ONE, 0}, {-4, 0}},
        {{-5, 0.5f}, {5, 0.5f}, 0x3ED3A8D5,  // 0.41339746
         {FromBits(0xBF5DB3D7), 0.5f}, {FromBits(0xC0044985), FromBits(0x406520CD)}},
        {{-5, 2}, {5, 2}, MISS, UNTOUCHED, UNTOUCHED},  // the line passes outside
        {{-5, 0}, {-1, 0}, 0x3F800000, {-1, 0}, {-4, 0}},  // at the very end
        // Stops short: refused, but the contact point stays written.
        {{-5, 0}, {-2, 0}, MISS, {FromBits(0xBF7FFFFE), 0}, UNTOUCHED},
        // Contacts behind the start are returned, without a reflection.
        {{5, 0}, {10, 0}, 0xBF99999A, {FromBits(0xBF800002), 0}, UNTOUCHED},  // -1.2
        {{0, 0}, {5, 0}, 0xBE4CCCCD, {-1, 0}, UNTOUCHED},                     // -0.2
        {{-0.5f, 0}, {5, 0}, 0xBDBA2E8C, {-1, 0}, UNTOUCHED},                 // -0.0909
        // Strictly inside and heading away: refused, nothing written; from
        // the edge itself the contact behind is returned.
        {{0.5f, 0}, {5, 0}, MISS, UNTOUCHED, UNTOUCHED},
        {{1, 0}, {5, 0}, 0xBF000000, {-1, 0}, UNTOUCHED},
        // The squared distance of the centre from the move's line is
        // rounded once (a float product first gives t = 0x3F2486DC).
        {{-9.25f, 1}, {4, 0.5f}, 0x3F2486DE, {FromBits(0xBF3C0502), FromBits(0x3F2DBC91)},
         {FromBits(0xBF7DE19E), FromBits(0x41076B59)}},
        // The unit direction is held as floats (unrounded: t = 0x3EB0828E).
        {{-5.5f, 0.75f}, {7.75f, -0.375f}, 0x3EB08289, {FromBits(0xBF6E9F34), FromBits(0x3EB96D26)},
         {FromBits(0xC0686A3D), FromBits(0x403310F5)}},
    };
    for (const Sweep &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.start.x << ", " << c.start.y << ") to ("
                                        << c.end.x << ", " << c.end.y << ")");
        KRVec2 inter = UNTOUCHED, reflect = UNTOUCHED;
        EXPECT_BITS(KRReflectAnimatedPointOnStaticCircle(&c.start, &c.end, &centre, 1, &inter,
                                                         &reflect),
                    FromBits(c.t));
        EXPECT_VEC(inter, c.inter);
        EXPECT_VEC(reflect, c.reflect);
        inter = UNTOUCHED;
        EXPECT_BITS(KRAnimatedPointToStaticCircle(&c.start, &c.end, &centre, 1, &inter),
                    FromBits(c.t));
        EXPECT_VEC(inter, c.inter);
    }

    // A move of no length has no direction: NaN, written.
    const KRVec2 still = {1, 1};
    KRVec2 inter = UNTOUCHED, reflect = UNTOUCHED;
    const float t = KRReflectAnimatedPointOnStaticCircle(&still, &still, &centre, 1, &inter, &reflect);
    EXPECT_NAN(t);
    EXPECT_NAN(inter.x);
    EXPECT_NE(kr::test::Bits(inter.x), kr::test::Bits(Untouched()));
    EXPECT_VEC(reflect, UNTOUCHED);
}

TEST(Swept, CircleAgainstCircleIsThePointAgainstTheSummedRadius) {
    const KRVec2 centre = {0, 0};
    const KRVec2 start = {-5, 0}, end = {5, 0};
    KRVec2 inter = UNTOUCHED, reflect = UNTOUCHED;
    EXPECT_BITS(KRAnimatedCircleToStaticCircle(&start, &end, 0.5f, &centre, 0.5f, &inter), 0.4f);
    EXPECT_VEC(inter, (KRVec2{-BELOW_ONE, 0}));
    inter = UNTOUCHED;
    EXPECT_BITS(KRReflectAnimatedCircleOnStaticCircle(&start, &end, 0.5f, &centre, 0.5f, &inter,
                                                      &reflect),
                0.4f);
    EXPECT_VEC(inter, (KRVec2{-BELOW_ONE, 0}));
    EXPECT_VEC(reflect, (KRVec2{-4, 0}));

    // The radii are summed in float before the sweep, whatever they are.
    const struct {
        KRVec2 start, end, ctr;
        float radius0, radius1;
    } cases[] = {
        {{-5, 0.5f}, {5, 0.5f}, {0.25f, -0.125f}, 0.1f, 0.7f},
        {{3, 4}, {-1, -2}, {1, 1}, 0.3f, 1e-9f},
        {{2, 0}, {3, 0}, {0, 0}, 1.25f, 0.5f},  // behind the start
    };
    for (const auto &c : cases) {
        KRVec2 viaPoint = UNTOUCHED, viaCircle = UNTOUCHED;
        const float t = KRAnimatedCircleToStaticCircle(&c.start, &c.end, c.radius0, &c.ctr,
                                                       c.radius1, &viaCircle);
        EXPECT_BITS(t, KRAnimatedPointToStaticCircle(&c.start, &c.end, &c.ctr,
                                                     c.radius0 + c.radius1, &viaPoint));
        EXPECT_VEC(viaCircle, viaPoint);
        viaPoint = viaCircle = UNTOUCHED;
        KRVec2 reflectPoint = UNTOUCHED, reflectCircle = UNTOUCHED;
        const float sum = c.radius0 + c.radius1;
        EXPECT_BITS(KRReflectAnimatedCircleOnStaticCircle(&c.start, &c.end, c.radius0, &c.ctr,
                                                          c.radius1, &viaCircle, &reflectCircle),
                    KRReflectAnimatedPointOnStaticCircle(&c.start, &c.end, &c.ctr, sum, &viaPoint,
                                                         &reflectPoint));
        EXPECT_VEC(viaCircle, viaPoint);
        EXPECT_VEC(reflectCircle, reflectPoint);
    }
}
