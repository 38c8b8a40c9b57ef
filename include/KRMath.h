/*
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

/* A line segment prepared for the swept tests by KRBuildLineSegment2D. */
typedef struct KRLineSegment2D {
    KRVec2 p0;     /* first end point */
    KRVec2 p1;     /* second end point */
    KRVec2 normal; /* unit normal: p1 - p0 turned a quarter turn to the left */
    float nDotP0;  /* normal . p0: q is on the line when normal . q == nDotP0 */
} KRLineSegment2D;

KR_EXTERN_C_BEGIN

/* ---- Scalar helpers ----------------------------------------------------- */

/* degrees * 0.017453292f (the float nearest pi / 180). */
KR_API float KRDegToRad(float degrees);

/* radians * 57.295776f (one unit in the last place below the float nearest
 * 180 / pi). */
KR_API float KRRadToDeg(float radians);

/* The double-precision sine, cosine, tangent, arc sine, arc cosine and arc
 * tangent of the argument, rounded to float; angles in radians. */
KR_API float KRSin(float angle);
KR_API float KRCos(float angle);
KR_API float KRTan(float angle);
KR_API float KRASin(float x);
KR_API float KRACos(float x);
KR_API float KRATan(float x);

/* 1 when x is a power of two (not 0), else 0. */
KR_API int KRIsPowOf2(uint32_t x);

/* The smallest power of two strictly greater than x (8 gives 16); 0 for x
 * from 2^31 up. */
KR_API uint32_t KRNextPowOf2(uint32_t x);

/* floor(log2 x), the position of the highest set bit; 0 for 0 and 1. */
KR_API uint32_t KRLogBase2(uint32_t x);

/* xMin when xMin > x, else xMax when xMax < x, else x (a NaN x comes back;
 * with reversed bounds the lower one wins below xMin). */
KR_API float KRClamp(float x, float xMin, float xMax);

/* x moved by one period (xMax - xMin) toward the range when it lies outside;
 * only one step, and both bounds belong to the range. */
KR_API float KRWrap(float x, float xMin, float xMax);

/* x0 when x1 > x0, otherwise x1 (one comparison: ties and NaN decide by
 * position). */
KR_API float KRMin(float x0, float x1);

/* x1 when x1 > x0, otherwise x0. */
KR_API float KRMax(float x0, float x1);

/* 1 when xMin <= x <= xMax, else 0 (a NaN anywhere gives 0). */
KR_API int KRInRange(float x, float xMin, float xMax);

/* A pseudo-random value k / 32767 for k in 0..32767, both ends included,
 * from the C runtime's generator (never seeded by the library). */
KR_API float KRRandFloat(void);

/* ---- Distance and overlap -----------------------------------------------
 * Distances are signed: positive apart, zero touching, negative overlapping.
 * Rectangles are axis-aligned, given by their centre and full sizes. */

/* Distance from the point to the circle's edge. */
KR_API float KRCalcDistPointToCircle(const KRVec2 *pPos, const KRVec2 *pCtr,
                                     float radius);

/* Distance from the point to the rectangle; inside, minus the distance to
 * the nearest edge (a point on an edge gives -0). */
KR_API float KRCalcDistPointToRect(const KRVec2 *pPos, const KRVec2 *pRect,
                                   float sizeX, float sizeY);

/* Distance from the point to the segment pP0-pP1, never negative; a segment
 * shorter than 0.00001 counts as the point pP0. Checks nothing. */
KR_API float KRCalcDistPointToLineSeg(const KRVec2 *pPos, const KRVec2 *pP0,
                                      const KRVec2 *pP1);

/* Distance from the point to the boundary of the convex polygon of count
 * vertices (either winding), negative inside. A polygon of no area encloses
 * nothing. */
KR_API float KRCalcDistPointToConvexPoly(const KRVec2 *pPos,
                                         const KRVec2 *pVertices, int count);

/* Distance between the edges of two circles. */
KR_API float KRCalcDistCircleToCircle(const KRVec2 *pCtr0, float radius0,
                                      const KRVec2 *pCtr1, float radius1);

/* KRCalcDistPointToRect of the centre minus the radius (its checks, not
 * the radius). */
KR_API float KRCalcDistCircleToRect(const KRVec2 *pCtr, float radius,
                                    const KRVec2 *pRect, float sizeX,
                                    float sizeY);

/* 0 when the rectangles are apart or touch (pNormal not written); else
 * minus the smaller overlap depth, and pNormal, when not null, receives the
 * axis direction in which rectangle 0 would move to separate (x on a tie).
 * Checks nothing. */
KR_API float KRCalcDistRectToRect(const KRVec2 *pRect0, float sizeX0,
                                  float sizeY0, const KRVec2 *pRect1,
                                  float sizeX1, float sizeY1, KRVec2 *pNormal);

/* 1 when the point lies in the circle, edge included. */
KR_API int KRTestPointToCircle(const KRVec2 *pPos, const KRVec2 *pCtr,
                               float radius);

