// Distance and overlap tests: signed distances to the bit, which functions
// count touching as contact, unrounded sums in comparisons, and the argument
// checks that end the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "KRMath.h"
#include "float_bits.h"
#include "support/child.h"

using kr::test::FromBits;
using kr::test::RunInChild;
using kr::test::Untouched;

namespace {

const float NaN = NAN;
const KRVec2 ORIGIN = {0, 0};
// 1 + 2^-23, the float after 1.
const float ONE_UP = 1.0f + 0x1p-23f;

}  // namespace

TEST(Overlap, PointToCircle) {
    struct Case {
        KRVec2 pos, ctr;
        float radius, dist;
        int inside;
    } cases[] = {
        {{3, 4}, ORIGIN, 1, 4, 0},
        {ORIGIN, ORIGIN, 2, -2, 1},
        {{3, 4}, ORIGIN, 5, 0, 1},  // on the edge
        {{3, 4}, ORIGIN, 4.999f, FromBits(0x3A831000), 0},
        {{4, 6}, {1, 2}, 0, 5, 0},
        {{1, 2}, {1, 2}, 0, 0, 1},  // a zero radius holds its centre
    };
    for (const Case &c : cases) {
        EXPECT_BITS(KRCalcDistPointToCircle(&c.pos, &c.ctr, c.radius), c.dist);
        EXPECT_EQ(KRTestPointToCircle(&c.pos, &c.ctr, c.radius), c.inside);
    }
}

TEST(Overlap, CircleToCircleSumsTheRadiiUnrounded) {
    struct Case {
        KRVec2 ctr1;
        float radius0, radius1, dist;
        int overlap;
    } cases[] = {
        {{3, 4}, 1, 2, 2, 0},
        {{3, 4}, 2, 3, 0, 1},  // touching
        {{0, 1}, 1, 1, -1, 1},
        // d - r0 - r1 rounded once; two float subtractions give 0x403E79D2.
        {{24.0f / 7.0f, 38.0f / 7.0f}, 4.0f / 9.0f, 3, FromBits(0x403E79D3), 0},
        // d = 1 + 2^-23; the radii sum to just below it in double, while
        // their float sum rounds up to it.
        {{ONE_UP, 0}, 1, 0x1p-24f + 0x1p-30f, 0x1p-24f - 0x1p-30f, 0},
    };
    for (const Case &c : cases) {
        EXPECT_BITS(KRCalcDistCircleToCircle(&ORIGIN, c.radius0, &c.ctr1, c.radius1), c.dist);
        EXPECT_EQ(KRTestCircleToCircle(&ORIGIN, c.radius0, &c.ctr1, c.radius1), c.overlap);
        // Symmetric in the two circles.
        EXPECT_BITS(KRCalcDistCircleToCircle(&c.ctr1, c.radius1, &ORIGIN, c.radius0), c.dist);
    }
}

TEST(Overlap, PointToRectIsSignedAndEdgesCount) {
    struct Case {
        KRVec2 pos;
        float sizeX, sizeY, dist;
        int inside;
    } cases[] = {
        {{0, 0}, 2, 2, -1, 1},
        {{0.5f, 0}, 2, 2, -0.5f, 1},
        {{0.25f, -0.5f}, 2, 4, -0.75f, 1},  // nearer a vertical edge
        {{0, 1.5f}, 2, 4, -0.5f, 1},        // nearer a horizontal edge
        // On an edge or a corner: minus a zero distance.
        {{1, 0}, 2, 2, -0.0f, 1},
        {{1, 1}, 2, 2, -0.0f, 1},
        {{-1, -1}, 2, 2, -0.0f, 1},
        {{2, 2}, 2, 2, FromBits(0x3FB504F3), 0},  // 1.4142135 to the corner
        {{3, 0.5f}, 2, 2, 2, 0},
        {{-0.5f, -4}, 2, 2, 3, 0},
        {{3, 4}, 0, 0, 5, 0},
        {{0, 0}, 0, 0, -0.0f, 1},
    };
    for (const Case &c : cases) {
        EXPECT_BITS(KRCalcDistPointToRect(&c.pos, &ORIGIN, c.sizeX, c.sizeY), c.dist)
            << c.pos.x << ", " << c.pos.y;
        EXPECT_EQ(KRTestPointToRect(&c.pos, &ORIGIN, c.sizeX, c.sizeY), c.inside)
            << c.pos.x << ", " << c.pos.y;
    }
}

