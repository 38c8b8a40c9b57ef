/*
 * KRTrigReduce.h - reduction of an angle to [-pi/4, pi/4] (internal): x =
 * k * pi/2 + r, with the quadrant k mod 4 and r as a pair hi + lo.
 *
 * Angles up to 2^20 * pi/2 take Cody and Waite's reduction with pi/2 in
 * three pieces (inline: it is the common case); larger ones Payne and
 * Hanek's, with the bits of 2/pi (KRTrigReduce.cpp). Either way r keeps
 * about 2^-100 of absolute accuracy, far more than the nearest approach of
 * a double to a multiple of pi/2 needs.
 *
 * Depends on KRExactOps.h. Finite x only; holds no state.
 */
#ifndef KR_TRIG_REDUCE_H
#define KR_TRIG_REDUCE_H

#include "math/KRExactOps.h"

namespace kr::math {

struct Reduced {
    int quadrant;  // k mod 4
    double hi, lo;
};

// The reduction of Payne and Hanek, for any finite x with |x| >= 2^20.
Reduced ReduceHalfPiLarge(double x);

inline Reduced ReduceHalfPi(double x) {
    constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
    // pi/2 = P1 + P2 + P3: P1 and P2 have 33 significant bits, so that
    // k * P1 and k * P2 are exact for k below 2^20.
    constexpr double P1 = 0x1.921fb544p+0;
    constexpr double P2 = 0x1.0b4611a6p-34;
    constexpr double P3 = 0x1.3198a2e037073p-69;
    // Adding and removing 1.5 * 2^52 rounds to the nearest integer.
    constexpr double ROUND = 0x1.8p52;
    constexpr double LIMIT = 0x1p20 * 0x1.921fb54442d18p+0;

    const double ax = Abs(x);
    if (ax <= 0x1.921fb54442d18p-1) return {0, x, 0.0};
    if (!(ax < LIMIT)) return ReduceHalfPiLarge(x);

    const double k = (x * TWO_OVER_PI + ROUND) - ROUND;
    // x and k * P1 lie within a factor of two of each other: exact.
    const double t = x - k * P1;
    double hi, lo;
    TwoSum(t, -(k * P2), hi, lo);
    // k * P3 is below 2^-47: it joins the error term, and the pair is
    // exact unless r itself is smaller than that, where the sum still is
    // r rounded once.
    Reduced r;
    r.quadrant = (int)k & 3;  // two's complement: -1 is quadrant 3
    FastTwoSum(hi, lo - k * P3, r.hi, r.lo);
    return r;
}

}  // namespace kr::math

#endif  // KR_TRIG_REDUCE_H
