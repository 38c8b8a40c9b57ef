// Vertices moved by a world on the CPU: the translation's short form must
// give exactly the full product's floats, zeros of either sign, extremes,
// subnormals, infinities and NaN included, and a world is taken for a
// translation only where that holds.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <vector>

#include "d3d9/world_move.h"

namespace {

using kr::d3d9::AllFinite;
using kr::d3d9::KindOfWorld;
using kr::d3d9::MovePoint;
using kr::d3d9::TranslatePoint;
using kr::d3d9::TranslatesOnly;
using kr::d3d9::WorldKind;

uint32_t Bits(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

WorldKind KindOf(const D3DMATRIX& m) {
    uint32_t w[16];
    memcpy(w, &m, sizeof w);
    return KindOfWorld(w, TranslatesOnly(w));
}

TEST(D3D9WorldMove, TranslationGivesTheFullProductsFloats) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float coordinates[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, -3.75f, 1e-30f,
                                 -1e30f, big, -big, tiny, -tiny, 16777217.0f,
                                 inf, -inf, nan};
    const float moves[] = {0.0f, 1.0f, -1.0f, 0.3f, -0.3f, 1e-30f, big, -big,
                           tiny, 12345.678f, inf, nan};
    int compared = 0;
    for (float tx : moves)
        for (float ty : moves)
            for (float tz : {0.0f, 2.5f, -tiny}) {
                const D3DMATRIX m = Translation(tx, ty, tz);
                ASSERT_EQ(KindOf(m), tx == 0 && ty == 0 && tz == 0 && !signbit(tz)
                                         ? WorldKind::kIdentity
                                         : WorldKind::kTranslation);
                for (float x : coordinates)
                    for (float y : coordinates)
                        for (float z : {0.0f, -0.0f, 0.5f, inf}) {
                            float fx = x, fy = y, fz = z, gx = x, gy = y, gz = z;
                            MovePoint(m, &fx, &fy, &fz);
                            TranslatePoint(m, &gx, &gy, &gz);
                            // NaN is NaN whatever its payload.
                            if (isnan(fx) || isnan(gx)) {
                                EXPECT_TRUE(isnan(fx) && isnan(gx));
                            } else {
                                EXPECT_EQ(Bits(gx), Bits(fx)) << x << " + " << tx;
                            }
                            if (isnan(fy) || isnan(gy)) {
                                EXPECT_TRUE(isnan(fy) && isnan(gy));
                            } else {
                                EXPECT_EQ(Bits(gy), Bits(fy)) << y << " + " << ty;
                            }
                            if (isnan(fz) || isnan(gz)) {
                                EXPECT_TRUE(isnan(fz) && isnan(gz));
                            } else {
                                EXPECT_EQ(Bits(gz), Bits(fz)) << z << " + " << tz;
                            }
                            ++compared;
                        }
            }
    EXPECT_GT(compared, 100000);
}

// A small draw under a translation sums its coordinates axis by axis and
// adds the translation alone only when the sums are all finite: never for
// a draw with an infinity or NaN anywhere, whatever else it holds. Sums that
// overflow send a finite draw the long way, which is only slower.
TEST(D3D9WorldMove, CoordinateSumsTellDrawsWithAnEndlessCoordinate) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    struct Point {
        float x, y, z;
    };
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool finite;
    } const cases[] = {
        {"ordinary", {{1, 2, 0}, {-3.5f, 0.25f, 0}, {1e30f, -1e30f, 0.5f}}, true},
        {"the largest and its negation", {{big, -big, 0}, {-big, big, 0}}, true},
        {"x infinite", {{1, 2, 0}, {inf, 0, 0}, {3, 4, 0}}, false},
        {"y infinite, last", {{1, 2, 0}, {3, 4, 0}, {0, -inf, 0}}, false},
        {"z NaN", {{0, 0, nan}, {1, 1, 1}}, false},
        {"NaN with the largest", {{big, nan, 0}, {-big, 0, 0}}, false},
        {"infinities of both signs", {{inf, 0, 0}, {-inf, 0, 0}}, false},
        {"x sum overflows", {{big, 0, 0}, {big, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        float sx = 0, sy = 0, sz = 0;
        for (const Point& p : c.points) sx += p.x, sy += p.y, sz += p.z;
        EXPECT_EQ(AllFinite(sx, sy, sz), c.finite) << c.name;
    }
}

// -0 as a translation would make the short form wrong for a -0 coordinate
// (the full product gives +0 there): such a world is moved in full.
TEST(D3D9WorldMove, NegativeZeroTranslationIsMovedInFull) {
    for (int axis = 0; axis < 3; ++axis) {
        D3DMATRIX m = Translation(2.0f, 3.0f, 0.0f);
        m.m[3][axis] = -0.0f;
        EXPECT_EQ(KindOf(m), WorldKind::kAffine) << "axis " << axis;
    }
    // What a short form would get wrong: -0 + -0 is -0, but the product's
    // zero terms (1 x 0) make it +0.
    const D3DMATRIX m = Translation(-0.0f, -0.0f, -0.0f);
    float x = -0.0f, y = 1.0f, z = 1.0f;
    MovePoint(m, &x, &y, &z);
    EXPECT_EQ(Bits(x), Bits(0.0f));
    EXPECT_NE(Bits(-0.0f + -0.0f), Bits(0.0f));
}

TEST(D3D9WorldMove, KindsOfWorld) {
    struct Case {
        const char* name;
        int row, column;
        float value;
        WorldKind kind;
    } const cases[] = {
        {"identity", 0, 0, 1.0f, WorldKind::kIdentity},
        {"translation", 3, 1, 5.0f, WorldKind::kTranslation},
        {"scale", 0, 0, 2.0f, WorldKind::kAffine},
        {"rotation part", 1, 0, 0.5f, WorldKind::kAffine},
        {"z row", 2, 0, 0.25f, WorldKind::kAffine},
        {"negative zero in the 3x3", 0, 1, -0.0f, WorldKind::kAffine},
        {"negative zero w column", 0, 3, -0.0f, WorldKind::kAffine},
        {"projective w column", 1, 3, 0.5f, WorldKind::kProjective},
        {"projective _44", 3, 3, 2.0f, WorldKind::kProjective},
    };
    for (const Case& c : cases) {
        D3DMATRIX m = Translation(0.0f, 0.0f, 0.0f);
        m.m[c.row][c.column] = c.value;
        EXPECT_EQ(KindOf(m), c.kind) << c.name;
    }
}

}  // namespace