TEST(Overlap, CircleToRectTouchingIsNotOverlapping) {
    const KRVec2 rect = {1, -1};
    struct Case {
        KRVec2 ctr;
        float radius;
        int overlap;
    } cases[] = {
        {{3, -1}, 1, 0},    // touching the right edge
        {{2.9f, -1}, 1, 1},
        {{1, -1}, -0.5f, 1},  // a negative radius is not refused...
        {{1, -1}, -1.5f, 0},  // ...it shifts the distance
        {{4, 2}, 3, 1},    // past a corner: 2.83 away
        {{4, 0.5f}, 3, 1},
        {{4, 3}, 3, 0},    // 3.61 away
    };
    for (const Case &c : cases) {
        const float pointDist = KRCalcDistPointToRect(&c.ctr, &rect, 2, 2);
        EXPECT_BITS(KRCalcDistCircleToRect(&c.ctr, c.radius, &rect, 2, 2), pointDist - c.radius);
        EXPECT_EQ(KRTestCircleToRect(&c.ctr, c.radius, &rect, 2, 2), c.overlap)
            << c.ctr.x << ", " << c.ctr.y << " r " << c.radius;
    }
    const KRVec2 ctr = {3, -1};
    EXPECT_BITS(KRCalcDistCircleToRect(&ctr, 1, &rect, 2, 2), 0.0f);
}

TEST(Overlap, PointToLineSegment) {
    const KRVec2 p0 = {0, 0}, p1 = {2, 0};
    struct Case {
        KRVec2 pos, p0, p1;
        float dist;
    } cases[] = {
        {{0, 1}, p0, p1, 1},   // above p0, projection 0
        {{-1, 0}, p0, p1, 1},  // before p0
        {{3, 0}, p0, p1, 1},   // beyond p1
        {{1, 0}, p0, p1, 0},   // on the segment: +0, never -0
        {{1, -2}, p0, p1, 2},
        {{5, 4}, p0, p1, 5},   // to p1
        {{1, 3}, {2, 2}, {0, 0}, FromBits(0x3FB504F3)},  // projection 0: to p0
        {{0, 2}, {2, 2}, {0, 0}, FromBits(0x3FB504F3)},  // to the slanted line
        {{0.3f, 2.9f}, {-1.7f, 0.4f}, {2.2f, 1.1f}, FromBits(0x4006DED2)},
        // Shorter than 0.00001: the point p0.
        {{1, 0}, p0, {0.000005f, 0}, 1},
        {{3, 4}, p0, p0, 5},
    };
    for (const Case &c : cases)
        EXPECT_BITS(KRCalcDistPointToLineSeg(&c.pos, &c.p0, &c.p1), c.dist)
            << c.pos.x << ", " << c.pos.y;
    // Beyond p1 it is the vector distance to p1, to the bit.
    const KRVec2 pos = {2.7f, 0.3f}, far0 = {0.1f, 0.2f}, far1 = {1.3f, -0.7f};
    EXPECT_BITS(KRCalcDistPointToLineSeg(&pos, &far0, &far1), KRVec2Distance(&pos, &far1));
}