/* 1 when the point lies in the rectangle, edges included. */
KR_API int KRTestPointToRect(const KRVec2 *pPos, const KRVec2 *pRect,
                             float sizeX, float sizeY);

/* 1 when the circles overlap or touch. */
KR_API int KRTestCircleToCircle(const KRVec2 *pCtr0, float radius0,
                                const KRVec2 *pCtr1, float radius1);

/* 1 when the circle overlaps the rectangle; touching gives 0. */
KR_API int KRTestCircleToRect(const KRVec2 *pCtr, float radius,
                              const KRVec2 *pRect, float sizeX, float sizeY);

/* 1 when the rectangles overlap or touch. Checks nothing. */
KR_API int KRTestRectToRect(const KRVec2 *pRect0, float sizeX0, float sizeY0,
                            const KRVec2 *pRect1, float sizeX1, float sizeY1);

/* ---- Line segments, swept collision and reflection -----------------------
 * A move runs from pStart (t = 0) to pEnd (t = 1). Swept results are the
 * fraction t of the first contact, or -1.0 for none. Nothing is checked;
 * every address must be valid. */

/* Fills pSeg from the end points; returns 1, or 0 and writes nothing when
 * they coincide (both differences below 0.00001). */
KR_API int KRBuildLineSegment2D(KRLineSegment2D *pSeg, const KRVec2 *pP0,
                                const KRVec2 *pP1);

/* normal . pPos - nDotP0: the signed distance to the segment's line,
 * positive on the side the normal points to. */
KR_API float KRStaticPointToStaticLineSegment(const KRVec2 *pPos,
                                              const KRLineSegment2D *pSeg);

/* Where a moving point crosses the segment: t, with the crossing point
 * written to pInter only on a hit. A move parallel to the line misses. */
KR_API float KRAnimatedPointToStaticLineSegment(const KRVec2 *pStart,
                                                const KRVec2 *pEnd,
                                                const KRLineSegment2D *pSeg,
                                                KRVec2 *pInter);

/* Where a moving circle first touches the segment: t, with the centre at
 * contact written to pInter only on a hit. A circle starting within radius
 * of the line can give t below 0 or above 1. */
KR_API float KRAnimatedCircleToStaticLineSegment(const KRVec2 *pStart,
                                                 const KRVec2 *pEnd,
                                                 float radius,
                                                 const KRLineSegment2D *pSeg,
                                                 KRVec2 *pInter);

/* As KRAnimatedPointToStaticLineSegment; when t > 0 also writes pReflect,
 * the rest of the move beyond the contact mirrored in the line. */
KR_API float KRReflectAnimatedPointOnStaticLineSegment(
    const KRVec2 *pStart, const KRVec2 *pEnd, const KRLineSegment2D *pSeg,
    KRVec2 *pInter, KRVec2 *pReflect);

/* As KRAnimatedCircleToStaticLineSegment, with pReflect as above. */
KR_API float KRReflectAnimatedCircleOnStaticLineSegment(
    const KRVec2 *pStart, const KRVec2 *pEnd, float radius,
    const KRLineSegment2D *pSeg, KRVec2 *pInter, KRVec2 *pReflect);

/* Where a moving point first crosses the circle's edge along its line: t,
 * which may be negative (a contact behind the start). pInter receives the
 * contact point on a hit and also on a contact beyond the end of the move,
 * which returns -1.0. A start strictly inside heading away gives -1.0; a
 * move of no length gives NaN. */
KR_API float KRAnimatedPointToStaticCircle(const KRVec2 *pStart,
                                           const KRVec2 *pEnd,
                                           const KRVec2 *pCtr, float radius,
                                           KRVec2 *pInter);

/* As KRAnimatedPointToStaticCircle; when t > 0 also writes pReflect, the
 * travelled part of the move (start to contact) mirrored in the tangent at
 * the contact. */
KR_API float KRReflectAnimatedPointOnStaticCircle(const KRVec2 *pStart,
                                                  const KRVec2 *pEnd,
                                                  const KRVec2 *pCtr,
                                                  float radius, KRVec2 *pInter,
                                                  KRVec2 *pReflect);

/* A circle of radius0 moving from pStart to pEnd against the static circle
 * (pCtr1, radius1): KRAnimatedPointToStaticCircle with the float sum of the
 * radii; pInter receives the moving centre at contact. */
KR_API float KRAnimatedCircleToStaticCircle(const KRVec2 *pStart,
                                            const KRVec2 *pEnd, float radius0,
                                            const KRVec2 *pCtr1, float radius1,
                                            KRVec2 *pInter);

/* As KRAnimatedCircleToStaticCircle, with the reflection of
 * KRReflectAnimatedPointOnStaticCircle. */
KR_API float KRReflectAnimatedCircleOnStaticCircle(
    const KRVec2 *pStart, const KRVec2 *pEnd, float radius0,
    const KRVec2 *pCtr1, float radius1, KRVec2 *pInter, KRVec2 *pReflect);

KR_EXTERN_C_END

#endif /* KRMATH_H */
