// 3x3 matrices: builders, products, inverse and determinant to the bit, the
// convention (columns on the right, translation in column 2), in-place
// results, and Gram-Schmidt orthogonalisation.
#include <gtest/gtest.h>

#include <cmath>

#include "KRMtx33.h"
#include "float_bits.h"

using kr::test::Filled;
using kr::test::FromBits;
using kr::test::Rows;
using kr::test::Untouched;

namespace {

// Matrices with elements k / 7: their products need more than 24 bits, so
// each rounding shows.
KRMtx33 Sevenths(const int (&k)[3][3]) {
    KRMtx33 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = (float)k[r][c] / 7.0f;
    return m;
}

KRMtx33 Transposed(const KRMtx33 &m) {
    KRMtx33 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m.m[c][r];
    return t;
}

// A general affine transform: rotation, shear, non-uniform scale, move.
KRMtx33 General() {
    KRMtx33 r, s, m;
    KRMtx33Rot(&r, 0.5f);
    KRMtx33Scale(&s, 2.0f, 0.75f);
    KRMtx33Concat(&m, &r, &s);
    m.m[0][1] += 0.375f;  // shear
    KRMtx33TransApply(&m, &m, 3.0f, -2.0f);
    return m;
}

void ExpectNear(const KRMtx33 &actual, const KRMtx33 &expected, float tolerance) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance)
                << "element [" << r << "][" << c << "]";
}

const KRMtx33 IDENTITY = Rows(1, 0, 0, 0, 1, 0, 0, 0, 1);

}  // namespace

TEST(Mtx33, BuildersWriteEveryElement) {
    KRMtx33 m = Filled(Untouched());
    KRMtx33Identity(&m);
    EXPECT_MTX(m, IDENTITY);
    m = Filled(Untouched());
    KRMtx33Trans(&m, 3, -4);
    EXPECT_MTX(m, Rows(1, 0, 3, 0, 1, -4, 0, 0, 1));
    m = Filled(Untouched());
    KRMtx33Scale(&m, 2, -0.5f);
    EXPECT_MTX(m, Rows(2, 0, 0, 0, -0.5f, 0, 0, 0, 1));

    // cos(pi/2) in float is not 0; the rotation turns x toward y.
    const float c = FromBits(0xB33BBD2E);  // -4.371139e-08
    m = Filled(Untouched());
    KRMtx33Rot(&m, (float)M_PI_2);
    EXPECT_MTX(m, Rows(c, -1, 0, 1, c, 0, 0, 0, 1));
}

TEST(Mtx33, RotDegHoldsTheRadiansAsAFloat) {
    // degrees * 0.017453292f rounded once; the double pi / 180 would give
    // 0x3EF1463A for 27 and 0x3F63DEC5 for 51.
    struct Case {
        float degrees;
        uint32_t radians;
    } cases[] = {{90, 0x3FC90FDB}, {-45, 0xBF490FDB}, {27, 0x3EF14639}, {51, 0x3F63DEC4}};
    for (const Case &c : cases) {
        KRMtx33 deg, rad;
        KRMtx33RotDeg(&deg, c.degrees);
        KRMtx33Rot(&rad, FromBits(c.radians));
        EXPECT_MTX(deg, rad) << c.degrees << " degrees";
    }
    KRMtx33 m;
    KRMtx33RotDeg(&m, 90);
    const KRVec2 x = {1, 0};
    KRVec2 r;
    KRMtx33MultVec(&r, &m, &x);
    EXPECT_NEAR(r.x, 0.0f, 1e-7f);
    EXPECT_EQ(r.y, 1.0f);
}

TEST(Mtx33, ConcatAppliesTheRightOperandFirst) {
    // The worked example of the header: rotate by 90 degrees, then move.
    KRMtx33 t, rot, m;
    KRMtx33Trans(&t, 3, 4);
    KRMtx33RotDeg(&rot, 90);
    KRMtx33Concat(&m, &t, &rot);
    const KRVec2 x = {1, 0};
    KRVec2 r;
    KRMtx33MultVec(&r, &m, &x);
    EXPECT_VEC(r, (KRVec2{3, 5}));

    // The other order moves first and then turns the moved point.
    KRMtx33Concat(&m, &rot, &t);
    KRMtx33MultVec(&r, &m, &x);
    EXPECT_NEAR(r.x, -4.0f, 1e-6f);
    EXPECT_NEAR(r.y, 4.0f, 1e-6f);
}

