/*
 * KRVec2.cpp - 2D vector operations.
 *
 * Depends on KRMathRound.h for the rounding rule (named values formed in
 * double, rounded once to float). Keeps no state, checks no argument and
 * allocates nothing.
 *
 * A result may be the same object as an input: each function reads every
 * input component it needs before writing the first result component.
 * Where a value is a single correctly rounded operation (one sum, one
 * product), it is written in float: that gives the same bits as the double
 * evaluation rounded once, at less cost.
 */
#include "KRVec2.h"

#include "math/KRMathRound.h"

using kr::math::Dot;
using kr::math::Reciprocal;
using kr::math::Sqrt;

extern "C" {

KR_API void KRVec2Zero(KRVec2 *pResult) {
    pResult->x = 0.0f;
    pResult->y = 0.0f;
}

KR_API void KRVec2Set(KRVec2 *pResult, float x, float y) {
    pResult->x = x;
    pResult->y = y;
}

KR_API void KRVec2Neg(KRVec2 *pResult, const KRVec2 *pVec0) {
    pResult->x = -pVec0->x;
    pResult->y = -pVec0->y;
}

KR_API void KRVec2Add(KRVec2 *pResult, const KRVec2 *pVec0, const KRVec2 *pVec1) {
    pResult->x = pVec0->x + pVec1->x;
    pResult->y = pVec0->y + pVec1->y;
}

KR_API void KRVec2Sub(KRVec2 *pResult, const KRVec2 *pVec0, const KRVec2 *pVec1) {
    pResult->x = pVec0->x - pVec1->x;
    pResult->y = pVec0->y - pVec1->y;
}

KR_API void KRVec2Normalize(KRVec2 *pResult, const KRVec2 *pVec0) {
    const float x = pVec0->x, y = pVec0->y;
    // The squared length is held in a float: (1e20, 0) overflows to an
    // infinite length and so normalises to (0, 0).
    const float lengthSquared = Dot(x, y, x, y);
    const float inverse = Reciprocal(Sqrt(lengthSquared));
    // Multiplied by the reciprocal, not divided by the length: the two can
    // differ in the last bit.
    pResult->x = x * inverse;
    pResult->y = y * inverse;
}

KR_API void KRVec2Scale(KRVec2 *pResult, const KRVec2 *pVec0, float s) {
    pResult->x = pVec0->x * s;
    pResult->y = pVec0->y * s;
}

KR_API void KRVec2ScaleAdd(KRVec2 *pResult, const KRVec2 *pVec0,
                           const KRVec2 *pVec1, float s) {
    pResult->x = (float)((double)pVec0->x * s + pVec1->x);
    pResult->y = (float)((double)pVec0->y * s + pVec1->y);
}

KR_API void KRVec2ScaleSub(KRVec2 *pResult, const KRVec2 *pVec0,
                           const KRVec2 *pVec1, float s) {
    pResult->x = (float)((double)pVec0->x * s - pVec1->x);
    pResult->y = (float)((double)pVec0->y * s - pVec1->y);
}

KR_API void KRVec2Project(KRVec2 *pResult, const KRVec2 *pVec0,
                          const KRVec2 *pVec1) {
    const float bx = pVec1->x, by = pVec1->y;
    const float inverse = Reciprocal(Sqrt(Dot(bx, by, bx, by)));
    const float nx = bx * inverse, ny = by * inverse;
    const float d = Dot(pVec0->x, pVec0->y, nx, ny);
    pResult->x = nx * d;
    pResult->y = ny * d;
}

KR_API void KRVec2Lerp(KRVec2 *pResult, const KRVec2 *pVec0,
                       const KRVec2 *pVec1, float t) {
    // The difference is held as a float, so t = 1 gives a + (b - a), which
    // can miss b by a bit.
    const float dx = pVec1->x - pVec0->x;
    const float dy = pVec1->y - pVec0->y;
    pResult->x = (float)((double)pVec0->x + (double)t * dx);
    pResult->y = (float)((double)pVec0->y + (double)t * dy);
}

KR_API float KRVec2Length(const KRVec2 *pVec0) {
    return Sqrt(Dot(pVec0->x, pVec0->y, pVec0->x, pVec0->y));
}

KR_API float KRVec2SquareLength(const KRVec2 *pVec0) {
    return Dot(pVec0->x, pVec0->y, pVec0->x, pVec0->y);
}

KR_API float KRVec2Distance(const KRVec2 *pVec0, const KRVec2 *pVec1) {
    const float dx = pVec0->x - pVec1->x;
    const float dy = pVec0->y - pVec1->y;
    return Sqrt(Dot(dx, dy, dx, dy));
}

KR_API float KRVec2SquareDistance(const KRVec2 *pVec0, const KRVec2 *pVec1) {
    const float dx = pVec0->x - pVec1->x;
    const float dy = pVec0->y - pVec1->y;
    return Dot(dx, dy, dx, dy);
}

KR_API float KRVec2DotProduct(const KRVec2 *pVec0, const KRVec2 *pVec1) {
    return Dot(pVec0->x, pVec0->y, pVec1->x, pVec1->y);
}

KR_API float KRVec2CrossProductMag(const KRVec2 *pVec0, const KRVec2 *pVec1) {
    return (float)((double)pVec0->x * pVec1->y - (double)pVec0->y * pVec1->x);
}

}  // extern "C"
