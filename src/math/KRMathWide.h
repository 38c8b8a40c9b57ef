/*
 * KRMathWide.h - two-lane vectors for the swept tests (internal).
 *
 * The rounding rule forms each named 2D value in double from float
 * operands and rounds it to float again. Done component by component, the
 * conversions between float and double outnumber the arithmetic and make up
 * most of a swept test's critical path. Here both components travel in the
 * two lanes of one SSE2 register: one conversion each way per vector, and
 * one instruction per operation. Each lane performs exactly the IEEE
 * operations the scalar code would, so the bits are the same. Without SSE2
 * the types are plain pairs and the code is the scalar code.
 *
 * Depends on KRVec2.h and, on x86, <emmintrin.h>. Holds no state; knows
 * nothing of the formulas that use it.
 */
#ifndef KR_MATH_WIDE_H
#define KR_MATH_WIDE_H

#include <string.h>

#include "KRVec2.h"
#include "math/KRMathRound.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kr::math {

#if defined(__SSE2__)

// Two floats (x, y) in the low lanes of a register.
struct Float2 {
    __m128 v;
};
// Two doubles (x, y).
struct Double2 {
    __m128d v;
};

KR_MATH_INLINE Float2 Load(const KRVec2 &a) {
    double bits;  // the eight bytes of x and y, without a type pun
    memcpy(&bits, &a, sizeof bits);
    return {_mm_castpd_ps(_mm_set_sd(bits))};
}
KR_MATH_INLINE void Store(KRVec2 *pOut, Float2 a) {
    const double bits = _mm_cvtsd_f64(_mm_castps_pd(a.v));
    memcpy(pOut, &bits, sizeof bits);
}

KR_MATH_INLINE Float2 operator-(Float2 a, Float2 b) { return {_mm_sub_ps(a.v, b.v)}; }
KR_MATH_INLINE Float2 operator*(Float2 a, float s) { return {_mm_mul_ps(a.v, _mm_set1_ps(s))}; }

KR_MATH_INLINE Double2 Widen(Float2 a) { return {_mm_cvtps_pd(a.v)}; }
KR_MATH_INLINE Double2 Widen(float s) { return {_mm_set1_pd(s)}; }
KR_MATH_INLINE Float2 Round(Double2 a) { return {_mm_cvtpd_ps(a.v)}; }

KR_MATH_INLINE Double2 operator+(Double2 a, Double2 b) { return {_mm_add_pd(a.v, b.v)}; }
KR_MATH_INLINE Double2 operator-(Double2 a, Double2 b) { return {_mm_sub_pd(a.v, b.v)}; }
KR_MATH_INLINE Double2 operator*(Double2 a, Double2 b) { return {_mm_mul_pd(a.v, b.v)}; }

// x + y, in double.
KR_MATH_INLINE double Sum(Double2 a) {
    return _mm_cvtsd_f64(_mm_add_sd(a.v, _mm_unpackhi_pd(a.v, a.v)));
}

#else

struct Float2 {
    float x, y;
};
struct Double2 {
    double x, y;
};

KR_MATH_INLINE Float2 Load(const KRVec2 &a) { return {a.x, a.y}; }
KR_MATH_INLINE void Store(KRVec2 *pOut, Float2 a) {
    pOut->x = a.x;
    pOut->y = a.y;
}

KR_MATH_INLINE Float2 operator-(Float2 a, Float2 b) { return {a.x - b.x, a.y - b.y}; }
KR_MATH_INLINE Float2 operator*(Float2 a, float s) { return {a.x * s, a.y * s}; }

KR_MATH_INLINE Double2 Widen(Float2 a) { return {a.x, a.y}; }
KR_MATH_INLINE Double2 Widen(float s) { return {s, s}; }
KR_MATH_INLINE Float2 Round(Double2 a) { return {(float)a.x, (float)a.y}; }

KR_MATH_INLINE Double2 operator+(Double2 a, Double2 b) { return {a.x + b.x, a.y + b.y}; }
KR_MATH_INLINE Double2 operator-(Double2 a, Double2 b) { return {a.x - b.x, a.y - b.y}; }
KR_MATH_INLINE Double2 operator*(Double2 a, Double2 b) { return {a.x * b.x, a.y * b.y}; }

KR_MATH_INLINE double Sum(Double2 a) { return a.x + a.y; }

#endif

// a . b of two widened float vectors: exact products, the sum rounded once.
KR_MATH_INLINE float Dot(Double2 a, Double2 b) { return (float)Sum(a * b); }

}  // namespace kr::math

#endif  // KR_MATH_WIDE_H