TEST(Mtx33, ConcatRoundsEachElementOnce) {
    // Full matrices (the bottom rows take part too): rounding any one of
    // the three products, or the partial sum, changes some element.
    const KRMtx33 a = Sevenths({{8, 15, 9}, {8, 12, 17}, {-8, -9, 12}});
    const KRMtx33 b = Sevenths({{10, 20, 19}, {-9, -14, 8}, {-1, -11, -15}});
    KRMtx33 m;
    KRMtx33Concat(&m, &a, &b);
    const KRMtx33 expected =
        Rows(FromBits(0xBFA72F03), FromBits(0xC0429CBA), FromBits(0x4032F054),
             FromBits(0xBF6B1A1E), FromBits(0xC07EB1A1), FromBits(0xBE124916),
             FromBits(0xBE65E0B3), FromBits(0xC058D0FC), FromBits(0xC103EB1A));
    EXPECT_MTX(m, expected);
}

TEST(Mtx33, ConcatMayWriteOverEitherInput) {
    const KRMtx33 a = General();
    KRMtx33 b;
    KRMtx33Rot(&b, -1.25f);
    b.m[0][2] = 7;
    KRMtx33 ab, aa;
    KRMtx33Concat(&ab, &a, &b);
    KRMtx33Concat(&aa, &a, &a);

    KRMtx33 first = a;
    KRMtx33Concat(&first, &first, &b);
    EXPECT_MTX(first, ab);
    KRMtx33 second = b;
    KRMtx33Concat(&second, &a, &second);
    EXPECT_MTX(second, ab);
    KRMtx33 square = a;
    KRMtx33Concat(&square, &square, &square);
    EXPECT_MTX(square, aa);
}

TEST(Mtx33, DeterminantIsOneExpressionRoundedOnce) {
    KRMtx33 m;
    KRMtx33Scale(&m, 2, 3);
    EXPECT_BITS(KRMtx33Determinant(&m), 6.0f);
    for (float angle : {0.3f, 1.0f, 2.5f, -4.0f}) {
        KRMtx33Rot(&m, angle);
        EXPECT_NEAR(KRMtx33Determinant(&m), 1.0f, 2e-7f) << angle;
    }
    // The inverse rounds its cofactors to float before it forms the
    // determinant; the determinant itself does not, and the two differ.
    // The case is such that rounding any one more minor, product or partial
    // sum in the determinant, or one less cofactor or one more partial sum
    // in the inverse, changes the result.
    m = Sevenths({{14, -1, 20}, {-17, 13, 1}, {-12, 0, -18}});
    EXPECT_BITS(KRMtx33Determinant(&m), FromBits(0x3EF1D1CA));
    KRMtx33 inverse;
    EXPECT_BITS(KRMtx33Inverse(&inverse, &m), FromBits(0x3EF1D1D4));
}

