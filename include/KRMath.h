/**
 * @file
 * KRMath.h - scalar helpers, distance and overlap tests, line segments and
 * swept collision with reflection.
 *
 * Depends on KRDefs.h and KRVec2.h. Compiles as C99 and as C++.
 *
 * Nothing here keeps state, so nothing needs initialising: the family's
 * KRMathInit (declared in KRDefs.h) does nothing.
 *
 * Numbers: each value a function names is formed in double precision from
 * float operands and rounded once to float; values only compared stay in
 * double until the comparison. Truth values are int 1 or 0.
 *
 * Argument checks: only the distance and overlap tests check their
 * arguments (null addresses, negative or NaN radii and sizes, too few
 * vertices). A failed check prints a KR_ASSERT report naming the function
 * that made the check and ends the process with exit code 1.
 */
#ifndef KRMATH_H
#define KRMATH_H

#include "KRDefs.h"
#include "KRVec2.h"

/** A line segment prepared for the swept tests by KRBuildLineSegment2D. */
typedef struct KRLineSegment2D {
    KRVec2 p0;     /**< first end point */
    KRVec2 p1;     /**< second end point */
    KRVec2 normal; /**< unit normal: p1 - p0 turned a quarter turn to the left */
    float nDotP0;  /**< normal . p0: q is on the line when normal . q == nDotP0 */
} KRLineSegment2D;

KR_EXTERN_C_BEGIN

/* ---- Scalar helpers ----------------------------------------------------- */

/** Degrees to radians.
 * @param degrees  the angle in degrees
 * @return degrees * 0.017453292f (the float nearest pi / 180) */
KR_API float KRDegToRad(float degrees);

/** Radians to degrees.
 * @param radians  the angle in radians
 * @return radians * 57.295776f (one unit in the last place below
 *         the float nearest 180 / pi) */
KR_API float KRRadToDeg(float radians);

/* The double-precision sine, cosine, tangent, arc sine, arc cosine and arc
 * tangent of the argument, rounded to float; angles in radians. */
/** Sine, in double precision, rounded to float.
 * @param angle  radians
 * @return sin(angle) */
KR_API float KRSin(float angle);
/** Cosine, in double precision, rounded to float.
 * @param angle  radians
 * @return cos(angle) */
KR_API float KRCos(float angle);
/** Tangent, in double precision, rounded to float.
 * @param angle  radians
 * @return tan(angle) */
KR_API float KRTan(float angle);
/** Arc sine, in double precision, rounded to float.
 * @param x  the sine
 * @return asin(x), radians */
KR_API float KRASin(float x);
/** Arc cosine, in double precision, rounded to float.
 * @param x  the cosine
 * @return acos(x), radians */
KR_API float KRACos(float x);
/** Arc tangent, in double precision, rounded to float.
 * @param x  the tangent
 * @return atan(x), radians */
KR_API float KRATan(float x);

/** Whether x is a power of two.
 * @param x  the number
 * @return 1 when x is a power of two (not 0), else 0 */
KR_API int KRIsPowOf2(uint32_t x);

/** The next power of two.
 * @param x  the number
 * @return the smallest power of two strictly greater than x (8
 *         gives 16); 0 for x from 2^31 up */
KR_API uint32_t KRNextPowOf2(uint32_t x);

/** The base-2 logarithm, rounded down.
 * @param x  the number
 * @return floor(log2 x), the position of the highest set bit; 0 for 0 and 1 */
KR_API uint32_t KRLogBase2(uint32_t x);

/** Clamps x to a range.
 * @param x     the value
 * @param xMin  the lower bound
 * @param xMax  the upper bound
 * @return xMin when xMin > x, else xMax when xMax < x, else x (a NaN
 *         x comes back; with reversed bounds the lower one wins below
 *         xMin) */
KR_API float KRClamp(float x, float xMin, float xMax);

/** Wraps x into a range by one period.
 * @param x     the value
 * @param xMin  the lower bound
 * @param xMax  the upper bound
 * @return x moved by one period (xMax - xMin) toward the range when
 *         it lies outside; only one step, and both bounds belong to the
 *         range */