TEST(Overlap, PointToConvexPolygonInEitherWinding) {
    // The square of side 2 about (1, -1), both ways round, against the
    // rectangle distance of the same square.
    const KRVec2 ccw[] = {{0, -2}, {2, -2}, {2, 0}, {0, 0}};
    const KRVec2 cw[] = {{0, 0}, {2, 0}, {2, -2}, {0, -2}};
    const KRVec2 centre = {1, -1};
    const KRVec2 points[] = {
        {1, -1}, {1.5f, -1}, {0.25f, -1.5f}, {2, -1}, {0, 0},       // inside, on edges
        {3, -1}, {1, 0.5f}, {3, 1}, {-2, -6}, {-0.5f, -1.25f},  // outside
    };
    for (const KRVec2 &p : points) {
        const float rect = KRCalcDistPointToRect(&p, &centre, 2, 2);
        EXPECT_FLOAT_EQ(KRCalcDistPointToConvexPoly(&p, ccw, 4), rect) << p.x << ", " << p.y;
        EXPECT_FLOAT_EQ(KRCalcDistPointToConvexPoly(&p, cw, 4), rect) << p.x << ", " << p.y;
        EXPECT_EQ(std::signbit(KRCalcDistPointToConvexPoly(&p, ccw, 4)), std::signbit(rect));
    }

    // A triangle: inside, minus the distance to the nearest side.
    const KRVec2 triangle[] = {{0, 0}, {4, 0}, {0, 3}};
    struct Case {
        KRVec2 pos;
        float dist;
    } cases[] = {
        {{2, 1}, -0.4f},  // nearest the hypotenuse 3x + 4y = 12
        {{0.5f, 1}, -0.5f},
        {{1, 0.5f}, -0.5f},
        {{2, -1}, 1},
        {{-3, -4}, 5},     // nearest the corner (0, 0)
        {{4, 3}, 2.4f},    // beyond the hypotenuse
    };
    // The height over a slanted side comes from Pythagoras, a few units in
    // the last place off.
    for (const Case &c : cases)
        EXPECT_NEAR(KRCalcDistPointToConvexPoly(&c.pos, triangle, 3), c.dist, 1e-6f)
            << c.pos.x << ", " << c.pos.y;

    // Collinear vertices enclose nothing: the distance is never negative.
    const KRVec2 flat[] = {{0, 0}, {1, 0}, {3, 0}};
    const KRVec2 on = {2, 0}, off = {2, -1};
    EXPECT_BITS(KRCalcDistPointToConvexPoly(&on, flat, 3), 0.0f);
    EXPECT_BITS(KRCalcDistPointToConvexPoly(&off, flat, 3), 1.0f);
}

TEST(Overlap, RectToRectDepthAndNormal) {
    const KRVec2 untouched = {Untouched(), Untouched()};
    struct Case {
        KRVec2 rect1;
        float sizeX1, sizeY1, depth;
        KRVec2 normal;
    } cases[] = {
        {{1.5f, 0}, 2, 2, -0.5f, {-1, 0}},
        {{-1, 0}, 2, 2, -1, {1, 0}},
        {{0.5f, 1.5f}, 2, 2, -0.5f, {0, -1}},
        {{0, -1}, 2, 2, -1, {0, 1}},
        {{0, 0}, 2, 2, -2, {-1, 0}},  // a tie: x wins
        {{0, 0}, 2, 4, -2, {-1, 0}},
        {{2, 0}, 2, 2, 0, untouched},  // touching counts as apart
        {{3, 0}, 2, 2, 0, untouched},
        {{0, -2}, 2, 2, 0, untouched},
        // Half the summed sizes is 1 + 2^-24 unrounded, so a centre at 1
        // overlaps by 2^-24; a float sum would call it touching.
        {{1, 0}, 0x1p-23f, 2, -0x1p-24f, {-1, 0}},
    };
    for (const Case &c : cases) {
        KRVec2 normal = untouched;
        EXPECT_BITS(KRCalcDistRectToRect(&ORIGIN, 2, 2, &c.rect1, c.sizeX1, c.sizeY1, &normal),
                    c.depth)
            << c.rect1.x << ", " << c.rect1.y;
        EXPECT_VEC(normal, c.normal);
        // The normal is optional.
        EXPECT_BITS(KRCalcDistRectToRect(&ORIGIN, 2, 2, &c.rect1, c.sizeX1, c.sizeY1, nullptr),
                    c.depth);
    }
}

TEST(Overlap, RectToRectTestCountsTouching) {
    struct Case {
        KRVec2 rect1;
        float sizeX0, sizeY0, sizeX1, sizeY1;
        int overlap;
    } cases[] = {
        {{2, 0}, 2, 2, 2, 2, 1},  // touching
        {{-2, 2}, 2, 2, 2, 2, 1},  // corners touching
        {{2.5f, 0}, 2, 2, 2, 2, 0},
        {{0, 5}, 2, 10, 2, 10, 1},
        {{0, 10.5f}, 2, 10, 2, 10, 0},
        {{0, -10.5f}, 2, 10, 2, 10, 0},
        // The half sizes 1 and 1.5 * 2^-24 sum to just below 1 + 2^-23 in
        // double; a float sum would round up to it and touch.
        {{ONE_UP, 0}, 2, 2, 3 * 0x1p-24f, 2, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KRTestRectToRect(&ORIGIN, c.sizeX0, c.sizeY0, &c.rect1, c.sizeX1, c.sizeY1),
                  c.overlap)
            << c.rect1.x << ", " << c.rect1.y;
    }
}

