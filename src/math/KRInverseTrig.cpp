/*
 * KRInverseTrig.cpp - arc sine, arc cosine and arc tangent in double
 * precision (internal).
 *
 * Arc sine: asin s = s + s^3 A(s^2) for |s| < 1/2; from 1/2 to 7/8 the
 * piecewise fit of KRAsinTable.h; above that asin x = pi/2 - 2 asin(sqrt(
 * (1 - x) / 2)), the root carried as a 21-bit head and its correction, with
 * a shorter polynomial as the root is below 1/4. Arc cosine uses the same
 * pieces: pi/2 - asin x below 7/8, pi minus or plus the half-angle form
 * above. Arc tangent reduces |x| to t in [-7/16, 7/16] around 0, 1/2, 1,
 * 3/2 or infinity (atan x = atan c + atan((x - c) / (1 + c x))) and sums
 * atan c, as a pair, with t + t^3 T(t^2). A and T are near-minimax
 * polynomials (Chebyshev fits; errors below 2^-56 of the result). Leading
 * terms are kept apart from the small ones until the last addition, so each
 * result stays within about one unit in the last place.
 *
 * Depends on KRExactOps.h, KRAsinTable.h and the square root of the processor (sqrtsd on
 * x86, exact). Holds no state.
 */
#include "math/KRElementary.h"
#include "math/KRAsinTable.h"
#include "math/KRExactOps.h"

