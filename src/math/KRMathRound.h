/*
 * KRMathRound.h - the rounding discipline shared by the math modules
 * (internal).
 *
 * Every value the math names is formed in double precision from float
 * operands and rounded once to float. These helpers spell the recurring
 * shapes of that rule once, so each module reads like its formulas. They
 * depend on <math.h> only and hold no state.
 *
 * Products of two floats are exact in double, so a two-term dot product is
 * rounded twice at most: once in double for the sum, once to float. That is
 * the documented result; the build forbids fused multiply-adds
 * (-ffp-contract=off) so the compiler cannot change it.
 */
#ifndef KR_MATH_ROUND_H
#define KR_MATH_ROUND_H

#include <math.h>

// For the small steps the exported functions share: inlined even where
// they are used twice, so that no call and no spill sits inside the chain
// of roundings.
#define KR_MATH_INLINE inline __attribute__((always_inline))

namespace kr::math {

// The threshold the math uses for "too short" and "parallel": the float
// nearest 0.00001 (bit pattern 0x3727C5AC).
constexpr float EPSILON = 0.00001f;

// a.x * b.x + a.y * b.y, rounded once.
inline float Dot(float ax, float ay, float bx, float by) {
    return (float)((double)ax * bx + (double)ay * by);
}

// The square root of a float, rounded to float. A correctly rounded double
// root rounded again to float equals the correctly rounded float root, so
// sqrtf gives the same bits with one instruction.
inline float Sqrt(float value) { return sqrtf(value); }

// 1 / value, rounded once. A single operation correctly rounded in double
// and then to float gives the bits of the same operation done in float, so
// the float division is used.
inline float Reciprocal(float value) { return 1.0f / value; }

}  // namespace kr::math

#endif  // KR_MATH_ROUND_H