TEST(Mtx33, InverseDividesTheAdjugateByTheDeterminant) {
    struct Case {
        const char *name;
        KRMtx33 m;
        float det;
        KRMtx33 inverse;
    } cases[] = {
        {"identity", IDENTITY, 1, IDENTITY},
        {"scale 2 4", Rows(2, 0, 0, 0, 4, 0, 0, 0, 1), 8,
         Rows(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1)},
        // 18.5 / 434.75 rounded; 18.5 * (1 / 434.75) would be 0x3D2E4C42.
        {"division", Rows(23.5f, 0, 0, 0, 18.5f, 0, 0, 0, 1), 434.75f,
         Rows(FromBits(0x3D2E4C41), 0, 0, 0, FromBits(0x3D5D67C9), 0, 0, 0, 1)},
        // The determinant is the float 0.00001 itself, and its square is
        // just above the float square of 0.00001.
        {"at the threshold", Rows(0.00001f, 0, 0, 0, 1, 0, 0, 0, 1), 0.00001f,
         Rows(1.0f / 0.00001f, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"det 0.00002", Rows(0.002f, 0, 0, 0, 0.01f, 0, 0, 0, 1),
         FromBits(0x37A7C5AD), Rows(FromBits(0x43F9FFFF), 0, 0, 0, 100, 0, 0, 0, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KRMtx33 r = Filled(Untouched());
        EXPECT_BITS(KRMtx33Inverse(&r, &c.m), c.det);
        EXPECT_MTX(r, c.inverse);
        // In place gives the same bits: every cofactor is read first.
        KRMtx33 same = c.m;
        EXPECT_BITS(KRMtx33Inverse(&same, &same), c.det);
        EXPECT_MTX(same, c.inverse);
    }

    // A general transform times its inverse is the identity.
    const KRMtx33 m = General();
    KRMtx33 inverse, product;
    ASSERT_NE(KRMtx33Inverse(&inverse, &m), 0.0f);
    KRMtx33Concat(&product, &inverse, &m);
    ExpectNear(product, IDENTITY, 1e-6f);
    KRMtx33Concat(&product, &m, &inverse);
    ExpectNear(product, IDENTITY, 1e-6f);
}

TEST(Mtx33, InverseRefusesSingularMatricesAndPassesNaN) {
    const KRMtx33 singular[] = {
        Rows(0.003f, 0, 0, 0, 0.003f, 0, 0, 0, 1),  // det 0.000009
        // The float just below 0.00001: its square is below the threshold.
        Rows(FromBits(0x3727C5AB), 0, 0, 0, 1, 0, 0, 0, 1),
        Rows(1, 2, 3, 2, 4, 6, 0, 0, 1),  // parallel rows
        Filled(0),
    };
    for (const KRMtx33 &m : singular) {
        KRMtx33 r = Filled(Untouched());
        EXPECT_BITS(KRMtx33Inverse(&r, &m), 0.0f);
        EXPECT_MTX(r, Filled(Untouched()));
    }
    // A NaN determinant fails the comparison and the inverse goes ahead.
    KRMtx33 m = IDENTITY;
    m.m[1][1] = NAN;
    KRMtx33 r = Filled(Untouched());
    EXPECT_NAN(KRMtx33Inverse(&r, &m));
    EXPECT_NAN(r.m[0][0]);
    EXPECT_NE(kr::test::Bits(r.m[0][0]), kr::test::Bits(Untouched()));
}

TEST(Mtx33, InvTransposeTransposesEvenWhenTheInverseFails) {
    const KRMtx33 m = General();
    KRMtx33 inverse, r;
    KRMtx33Inverse(&inverse, &m);
    KRMtx33InvTranspose(&r, &m);
    EXPECT_MTX(r, Transposed(inverse));

    // Singular: what the result held, transposed.
    const KRMtx33 singular = Rows(1, 2, 3, 2, 4, 6, 0, 0, 1);
    const KRMtx33 before = Rows(1, 2, 3, 4, 5, 6, 7, 8, 9);
    r = before;
    KRMtx33InvTranspose(&r, &singular);
    EXPECT_MTX(r, Transposed(before));
    // Singular and in place: the transpose of the matrix itself.
    r = singular;
    KRMtx33InvTranspose(&r, &r);
    EXPECT_MTX(r, Transposed(singular));
}

TEST(Mtx33, TransposeInPlaceAndNot) {
    const KRMtx33 m = Rows(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const KRMtx33 expected = Rows(1, 4, 7, 2, 5, 8, 3, 6, 9);
    KRMtx33 r = Filled(Untouched());
    KRMtx33Transpose(&r, &m);
    EXPECT_MTX(r, expected);
    r = m;
    KRMtx33Transpose(&r, &r);
    EXPECT_MTX(r, expected);
}

TEST(Mtx33, RowsAndColumns) {
    const KRMtx33 m = Rows(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const KRVec2 v = {-1, -2};
    struct Case {
        int index;
        KRMtx33 setCol, setRow;
        KRVec2 col, row;
    } cases[] = {
        {0, Rows(-1, 2, 3, -2, 5, 6, 0, 8, 9), Rows(-1, -2, 0, 4, 5, 6, 7, 8, 9), {1, 4}, {1, 2}},
        {1, Rows(1, -1, 3, 4, -2, 6, 7, 0, 9), Rows(1, 2, 3, -1, -2, 0, 7, 8, 9), {2, 5}, {4, 5}},
        // Index 2 is the homogeneous one: its third element becomes 1.
        {2, Rows(1, 2, -1, 4, 5, -2, 7, 8, 1), Rows(1, 2, 3, 4, 5, 6, -1, -2, 1), {3, 6}, {7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        KRMtx33 r = m;
        KRMtx33SetCol(&r, c.index, &v);
        EXPECT_MTX(r, c.setCol);
        r = m;
        KRMtx33SetRow(&r, c.index, &v);
        EXPECT_MTX(r, c.setRow);
        KRVec2 got;
        KRMtx33GetCol(&got, c.index, &m);
        EXPECT_VEC(got, c.col);
        KRMtx33GetRow(&got, c.index, &m);
        EXPECT_VEC(got, c.row);
    }
}

TEST(Mtx33, TransApplyAndScaleApplyMatchTheirProducts) {
    const KRMtx33 affine = General();
    KRMtx33 t, s, viaConcat, r;
    KRMtx33Trans(&t, 1.25f, -3.5f);
    KRMtx33Scale(&s, 2.5f, -0.75f);

    KRMtx33Concat(&viaConcat, &t, &affine);
    KRMtx33TransApply(&r, &affine, 1.25f, -3.5f);
    EXPECT_MTX(r, viaConcat);
    KRMtx33Concat(&viaConcat, &s, &affine);
    KRMtx33ScaleApply(&r, &affine, 2.5f, -0.75f);
    EXPECT_MTX(r, viaConcat);

    // With another bottom row TransApply still only adds to column 2, while
    // ScaleApply stays the product.
    const KRMtx33 odd = Rows(1, 2, 3, 4, 5, 6, 0.5f, 0.25f, 2);
    KRMtx33TransApply(&r, &odd, 10, 20);
    EXPECT_MTX(r, Rows(1, 2, 13, 4, 5, 26, 0.5f, 0.25f, 2));
    KRMtx33Concat(&viaConcat, &s, &odd);
    KRMtx33ScaleApply(&r, &odd, 2.5f, -0.75f);
    EXPECT_MTX(r, viaConcat);

    // The scale applies after the translation, so it scales it too.
    KRMtx33Trans(&r, 1, 1);
    KRMtx33ScaleApply(&r, &r, 2, 3);
    EXPECT_MTX(r, Rows(2, 0, 2, 0, 3, 3, 0, 0, 1));
    r = affine;
    KRMtx33TransApply(&r, &r, 1.25f, -3.5f);
    KRMtx33Concat(&viaConcat, &t, &affine);
    EXPECT_MTX(r, viaConcat);
}

TEST(Mtx33, MultVecUsesTheTranslationAndNotTheBottomRow) {
    KRMtx33 m;
    KRMtx33Trans(&m, 3, 4);
    m.m[2][0] = 5;  // never read: no division by a homogeneous coordinate
    m.m[2][2] = 0;
    const KRVec2 v = {1, 1};
    KRVec2 r;
    KRMtx33MultVec(&r, &m, &v);
    EXPECT_VEC(r, (KRVec2{4, 5}));
    KRMtx33MultVecSR(&r, &m, &v);
    EXPECT_VEC(r, (KRVec2{1, 1}));

    // Three terms rounded once: rounding either product or the partial sum
    // first changes both components.
    m = Sevenths({{-1, -15, 11}, {16, 13, -17}, {0, 0, 7}});
    const KRVec2 w = {-7.0f / 3.0f, 7.0f / 3.0f};
    KRMtx33MultVec(&r, &m, &w);
    EXPECT_VEC(r, (KRVec2{FromBits(0xC0461860), FromBits(0xC05B6DB8)}));

    // The result may be the input vector.
    KRVec2 same = w;
    KRMtx33MultVec(&same, &m, &same);
    EXPECT_VEC(same, r);
    KRVec2 sr;
    KRMtx33MultVecSR(&sr, &m, &w);
    same = w;
    KRMtx33MultVecSR(&same, &m, &same);
    EXPECT_VEC(same, sr);
}

TEST(Mtx33, ArraysTransformExactlyCountVectors) {
    typedef void (*One)(KRVec2 *, const KRMtx33 *, const KRVec2 *);
    typedef void (*Many)(KRVec2 *, const KRMtx33 *, const KRVec2 *, int);
    struct Case {
        const char *name;
        One one;
        Many many;
    } cases[] = {
        {"MultVecArray", KRMtx33MultVec, KRMtx33MultVecArray},
        {"MultVecArraySR", KRMtx33MultVecSR, KRMtx33MultVecArraySR},
    };
    const KRMtx33 m = General();
    const KRVec2 in[7] = {{1, 2}, {-3, 0.5f}, {0.1f, 0.2f}, {1e6f, -1e-6f},
                          {0, 0}, {8, 9}, {10, 11}};
    const KRVec2 untouched = {Untouched(), Untouched()};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KRVec2 out[7];
        for (KRVec2 &o : out) o = untouched;
        c.many(out, &m, in, 5);
        for (int i = 0; i < 7; ++i) {
            KRVec2 expected = untouched;
            if (i < 5) c.one(&expected, &m, &in[i]);
            EXPECT_VEC(out[i], expected) << "vector " << i;
        }
        // In place, over the same array.
        KRVec2 inPlace[7];
        for (int i = 0; i < 7; ++i) inPlace[i] = in[i];
        c.many(inPlace, &m, inPlace, 5);
        for (int i = 0; i < 5; ++i) EXPECT_VEC(inPlace[i], out[i]) << "vector " << i;
        EXPECT_VEC(inPlace[5], in[5]);
        // No count, nothing written.
        for (int count : {0, -3}) {
            KRVec2 none[1] = {untouched};
            c.many(none, &m, in, count);
            EXPECT_VEC(none[0], untouched) << "count " << count;
        }
    }
}

TEST(Mtx33, OrthogonalizeMakesTheBlockOrthonormal) {
    // Exact cases: an axis-aligned scale keeps its mirror, the translation
    // stays and the bottom row becomes (0, 0, 1).
    KRMtx33 r = Filled(Untouched());
    const KRMtx33 mirrored = Rows(3, 0, 5, 0, -2, 6, 7, 8, 9);
    EXPECT_EQ(KRMtx33Orthogonalize(&r, &mirrored), 1);
    EXPECT_MTX(r, Rows(1, 0, 5, 0, -1, 6, 0, 0, 1));

    // A sheared, scaled rotation, both orientations.
    for (float flip : {1.0f, -1.0f}) {
        SCOPED_TRACE(flip);
        KRMtx33 m = General();
        m.m[0][1] *= flip;
        m.m[1][1] *= flip;
        r = Filled(Untouched());
        ASSERT_EQ(KRMtx33Orthogonalize(&r, &m), 1);
        const KRVec2 c0 = {r.m[0][0], r.m[1][0]}, c1 = {r.m[0][1], r.m[1][1]};
        EXPECT_NEAR(KRVec2Length(&c0), 1.0f, 2e-7f);
        EXPECT_NEAR(KRVec2Length(&c1), 1.0f, 2e-7f);
        EXPECT_NEAR(KRVec2DotProduct(&c0, &c1), 0.0f, 2e-7f);
        // Column 0 keeps its direction; the orientation is kept.
        const KRVec2 in0 = {m.m[0][0], m.m[1][0]};
        EXPECT_NEAR(KRVec2CrossProductMag(&in0, &c0), 0.0f, 1e-6f);
        EXPECT_GT(KRVec2DotProduct(&in0, &c0), 0.0f);
        EXPECT_EQ(KRMtx33Determinant(&r) > 0, KRMtx33Determinant(&m) > 0);
        EXPECT_BITS(r.m[0][2], m.m[0][2]);
        EXPECT_BITS(r.m[1][2], m.m[1][2]);
        EXPECT_MTX(Rows(0, 0, 1, 0, 0, 1, r.m[2][0], r.m[2][1], r.m[2][2]),
                   Rows(0, 0, 1, 0, 0, 1, 0, 0, 1));

        // In place gives the same bits.
        KRMtx33 same = m;
        EXPECT_EQ(KRMtx33Orthogonalize(&same, &same), 1);
        EXPECT_MTX(same, r);
    }

    // A rotation is already orthonormal.
    KRMtx33 rot;
    KRMtx33Rot(&rot, 0.7f);
    ASSERT_EQ(KRMtx33Orthogonalize(&r, &rot), 1);
    ExpectNear(r, rot, 1e-7f);
}

TEST(Mtx33, OrthogonalizeRefusesShortOrParallelColumns) {
    const struct Case {
        const char *name;
        KRMtx33 m;
    } cases[] = {
        {"short column 0", Rows(1e-6f, 1, 0, 0, 0, 0, 0, 0, 1)},
        {"short column 1", Rows(1, 0, 0, 0, 1e-6f, 0, 0, 0, 1)},
        {"zero block", Rows(0, 0, 4, 0, 0, 5, 0, 0, 1)},
        {"parallel", Rows(1, 2, 0, 2, 4, 0, 0, 0, 1)},
        {"opposite", Rows(1, -3, 0, 2, -6, 0, 0, 0, 1)},
        // Parallel up to rounding, at a scale where what rounding leaves of
        // column 1 is far longer than 0.00001.
        {"parallel after rounding", Rows(0.1f, 3000, 0, 0.3f, 9000, 0, 0, 0, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KRMtx33 r = Filled(Untouched());
        EXPECT_EQ(KRMtx33Orthogonalize(&r, &c.m), 0);
        EXPECT_MTX(r, Filled(Untouched()));
    }
}