KR_API float KRWrap(float x, float xMin, float xMax);

/** The smaller of two values.
 * @param x0  the first value
 * @param x1  the second value
 * @return x0 when x1 > x0, otherwise x1 (one comparison: ties and NaN
 *         decide by position) */
KR_API float KRMin(float x0, float x1);

/** The larger of two values.
 * @param x0  the first value
 * @param x1  the second value
 * @return x1 when x1 > x0, otherwise x0 */
KR_API float KRMax(float x0, float x1);

/** Whether x lies in a range, both bounds included.
 * @param x     the value
 * @param xMin  the lower bound
 * @param xMax  the upper bound
 * @return 1 when xMin <= x <= xMax, else 0 (a NaN anywhere gives 0) */
KR_API int KRInRange(float x, float xMin, float xMax);

/** A pseudo-random value from the C runtime's generator (never seeded by the
 * library).
 * @return k / 32767 for k in 0..32767, both ends included */
KR_API float KRRandFloat(void);

/* ---- Distance and overlap -----------------------------------------------
 * Distances are signed: positive apart, zero touching, negative overlapping.
 * Rectangles are axis-aligned, given by their centre and full sizes. */

/** Distance from a point to a circle's edge.
 * @param pPos    the point
 * @param pCtr    the circle's centre
 * @param radius  the circle's radius
 * @return the signed distance */
KR_API float KRCalcDistPointToCircle(const KRVec2 *pPos, const KRVec2 *pCtr,
                                     float radius);

/** Distance from a point to a rectangle.
 * @param pPos    the point
 * @param pRect   the rectangle's centre
 * @param sizeX   its full width
 * @param sizeY   its full height
 * @return the signed distance; inside, minus the distance to the
 *         nearest edge (a point on an edge gives -0) */
KR_API float KRCalcDistPointToRect(const KRVec2 *pPos, const KRVec2 *pRect,
                                   float sizeX, float sizeY);

/** Distance from a point to a segment. Checks nothing.
 * @param pPos    the point
 * @param pP0     the segment's first end
 * @param pP1     the segment's second end
 * @return the distance, never negative; a segment shorter than
 *         0.00001 counts as the point pP0 */
KR_API float KRCalcDistPointToLineSeg(const KRVec2 *pPos, const KRVec2 *pP0,
                                      const KRVec2 *pP1);

/** Distance from a point to the boundary of a convex polygon.
 * @param pPos    the point
 * @param pVertices  the polygon's vertices, either winding
 * @param count      how many
 * @return the signed distance, negative inside; a polygon of no area
 *         encloses nothing */
KR_API float KRCalcDistPointToConvexPoly(const KRVec2 *pPos,
                                         const KRVec2 *pVertices, int count);

/** Distance between the edges of two circles.
 * @param pCtr0    the first circle's centre
 * @param radius0  its radius
 * @param pCtr1    the second circle's centre
 * @param radius1  its radius
 * @return the signed distance */
KR_API float KRCalcDistCircleToCircle(const KRVec2 *pCtr0, float radius0,
                                      const KRVec2 *pCtr1, float radius1);

/** Distance from a circle to a rectangle.
 * @param pCtr    the circle's centre
 * @param radius  the circle's radius
 * @param pRect   the rectangle's centre
 * @param sizeX   its full width
 * @param sizeY   its full height
 * @return KRCalcDistPointToRect of the centre minus the radius (its
 *         checks, not the radius) */
KR_API float KRCalcDistCircleToRect(const KRVec2 *pCtr, float radius,
                                    const KRVec2 *pRect, float sizeX,
                                    float sizeY);

/** Overlap of two rectangles. Checks nothing.
 * @param pRect0   the first rectangle's centre
 * @param sizeX0   its full width
 * @param sizeY0   its full height
 * @param pRect1   the second rectangle's centre
 * @param sizeX1   its full width
 * @param sizeY1   its full height
 * @param pNormal  when not null and they overlap, receives the axis
 *                 direction in which rectangle 0 would move to separate (x
 *                 on a tie)
 * @return 0 when the rectangles are apart or touch (pNormal not
 *         written); else minus the smaller overlap depth */
