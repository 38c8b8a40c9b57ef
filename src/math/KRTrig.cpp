/*
 * KRTrig.cpp - sine, cosine and tangent in double precision (internal).
 *
 * The angle is reduced to r = hi + lo in [-pi/4, pi/4] and a quadrant
 * (KRTrigReduce.h); on that interval sin r = r + r^3 S(r^2) and cos r =
 * 1 - r^2/2 + r^4 C(r^2), with S and C near-minimax polynomials (Chebyshev
 * fits, degree 5, errors below 2^-55 of the result) evaluated by Estrin's
 * scheme; tan r = r + r^3 N(r^2) / D(r^2), a Pade approximant, and in odd
 * quadrants -1 / tan r with the quotient's rounding error recovered. The
 * leading terms are kept apart from the small ones until the last
 * addition, so each result stays within about one unit in the last place.
 *
 * Depends on KRTrigReduce.h and KRExactOps.h. Holds no state.
 */
#include "math/KRElementary.h"
#include "math/KRExactOps.h"
#include "math/KRTrigReduce.h"

namespace kr::math {

namespace {

// (sin(sqrt z) - sqrt z) / z^1.5 on z in [0, (pi/4 + 0.002)^2].
constexpr double SIN_POLY[6] = {
    -0x1.5555555555555p-3, 0x1.1111111110b8fp-7,  -0x1.a01a019e7b546p-13,
    0x1.71de378bc1165p-19, -0x1.ae5fffcce1cdcp-26, 0x1.5e0712cd0fc76p-33,
};
// (cos(sqrt z) - 1 + z/2) / z^2 on the same interval.
constexpr double COS_POLY[6] = {
    0x1.5555555555555p-5,   -0x1.6c16c16c16955p-10, 0x1.a01a019f4a83dp-16,
    -0x1.27e4fa1274437p-22, 0x1.1eeb634cf7698p-29,  -0x1.90799b41a45ccp-37,
};

inline double Poly6(const double (&c)[6], double z) {
    const double z2 = z * z;
    const double z4 = z2 * z2;
    return (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z) + z4 * (c[4] + c[5] * z);
}

// A value as its leading part and a small correction.
struct Pair {
    double hi, lo;
};

// sin(hi + lo) for |hi| <= pi/4 + a little: hi plus the small terms.
inline Pair SinPair(double hi, double lo) {
    const double z = hi * hi;
    const double small = hi * z * Poly6(SIN_POLY, z) + lo * (1.0 - 0.5 * z);
    return {hi, small};
}

// cos(hi + lo): 1 - z/2 with z = hi^2 carried exactly, then the rest.
inline Pair CosPair(double hi, double lo) {
    double z, zLo;
    TwoProduct(hi, hi, z, zLo);
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    // (1 - w) - half is what the subtraction lost; exact, as w > 0.5.
    const double small = ((1.0 - w) - half) +
                         (z * z * Poly6(COS_POLY, z) - 0.5 * zLo - hi * lo);
    return {w, small};
}

// (tan(sqrt z) - sqrt z) / z^1.5 as N(z) / D(z): the Pade approximant of
// degrees 3 and 4, error below 2^-58 on [0, (pi/4 + 0.002)^2].
constexpr double TAN_NUM[4] = {0x1.5555555555555p-2, -0x1.8181818181818p-6,
                               0x1.87a00187a0018p-12, -0x1.56c16d6d82d98p-20};
constexpr double TAN_DEN[5] = {0x1.0000000000000p+0, -0x1.e1e1e1e1e1e1ep-2,
                               0x1.c1c1c1c1c1c1cp-6, -0x1.a5c001a5c001ap-12,
                               0x1.5e8ba44745d2dp-20};

// tan(hi + lo) = hi + hi z N(z) / D(z), the derivative 1 + tan^2 taking lo.
inline Pair TanPair(double hi, double lo) {
    const double z = hi * hi, z2 = z * z;
    const double n = (TAN_NUM[0] + TAN_NUM[1] * z) + z2 * (TAN_NUM[2] + TAN_NUM[3] * z);
    const double d = (TAN_DEN[0] + TAN_DEN[1] * z) + z2 * (TAN_DEN[2] + TAN_DEN[3] * z) +
                     z2 * z2 * TAN_DEN[4];
    return {hi, hi * z * (n / d) + lo * (1.0 + z)};
}

// -1 / (t.hi + t.lo), the quotient corrected by its residual, which
// TwoProduct gives exactly: -1 - q t = t (Q - q) for the true Q = -1 / t.
inline double NegativeReciprocal(Pair t) {
    const double q = -1.0 / (t.hi + t.lo);
    double p, pLo;
    TwoProduct(q, t.hi, p, pLo);
    const double residual = ((-1.0 - p) - pLo) - q * t.lo;
    return q - residual * q;
}

constexpr double TINY = 0x1p-27;  // below it sin x rounds to x, cos x to 1

}  // namespace

double Sin(double x) {
    if (Abs(x) < TINY) return x;     // also keeps the sign of zero
    if (!(Abs(x) <= MAX_FINITE)) return x - x;
    const Reduced r = ReduceHalfPi(x);
    const Pair v = (r.quadrant & 1) ? CosPair(r.hi, r.lo) : SinPair(r.hi, r.lo);
    const double s = v.hi + v.lo;
    return (r.quadrant & 2) ? -s : s;
}

double Cos(double x) {
    if (Abs(x) < TINY) return 1.0;
    if (!(Abs(x) <= MAX_FINITE)) return x - x;
    const Reduced r = ReduceHalfPi(x);
    const Pair v = (r.quadrant & 1) ? SinPair(r.hi, r.lo) : CosPair(r.hi, r.lo);
    const double c = v.hi + v.lo;
    // Quadrants 1 and 2 are negative.
    return ((r.quadrant + 1) & 2) ? -c : c;
}

double Tan(double x) {
    if (Abs(x) < TINY) return x;
    if (!(Abs(x) <= MAX_FINITE)) return x - x;
    const Reduced r = ReduceHalfPi(x);
    const Pair t = TanPair(r.hi, r.lo);
    // Odd quadrants: tan(r + pi/2) = -1 / tan r.
    if (r.quadrant & 1) return NegativeReciprocal(t);
    return t.hi + t.lo;
}

}  // namespace kr::math