// ---- Argument checks ------------------------------------------------------

namespace {

struct Check {
    const char *call;  // what the case does, for the failure message
    std::function<void()> body;
    const char *expr;
    const char *func;
};

const char *const POINT_CIRCLE = "pPos && pCtr && (radius >= 0.0f)";
const char *const POINT_RECT = "pPos && pRect && (sizeX >= 0.0f) && (sizeY >= 0.0f)";
const char *const CIRCLE_CIRCLE = "pCtr0 && pCtr1 && (radius0 >= 0.0f) && (radius1 >= 0.0f)";
const char *const POINT_POLY = "pPos && pVertices && (count >= 3)";

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(Overlap, FailedArgumentChecksReportAndExit) {
    const KRVec2 p = {1, 2};
    const KRVec2 *none = nullptr;
    const KRVec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Check checks[] = {
        {"DistPointToCircle null pos", [&] { KRCalcDistPointToCircle(none, &p, 1); }, POINT_CIRCLE, "KRCalcDistPointToCircle"},
        {"DistPointToCircle null ctr", [&] { KRCalcDistPointToCircle(&p, none, 1); }, POINT_CIRCLE, "KRCalcDistPointToCircle"},
        {"DistPointToCircle radius -1", [&] { KRCalcDistPointToCircle(&p, &p, -1); }, POINT_CIRCLE, "KRCalcDistPointToCircle"},
        {"DistPointToCircle radius NaN", [&] { KRCalcDistPointToCircle(&p, &p, NaN); }, POINT_CIRCLE, "KRCalcDistPointToCircle"},
        {"TestPointToCircle null pos", [&] { KRTestPointToCircle(none, &p, 1); }, POINT_CIRCLE, "KRTestPointToCircle"},
        {"TestPointToCircle null ctr", [&] { KRTestPointToCircle(&p, none, 1); }, POINT_CIRCLE, "KRTestPointToCircle"},
        {"TestPointToCircle radius -1", [&] { KRTestPointToCircle(&p, &p, -1); }, POINT_CIRCLE, "KRTestPointToCircle"},
        {"TestPointToCircle radius NaN", [&] { KRTestPointToCircle(&p, &p, NaN); }, POINT_CIRCLE, "KRTestPointToCircle"},

        {"DistPointToRect null pos", [&] { KRCalcDistPointToRect(none, &p, 1, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistPointToRect null rect", [&] { KRCalcDistPointToRect(&p, none, 1, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistPointToRect sizeX -1", [&] { KRCalcDistPointToRect(&p, &p, -1, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistPointToRect sizeY -1", [&] { KRCalcDistPointToRect(&p, &p, 1, -1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistPointToRect sizeX NaN", [&] { KRCalcDistPointToRect(&p, &p, NaN, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistPointToRect sizeY NaN", [&] { KRCalcDistPointToRect(&p, &p, 1, NaN); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"TestPointToRect null pos", [&] { KRTestPointToRect(none, &p, 1, 1); }, POINT_RECT, "KRTestPointToRect"},
        {"TestPointToRect null rect", [&] { KRTestPointToRect(&p, none, 1, 1); }, POINT_RECT, "KRTestPointToRect"},
        {"TestPointToRect sizeX -1", [&] { KRTestPointToRect(&p, &p, -1, 1); }, POINT_RECT, "KRTestPointToRect"},
        {"TestPointToRect sizeY NaN", [&] { KRTestPointToRect(&p, &p, 1, NaN); }, POINT_RECT, "KRTestPointToRect"},
        // The circle-rectangle functions are checked by the function they
        // call, whose name the report gives.
        {"DistCircleToRect null ctr", [&] { KRCalcDistCircleToRect(none, 1, &p, 1, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistCircleToRect null rect", [&] { KRCalcDistCircleToRect(&p, 1, none, 1, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"DistCircleToRect sizeY -1", [&] { KRCalcDistCircleToRect(&p, 1, &p, 1, -1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"TestCircleToRect sizeY -1", [&] { KRTestCircleToRect(&p, 1, &p, 1, -1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"TestCircleToRect sizeX NaN", [&] { KRTestCircleToRect(&p, 1, &p, NaN, 1); }, POINT_RECT, "KRCalcDistPointToRect"},
        {"TestCircleToRect null ctr", [&] { KRTestCircleToRect(none, 1, &p, 1, 1); }, POINT_RECT, "KRCalcDistPointToRect"},

        {"DistCircleToCircle null ctr0", [&] { KRCalcDistCircleToCircle(none, 1, &p, 1); }, CIRCLE_CIRCLE, "KRCalcDistCircleToCircle"},
        {"DistCircleToCircle null ctr1", [&] { KRCalcDistCircleToCircle(&p, 1, none, 1); }, CIRCLE_CIRCLE, "KRCalcDistCircleToCircle"},
        {"DistCircleToCircle radius0 -1", [&] { KRCalcDistCircleToCircle(&p, -1, &p, 1); }, CIRCLE_CIRCLE, "KRCalcDistCircleToCircle"},
        {"DistCircleToCircle radius1 NaN", [&] { KRCalcDistCircleToCircle(&p, 1, &p, NaN); }, CIRCLE_CIRCLE, "KRCalcDistCircleToCircle"},
        {"TestCircleToCircle null ctr0", [&] { KRTestCircleToCircle(none, 1, &p, 1); }, CIRCLE_CIRCLE, "KRTestCircleToCircle"},
        {"TestCircleToCircle null ctr1", [&] { KRTestCircleToCircle(&p, 1, none, 1); }, CIRCLE_CIRCLE, "KRTestCircleToCircle"},
        {"TestCircleToCircle radius0 NaN", [&] { KRTestCircleToCircle(&p, NaN, &p, 1); }, CIRCLE_CIRCLE, "KRTestCircleToCircle"},
        {"TestCircleToCircle radius1 -1", [&] { KRTestCircleToCircle(&p, 1, &p, -1); }, CIRCLE_CIRCLE, "KRTestCircleToCircle"},

        {"DistPointToConvexPoly null pos", [&] { KRCalcDistPointToConvexPoly(none, square, 4); }, POINT_POLY, "KRCalcDistPointToConvexPoly"},
        {"DistPointToConvexPoly null vertices", [&] { KRCalcDistPointToConvexPoly(&p, none, 4); }, POINT_POLY, "KRCalcDistPointToConvexPoly"},
        {"DistPointToConvexPoly count 2", [&] { KRCalcDistPointToConvexPoly(&p, square, 2); }, POINT_POLY, "KRCalcDistPointToConvexPoly"},
        {"DistPointToConvexPoly count -1", [&] { KRCalcDistPointToConvexPoly(&p, square, -1); }, POINT_POLY, "KRCalcDistPointToConvexPoly"},
    };
    for (const Check &check : checks) {
        SCOPED_TRACE(check.call);
        const auto result = RunInChild(check.body);
        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 1);
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 4u) << result.out;
        EXPECT_EQ(lines[0], std::string("KR_ASSERT: ") + check.expr);
        ASSERT_TRUE(kr::test::HasPrefix(lines[1], "Line: ")) << lines[1];
        EXPECT_GT(std::stoi(lines[1].substr(6)), 0);
        EXPECT_EQ(lines[2], std::string("Func: ") + check.func);
        const std::string file = "src/math/KRMath.cpp";
        EXPECT_TRUE(kr::test::HasPrefix(lines[3], "File: ")) << lines[3];
        EXPECT_EQ(lines[3].substr(lines[3].size() - std::min(lines[3].size(), file.size())), file)
            << lines[3];
        EXPECT_EQ(result.out.back(), '\n');
    }
}

TEST(Overlap, BoundaryArgumentsPassTheChecks) {
    // Zero (of either sign) radii and sizes are valid, and the radius of
    // the circle-rectangle functions is never checked.
    const auto result = RunInChild([] {
        const KRVec2 p = {1, 2};
        const KRVec2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
        KRCalcDistPointToCircle(&p, &p, 0);
        KRTestPointToCircle(&p, &p, -0.0f);
        KRCalcDistPointToRect(&p, &p, 0, -0.0f);
        KRTestPointToRect(&p, &p, -0.0f, 0);
        KRCalcDistCircleToCircle(&p, 0, &p, -0.0f);
        KRTestCircleToCircle(&p, -0.0f, &p, 0);
        KRCalcDistCircleToRect(&p, -5, &p, 0, 0);
        KRTestCircleToRect(&p, NAN, &p, 0, 0);
        KRCalcDistPointToConvexPoly(&p, triangle, 3);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}