KR_API float KRCalcDistRectToRect(const KRVec2 *pRect0, float sizeX0,
                                  float sizeY0, const KRVec2 *pRect1,
                                  float sizeX1, float sizeY1, KRVec2 *pNormal);

/** Whether a point lies in a circle, edge included.
 * @param pPos    the point
 * @param pCtr    the circle's centre
 * @param radius  the circle's radius
 * @return 1 or 0 */
KR_API int KRTestPointToCircle(const KRVec2 *pPos, const KRVec2 *pCtr,
                               float radius);

/** Whether a point lies in a rectangle, edges included.
 * @param pPos    the point
 * @param pRect   the rectangle's centre
 * @param sizeX   its full width
 * @param sizeY   its full height
 * @return 1 or 0 */
KR_API int KRTestPointToRect(const KRVec2 *pPos, const KRVec2 *pRect,
                             float sizeX, float sizeY);

/** Whether two circles overlap or touch.
 * @param pCtr0    the first circle's centre
 * @param radius0  its radius
 * @param pCtr1    the second circle's centre
 * @param radius1  its radius
 * @return 1 or 0 */
KR_API int KRTestCircleToCircle(const KRVec2 *pCtr0, float radius0,
                                const KRVec2 *pCtr1, float radius1);

/** Whether a circle overlaps a rectangle; touching gives 0.
 * @param pCtr    the circle's centre
 * @param radius  the circle's radius
 * @param pRect   the rectangle's centre
 * @param sizeX   its full width
 * @param sizeY   its full height
 * @return 1 or 0 */
KR_API int KRTestCircleToRect(const KRVec2 *pCtr, float radius,
                              const KRVec2 *pRect, float sizeX, float sizeY);

/** Whether two rectangles overlap or touch. Checks nothing.
 * @param pRect0   the first rectangle's centre
 * @param sizeX0   its full width
 * @param sizeY0   its full height
 * @param pRect1   the second rectangle's centre
 * @param sizeX1   its full width
 * @param sizeY1   its full height
 * @return 1 or 0 */
KR_API int KRTestRectToRect(const KRVec2 *pRect0, float sizeX0, float sizeY0,
                            const KRVec2 *pRect1, float sizeX1, float sizeY1);

/* ---- Line segments, swept collision and reflection -----------------------
 * A move runs from pStart (t = 0) to pEnd (t = 1). Swept results are the
 * fraction t of the first contact, or -1.0 for none. Nothing is checked;
 * every address must be valid. */

/** Prepares a segment from its end points.
 * @param pSeg  receives the segment
 * @param pP0   the first end
 * @param pP1   the second end
 * @return 1, or 0 and nothing written when the ends coincide (both
 *         differences below 0.00001) */
KR_API int KRBuildLineSegment2D(KRLineSegment2D *pSeg, const KRVec2 *pP0,
                                const KRVec2 *pP1);

/** The signed distance from a point to a segment's line.
 * @param pPos  the point
 * @param pSeg  the segment
 * @return normal . pPos - nDotP0, positive on the side the normal
 *         points to */
KR_API float KRStaticPointToStaticLineSegment(const KRVec2 *pPos,
                                              const KRLineSegment2D *pSeg);

/** Where a moving point crosses a segment. A move parallel to the line misses.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param pSeg     the segment
 * @param pInter   receives the crossing point, only on a hit
 * @return t of the first contact, or -1.0 for none */
KR_API float KRAnimatedPointToStaticLineSegment(const KRVec2 *pStart,
                                                const KRVec2 *pEnd,
                                                const KRLineSegment2D *pSeg,
                                                KRVec2 *pInter);

/** Where a moving circle first touches a segment. A circle starting within
 * radius of the line can give t below 0 or above 1.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param radius   the circle's radius
 * @param pSeg     the segment
 * @param pInter   receives the centre at contact, only on a hit
 * @return t of the first contact, or -1.0 for none */
KR_API float KRAnimatedCircleToStaticLineSegment(const KRVec2 *pStart,
                                                 const KRVec2 *pEnd,
                                                 float radius,
                                                 const KRLineSegment2D *pSeg,
                                                 KRVec2 *pInter);

