/*
 * KRExactOps.h - error-free transformations of doubles (internal): a sum or
 * a product as the rounded result plus the exact rounding error, after
 * Dekker and Knuth. The elementary functions carry values as such pairs
 * where a single rounding would cost them their last bit.
 *
 * Depends on round-to-nearest IEEE double arithmetic without fused
 * multiply-adds (the build's -ffp-contract=off) and without excess
 * precision (SSE2 on 32-bit x86). Holds no state.
 */
#ifndef KR_EXACT_OPS_H
#define KR_EXACT_OPS_H

#include <stdint.h>
#include <string.h>

namespace kr::math {

// The largest finite double: beyond it lie infinity and NaN.
constexpr double MAX_FINITE = 0x1.fffffffffffffp+1023;

// hi + lo == a + b exactly, hi the rounded sum; needs |a| >= |b| (or a 0).
inline void FastTwoSum(double a, double b, double &hi, double &lo) {
    hi = a + b;
    lo = b - (hi - a);
}

// hi + lo == a + b exactly, whatever the magnitudes.
inline void TwoSum(double a, double b, double &hi, double &lo) {
    hi = a + b;
    const double bv = hi - a;
    lo = (a - (hi - bv)) + (b - bv);
}

// a == hi + lo with both halves 26 bits wide, so that products of halves
// are exact.
inline void Split(double a, double &hi, double &lo) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// hi + lo == a * b exactly, hi the rounded product (no overflow assumed).
inline void TwoProduct(double a, double b, double &hi, double &lo) {
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    hi = a * b;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

inline uint64_t Bits(double x) {
    uint64_t bits;
    memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double FromBits(uint64_t bits) {
    double x;
    memcpy(&x, &bits, sizeof x);
    return x;
}

// |x| and x with the sign of s: bit operations the compilers emit in line
// (andpd and orpd on x86, f64.abs and f64.copysign in WebAssembly).
inline double Abs(double x) { return __builtin_fabs(x); }
inline double CopySign(double x, double s) { return __builtin_copysign(x, s); }

}  // namespace kr::math

#endif  // KR_EXACT_OPS_H
