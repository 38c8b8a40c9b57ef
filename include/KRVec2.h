/**
 * @file
 * KRVec2.h - the 2D vector type and its seventeen operations.
 *
 * Depends on KRDefs.h only. Compiles as C99 and as C++.
 *
 * Every vector is passed by address. Operations with a vector result write it
 * through their first argument, which may be the same object as any input.
 * Nothing is checked: a null address is not guarded, and normalising (0, 0)
 * gives NaN components.
 *
 * Numbers: each intermediate (difference, squared length, length, reciprocal,
 * dot product) and each result component is formed in double precision from
 * float operands and rounded once to float, so results are reproducible to
 * the bit on any IEEE machine.
 */
#ifndef KRVEC2_H
#define KRVEC2_H

#include "KRDefs.h"

/** A plain value: x then y, two 32-bit floats, no invariant. */
typedef struct KRVec2 {
    /** the components */
    /**@{*/
    float x, y;
    /**@}*/
} KRVec2;

KR_EXTERN_C_BEGIN

/** pResult = (0, 0).
 * @param pResult  receives (0, 0) */
KR_API void KRVec2Zero(KRVec2 *pResult);

/** pResult = (x, y).
 * @param pResult  receives the vector
 * @param x        its x
 * @param y        its y */
KR_API void KRVec2Set(KRVec2 *pResult, float x, float y);

/** pResult = -pVec0.
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the vector */
KR_API void KRVec2Neg(KRVec2 *pResult, const KRVec2 *pVec0);

/** pResult = pVec0 + pVec1.
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the first vector
 * @param pVec1    the second vector */
KR_API void KRVec2Add(KRVec2 *pResult, const KRVec2 *pVec0, const KRVec2 *pVec1);

/** pResult = pVec0 - pVec1.
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the first vector
 * @param pVec1    the second vector */
KR_API void KRVec2Sub(KRVec2 *pResult, const KRVec2 *pVec0, const KRVec2 *pVec1);

/** pResult = pVec0 scaled to length 1: each component times the float
 * reciprocal of the float length. (0, 0) gives NaN; a length that overflows
 * to infinity gives (0, 0).
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the vector */
KR_API void KRVec2Normalize(KRVec2 *pResult, const KRVec2 *pVec0);

/** pResult = pVec0 * s.
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the vector
 * @param s        the factor */
KR_API void KRVec2Scale(KRVec2 *pResult, const KRVec2 *pVec0, float s);

/** pResult = pVec0 * s + pVec1 (each component rounded once).
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the vector scaled
 * @param pVec1    the vector added
 * @param s        the factor */
KR_API void KRVec2ScaleAdd(KRVec2 *pResult, const KRVec2 *pVec0,
                           const KRVec2 *pVec1, float s);

/** pResult = pVec0 * s - pVec1 (each component rounded once).
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the vector scaled
 * @param pVec1    the vector subtracted
 * @param s        the factor */
KR_API void KRVec2ScaleSub(KRVec2 *pResult, const KRVec2 *pVec0,
                           const KRVec2 *pVec1, float s);

/** pResult = the component of pVec0 along the direction of pVec1; only the
 * direction of pVec1 matters. Projecting onto (0, 0) gives NaN.
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the vector projected
 * @param pVec1    the direction */
KR_API void KRVec2Project(KRVec2 *pResult, const KRVec2 *pVec0,
                          const KRVec2 *pVec1);

/** pResult = pVec0 + t * (pVec1 - pVec0), the difference held as a float.
 * @param pResult  receives the result (may be an input)
 * @param pVec0    the point at t = 0
 * @param pVec1    the point at t = 1
 * @param t        not clamped: values outside [0, 1] extrapolate */
KR_API void KRVec2Lerp(KRVec2 *pResult, const KRVec2 *pVec0,
                       const KRVec2 *pVec1, float t);

/** Length of a vector: the square root of the float `x*x + y*y`.
 * @param pVec0  the vector
 * @return its length */
KR_API float KRVec2Length(const KRVec2 *pVec0);

/** Squared length of a vector: `x*x + y*y`.
 * @param pVec0  the vector
 * @return its squared length */
KR_API float KRVec2SquareLength(const KRVec2 *pVec0);

/** Distance between two points; equals KRVec2Length of pVec0 - pVec1.
 * @param pVec0  the first point
 * @param pVec1  the second point
 * @return the distance */
KR_API float KRVec2Distance(const KRVec2 *pVec0, const KRVec2 *pVec1);

/** Squared distance between two points, from the float differences.
 * @param pVec0  the first point
 * @param pVec1  the second point
 * @return the squared distance */
KR_API float KRVec2SquareDistance(const KRVec2 *pVec0, const KRVec2 *pVec1);

/** The dot product of pVec0 and pVec1.
 * @param pVec0  the first vector
 * @param pVec1  the second vector
 * @return the dot product */
KR_API float KRVec2DotProduct(const KRVec2 *pVec0, const KRVec2 *pVec1);

/** z of the 3D cross product, `x0*y1 - y0*x1`.
 * @param pVec0  the first vector
 * @param pVec1  the second vector
 * @return the cross product's z: positive when pVec1 turns
 *         counter-clockwise from pVec0 with y pointing up */
KR_API float KRVec2CrossProductMag(const KRVec2 *pVec0, const KRVec2 *pVec1);

KR_EXTERN_C_END

#endif /* KRVEC2_H */