/** As KRAnimatedPointToStaticLineSegment, with the reflection.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param pSeg     the segment
 * @param pInter   receives the crossing point, only on a hit
 * @param pReflect when t > 0, receives the rest of the move beyond the
 *                 contact mirrored in the line
 * @return t of the first contact, or -1.0 for none */
KR_API float KRReflectAnimatedPointOnStaticLineSegment(
    const KRVec2 *pStart, const KRVec2 *pEnd, const KRLineSegment2D *pSeg,
    KRVec2 *pInter, KRVec2 *pReflect);

/** As KRAnimatedCircleToStaticLineSegment, with the reflection.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param radius   the circle's radius
 * @param pSeg     the segment
 * @param pInter   receives the centre at contact, only on a hit
 * @param pReflect when t > 0, receives the rest of the move beyond the
 *                 contact mirrored in the line
 * @return t of the first contact, or -1.0 for none */
KR_API float KRReflectAnimatedCircleOnStaticLineSegment(
    const KRVec2 *pStart, const KRVec2 *pEnd, float radius,
    const KRLineSegment2D *pSeg, KRVec2 *pInter, KRVec2 *pReflect);

/** Where a moving point first crosses a circle's edge along its line. A
 * start strictly inside heading away gives -1.0; a move of no length gives
 * NaN.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param pCtr     the circle's centre
 * @param radius   the circle's radius
 * @param pInter   receives the contact point on a hit, and also on a
 *                 contact beyond the end of the move
 * @return t, which may be negative (a contact behind the start), or
 *         -1.0 for none (a contact beyond the end included) */
KR_API float KRAnimatedPointToStaticCircle(const KRVec2 *pStart,
                                           const KRVec2 *pEnd,
                                           const KRVec2 *pCtr, float radius,
                                           KRVec2 *pInter);

/** As KRAnimatedPointToStaticCircle, with the reflection.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param pCtr     the circle's centre
 * @param radius   the circle's radius
 * @param pInter   as for KRAnimatedPointToStaticCircle
 * @param pReflect when t > 0, receives the travelled part of the move
 *                 (start to contact) mirrored in the tangent at the
 *                 contact
 * @return as KRAnimatedPointToStaticCircle */
KR_API float KRReflectAnimatedPointOnStaticCircle(const KRVec2 *pStart,
                                                  const KRVec2 *pEnd,
                                                  const KRVec2 *pCtr,
                                                  float radius, KRVec2 *pInter,
                                                  KRVec2 *pReflect);

/** A moving circle against a static one: KRAnimatedPointToStaticCircle
 * with the float sum of the radii.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param radius0  the moving circle's radius
 * @param pCtr1    the static circle's centre
 * @param radius1  the static circle's radius
 * @param pInter   receives the moving centre at contact
 * @return as KRAnimatedPointToStaticCircle */
KR_API float KRAnimatedCircleToStaticCircle(const KRVec2 *pStart,
                                            const KRVec2 *pEnd, float radius0,
                                            const KRVec2 *pCtr1, float radius1,
                                            KRVec2 *pInter);

/** As KRAnimatedCircleToStaticCircle, with the reflection of
 * KRReflectAnimatedPointOnStaticCircle.
 * @param pStart   the start of the move (t = 0)
 * @param pEnd     the end of the move (t = 1)
 * @param radius0  the moving circle's radius
 * @param pCtr1    the static circle's centre
 * @param radius1  the static circle's radius
 * @param pInter   receives the moving centre at contact
 * @param pReflect when t > 0, receives the travelled part of the move
 *                 mirrored in the tangent at the contact
 * @return as KRAnimatedPointToStaticCircle */
KR_API float KRReflectAnimatedCircleOnStaticCircle(
    const KRVec2 *pStart, const KRVec2 *pEnd, float radius0,
    const KRVec2 *pCtr1, float radius1, KRVec2 *pInter, KRVec2 *pReflect);

KR_EXTERN_C_END

#endif /* KRMATH_H */
