// The D3DX matrix builders: the exact values the library's camera and
// projection rely on, and what the matrices do to points (row vectors).
#include <gtest/gtest.h>
#include <math.h>

#include "platform/d3dx9.h"

namespace {

struct Clip {
    double x, y, z, w;
};

// p x M for the row vector (x, y, z, 1).
Clip Transform(const D3DXMATRIX& m, double x, double y, double z) {
    Clip c;
    c.x = x * m._11 + y * m._21 + z * m._31 + m._41;
    c.y = x * m._12 + y * m._22 + z * m._32 + m._42;
    c.z = x * m._13 + y * m._23 + z * m._33 + m._43;
    c.w = x * m._14 + y * m._24 + z * m._34 + m._44;
    return c;
}

void ExpectMatrix(const D3DXMATRIX& m, const float (&expected)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected[r][c])
                << "row " << r << ", column " << c;
}

TEST(D3DXMatrix, PerspectiveOfTheLibrarysCamera) {
    // The library's projection: 90 degrees, 800 x 600, near 1, far 1000.
    D3DXMATRIX m;
    ASSERT_EQ(
        D3DXMatrixPerspectiveFovRH(&m, 1.5707964f, 1.3333334f, 1.0f, 1000.0f),
        &m);
    EXPECT_EQ(m._11, 0.75f);
    EXPECT_EQ(m._22, 1.0f);
    EXPECT_EQ(m._34, -1.0f);
    EXPECT_EQ(m._44, 0.0f);
    EXPECT_FLOAT_EQ(m._33, -1000.0f / 999.0f);
    EXPECT_FLOAT_EQ(m._43, -1000.0f / 999.0f);
    for (auto [r, c] : {std::pair{0, 1},
                        {0, 2},
                        {0, 3},
                        {1, 0},
                        {1, 2},
                        {1, 3},
                        {2, 0},
                        {2, 1},
                        {3, 0},
                        {3, 1}})
        EXPECT_EQ(m.m[r][c], 0.0f) << r << ", " << c;
}

TEST(D3DXMatrix, PerspectiveMapsTheFrustumToTheClipVolume) {
    // The camera looks down -z: the near plane goes to depth 0, the far
    // plane to 1, and the frustum's edges to -1 and +1.
    const float fov = 1.0f, aspect = 2.0f, zn = 2.0f, zf = 50.0f;
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovRH(&m, fov, aspect, zn, zf);
    double halfHeight = tan(fov / 2.0);
    struct Case {
        double x, y, distance;  // view space point (x, y, -distance)
        double xNdc, yNdc;
    } cases[] = {
        {0, 0, zn, 0, 0},
        {0, 0, zf, 0, 0},
        {aspect * halfHeight * 10, 0, 10, 1, 0},
        {0, -halfHeight * 10, 10, 0, -1},
    };
    for (const Case& c : cases) {
        Clip p = Transform(m, c.x, c.y, -c.distance);
        double depth = zf / (zf - zn) * (1.0 - zn / c.distance);
        EXPECT_NEAR(p.w, c.distance, 1e-5);
        EXPECT_NEAR(p.x / p.w, c.xNdc, 1e-6);
        EXPECT_NEAR(p.y / p.w, c.yNdc, 1e-6);
        EXPECT_NEAR(p.z / p.w, depth, 1e-6);
    }
}

TEST(D3DXMatrix, LookAtDownTheZAxisIsATranslation) {
    const D3DXVECTOR3 up = {0, 1, 0};
    struct Case {
        D3DXVECTOR3 eye, at;
        float tx, ty, tz;
    } cases[] = {
        {{0, 0, 60}, {0, 0, 0}, 0, 0, -60},
        {{3, -2, 60}, {3, -2, 0}, -3, 2, -60},
    };
    for (const Case& c : cases) {
        D3DXMATRIX m;
        ASSERT_EQ(D3DXMatrixLookAtRH(&m, &c.eye, &c.at, &up), &m);
        const float expected[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {c.tx, c.ty, c.tz, 1}};
        ExpectMatrix(m, expected);
    }
}

TEST(D3DXMatrix, LookAtFromAnObliqueEye) {
    const D3DXVECTOR3 eye = {1, 2, 3}, at = {4, 6, 3}, up = {0, 0, 1};
    D3DXMATRIX m;
    D3DXMatrixLookAtRH(&m, &eye, &at, &up);
    // The eye is the origin, the target straight ahead (-z) at distance 5,
    // and a point above the eye is up (+y).
    Clip origin = Transform(m, eye.x, eye.y, eye.z);
    Clip target = Transform(m, at.x, at.y, at.z);
    Clip above = Transform(m, eye.x, eye.y, eye.z + 1);
    const double kTol = 1e-5;
    EXPECT_NEAR(origin.x, 0, kTol);
    EXPECT_NEAR(origin.y, 0, kTol);
    EXPECT_NEAR(origin.z, 0, kTol);
    EXPECT_NEAR(target.x, 0, kTol);
    EXPECT_NEAR(target.y, 0, kTol);
    EXPECT_NEAR(target.z, -5, kTol);
    EXPECT_NEAR(above.x, 0, kTol);
    EXPECT_NEAR(above.y, 1, kTol);
    EXPECT_NEAR(above.z, 0, kTol);
    // Right-handed: looking along (0.6, 0.8, 0) with +z up, the unit step
    // (0.8, -0.6, 0) is to the right.
    Clip right = Transform(m, eye.x + 0.8, eye.y - 0.6, eye.z);
    EXPECT_NEAR(right.x, 1, kTol);
    EXPECT_EQ(m._14, 0.0f);
    EXPECT_EQ(m._24, 0.0f);
    EXPECT_EQ(m._34, 0.0f);
    EXPECT_EQ(m._44, 1.0f);
}

TEST(D3DXMatrix, LookAtWithTheEyeOnItsTargetStaysFinite) {
    const D3DXVECTOR3 eye = {1, 1, 1}, up = {0, 1, 0};
    D3DXMATRIX m;
    D3DXMatrixLookAtRH(&m, &eye, &eye, &up);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(isfinite(m.m[r][c]));
}

TEST(D3DXMatrix, TranslationIsInTheFourthRow) {
    D3DXMATRIX m;
    ASSERT_EQ(D3DXMatrixTranslation(&m, 1.5f, -2.0f, 3.25f), &m);
    const float expected[4][4] = {
        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1.5f, -2.0f, 3.25f, 1}};
    ExpectMatrix(m, expected);
    Clip p = Transform(m, 10, 20, 30);
    EXPECT_EQ(p.x, 11.5);
    EXPECT_EQ(p.y, 18.0);
    EXPECT_EQ(p.z, 33.25);
}

}  // namespace