namespace kr::math {

namespace {

// (asin(sqrt z) - sqrt z) / z^1.5 on z in [0, 0.2501].
constexpr double ASIN_POLY[13] = {
    0x1.5555555555556p-3,  0x1.3333333332ec4p-4,  0x1.6db6db6e3292ep-5,
    0x1.f1c71c1d4aa0dp-6,  0x1.6e8bb1d89492bp-6,  0x1.1c4d343fa57f6p-6,
    0x1.c9cf3759fd8ffp-7,  0x1.78246f32d075cp-7,  0x1.524ea8b3aad31p-7,
    0x1.653a8f8cfd43cp-8,  0x1.1d661531b222ep-6,  -0x1.e7a24f548c99fp-7,
    0x1.d78189767524ep-6,
};
// The same on z in [0, 1/16 + 0.0001], for the roots of the half-angle form.
constexpr double ASIN_ROOT_POLY[9] = {
    0x1.5555555555555p-3, 0x1.3333333333251p-4, 0x1.6db6db6de5e0fp-5,
    0x1.f1c71c35ba21ap-6, 0x1.6e8bb6140aa3bp-6, 0x1.1c4b57966ccdep-6,
    0x1.ca50f65fed51ap-7, 0x1.6f78306847bcdp-7, 0x1.99c42dc15e11ep-7,
};
// (atan(sqrt z) - sqrt z) / z^1.5 on z in [0, (7/16)^2 + 0.0001].
constexpr double ATAN_POLY[12] = {
    -0x1.5555555555555p-2, 0x1.99999999998c4p-3,  -0x1.2492492485407p-3,
    0x1.c71c71bd20cc3p-4,  -0x1.745d154aa5dd5p-4, 0x1.3b13759de2a09p-4,
    -0x1.110c99dbbad4ep-4, 0x1.e1704145a3c3ap-5,  -0x1.ab5815ea5ee1cp-5,
    0x1.6ffae4bec2e6ep-5,  -0x1.0f537f4854dfdp-5, 0x1.e3d9f0dadea5cp-7,
};

constexpr double HALF_PI_HI = 0x1.921fb54442d18p+0, HALF_PI_LO = 0x1.1a62633145c07p-54;
constexpr double PI_HI = 0x1.921fb54442d18p+1, PI_LO = 0x1.1a62633145c07p-53;

// atan(0), atan(1/2), atan(1), atan(3/2), atan(infinity) as pairs.
constexpr double ATAN_HI[5] = {0.0, 0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1,
                               0x1.f730bd281f69bp-1, 0x1.921fb54442d18p+0};
constexpr double ATAN_LO[5] = {0.0, 0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55,
                               0x1.007887af0cbbdp-56, 0x1.1a62633145c07p-54};

// Estrin's scheme: the powers of z are formed in parallel with the pairs.
inline double Poly13(const double (&c)[13], double z) {
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double a = (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z);
    const double b = (c[4] + c[5] * z) + z2 * (c[6] + c[7] * z);
    const double d = (c[8] + c[9] * z) + z2 * (c[10] + c[11] * z);
    return (a + z4 * b) + z8 * (d + z4 * c[12]);
}

inline double Poly12(const double (&c)[12], double z) {
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double a = (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z);
    const double b = (c[4] + c[5] * z) + z2 * (c[6] + c[7] * z);
    const double d = (c[8] + c[9] * z) + z2 * (c[10] + c[11] * z);
    return (a + z4 * b) + z8 * d;
}

inline double Poly9(const double (&c)[9], double z) {
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double a = (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z);
    const double b = (c[4] + c[5] * z) + z2 * (c[6] + c[7] * z);
    return (a + z4 * b) + z8 * c[8];
}

// The eight coefficients of a table row, in t.
inline double Poly8(const double *c, double t) {
    const double t2 = t * t, t4 = t2 * t2;
    const double a = (c[0] + c[1] * t) + t2 * (c[2] + c[3] * t);
    const double b = (c[4] + c[5] * t) + t2 * (c[6] + c[7] * t);
    return a + t4 * b;
}

// asin a for 1/2 <= a < 7/8 from the table, as the row's head and the rest.
struct Head {
    double hi, lo;
};

inline Head AsinFromTable(double a) {
    // Adding 1.5 * 2^52 rounds a * 256 (exact) to the nearest integer k,
    // which then stands in the low bits: no conversion to wait for.
    constexpr double ROUND = 0x1.8p52;
    const double m = a * ASIN_TABLE_SCALE + ROUND;
    const double *row = ASIN_TABLE[(int)(uint32_t)Bits(m) - ASIN_TABLE_FIRST];
    const double t = a - (m - ROUND) * (1.0 / ASIN_TABLE_SCALE);  // exact
    return {row[0], row[1] + t * Poly8(row + 2, t)};
}

inline double SquareRoot(double z) { return __builtin_sqrt(z); }

// For z = (1 - |x|) / 2 in [0, 1/16]: asin(sqrt z) as head + tail, the
// head with 21 significant bits (its square is exact).
struct HalfAngle {
    double head, tail;
};

inline HalfAngle AsinOfRoot(double z) {
    if (z == 0.0) return {0.0, 0.0};  // |x| = 1; the correction would be 0/0
    const double s = SquareRoot(z);
    const double head = FromBits(Bits(s) & 0xFFFFFFFF00000000ull);
    // s - head, from z - head^2 = (s - head)(s + head).
    const double correction = (z - head * head) / (s + head);
    return {head, correction + s * z * Poly9(ASIN_ROOT_POLY, z)};
}

// c - 2 (a.head + a.tail), with the pair c = cHi + cLo.
inline double MinusTwice(double cHi, double cLo, HalfAngle a) {
    double hi, lo;
    FastTwoSum(cHi, -2.0 * a.head, hi, lo);
    return hi + ((lo + cLo) - 2.0 * a.tail);
}

// NaN for arguments outside [-1, 1], as 0/0 gives it.
inline double Domain(double x) { return (x - x) / (x - x); }

}  // namespace

double ASin(double x) {
    const double ax = Abs(x);
    if (ax < 0.5) {
        if (ax < 0x1p-27) return x;  // asin x rounds to x
        const double z = x * x;
        return x + x * z * Poly13(ASIN_POLY, z);
    }
    if (ax < ASIN_TABLE_END) {
        const Head a = AsinFromTable(ax);
        return CopySign(a.hi + a.lo, x);
    }
    if (!(ax <= 1.0)) return (ax != ax) ? x + x : Domain(x);
    const double r = MinusTwice(HALF_PI_HI, HALF_PI_LO, AsinOfRoot((1.0 - ax) * 0.5));
    return CopySign(r, x);
}

double ACos(double x) {
    const double ax = Abs(x);
    double hi, lo;
    if (ax < 0.5) {
        // pi/2 - asin x.
        const double z = x * x;
        FastTwoSum(HALF_PI_HI, -x, hi, lo);
        return hi + ((lo + HALF_PI_LO) - x * z * Poly13(ASIN_POLY, z));
    }
    if (ax < ASIN_TABLE_END) {
        // pi/2 - asin x again, asin |x| from the table, signed.
        const Head a = AsinFromTable(ax);
        FastTwoSum(HALF_PI_HI, -CopySign(a.hi, x), hi, lo);  // a.hi > 0
        return hi + ((lo + HALF_PI_LO) - CopySign(1.0, x) * a.lo);
    }
    if (!(ax <= 1.0)) return (ax != ax) ? x + x : Domain(x);
    const HalfAngle a = AsinOfRoot((1.0 - ax) * 0.5);
    if (x > 0.0) return 2.0 * a.head + 2.0 * a.tail;
    return MinusTwice(PI_HI, PI_LO, a);
}

double ATan(double x) {
    const double ax = Abs(x);
    if (ax != ax) return x + x;
    if (ax < 0x1p-27) return x;           // atan x rounds to x
    if (ax >= 0x1p60) return CopySign(HALF_PI_HI + HALF_PI_LO, x);
    int k;
    double t;
    if (ax < 0.4375) {
        k = 0;
        t = ax;
    } else if (ax < 0.6875) {
        k = 1;
        t = (2.0 * ax - 1.0) / (2.0 + ax);
    } else if (ax < 1.1875) {
        k = 2;
        t = (ax - 1.0) / (ax + 1.0);
    } else if (ax < 2.4375) {
        k = 3;
        t = (ax - 1.5) / (1.0 + 1.5 * ax);
    } else {
        k = 4;
        t = -1.0 / ax;
    }
    const double z = t * t;
    const double r = ATAN_HI[k] + (t + (t * z * Poly12(ATAN_POLY, z) + ATAN_LO[k]));
    return CopySign(r, x);
}

}  // namespace kr::math
