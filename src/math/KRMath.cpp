/*
 * KRMath.cpp - scalar helpers; distance and overlap tests of points,
 * circles, segments, convex polygons and axis-aligned rectangles; line
 * segments, swept collision of moving points and circles, and reflection.
 *
 * Depends on KRMathRound.h (the rounding rule), KRElementary.h (the
 * trigonometric functions), KRMathWide.h (two-lane pairs for the swept
 * tests) and common/KRDiag.h (the argument checks).
 * Keeps no state and allocates nothing. KRRandFloat is not here: it lives
 * with the time functions in the system's utility module.
 *
 * Rounding: each value the code names is formed in double from float
 * operands and rounded once to float; a value that is only compared or
 * returned stays in double until then. A single correctly rounded operation
 * is written in float, which gives the same bits.
 *
 * Argument checks end the process with a KR_ASSERT report naming the
 * function that made the check. The circle-rectangle functions leave theirs
 * to KRCalcDistPointToRect, so its name is the one reported.
 */
#include "KRMath.h"

#include <math.h>

#include "common/KRDiag.h"
#include "math/KRElementary.h"
#include "math/KRMathRound.h"
#include "math/KRMathWide.h"

using kr::math::Dot;
using kr::math::Double2;
using kr::math::EPSILON;
using kr::math::Float2;
using kr::math::Load;
using kr::math::Reciprocal;
using kr::math::Round;
using kr::math::Sqrt;
using kr::math::Store;
using kr::math::Sum;
using kr::math::Widen;

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;  // bit pattern 0x3C8EFA35
constexpr float RAD_TO_DEG = 57.295776f;    // bit pattern 0x42652EE0

// The texts of the argument checks, as the reports print them.
constexpr const char *CHECK_POINT_CIRCLE = "pPos && pCtr && (radius >= 0.0f)";
constexpr const char *CHECK_POINT_RECT =
    "pPos && pRect && (sizeX >= 0.0f) && (sizeY >= 0.0f)";
constexpr const char *CHECK_CIRCLE_CIRCLE =
    "pCtr0 && pCtr1 && (radius0 >= 0.0f) && (radius1 >= 0.0f)";
constexpr const char *CHECK_POINT_POLY = "pPos && pVertices && (count >= 3)";

// |a - b| with the differences and the squared length held as floats.
inline float Distance(const KRVec2 &a, const KRVec2 &b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return Sqrt(Dot(dx, dy, dx, dy));
}

// Distance from p to the segment p0-p1, never negative; a segment shorter
// than EPSILON is the point p0.
KR_MATH_INLINE float SegmentDistance(const KRVec2 &p, const KRVec2 &p0, const KRVec2 &p1) {
    const float ex = p1.x - p0.x, ey = p1.y - p0.y;
    const float wx = p.x - p0.x, wy = p.y - p0.y;
    const float len = Sqrt(Dot(ex, ey, ex, ey));
    if (len < EPSILON) return Sqrt(Dot(wx, wy, wx, wy));

    // proj: signed length of p's projection along the segment, from p0.
    const float dot = Dot(wx, wy, ex, ey);
    const float proj = dot / len;
    if (proj <= 0.0f) return Sqrt(Dot(wx, wy, wx, wy));
    if (proj >= len) return Distance(p, p1);

    // Pythagoras against the projection; rounding can push the squared
    // height below zero for points on the line.
    const float w2 = Dot(wx, wy, wx, wy);
    const float h2 = (float)((double)w2 - (double)proj * proj);
    if (h2 <= 0.0f) return 0.0f;
    return Sqrt(h2);
}

// Half of a full size, held as a float.
inline float Half(float size) { return size * 0.5f; }

// The swept tests work on Float2 / Double2 pairs (KRMathWide.h): the same
// operations as the scalar formulas, both components at once.

// Whether a point on the segment's line lies between the perpendiculars
// through p0 and p1, ends included.
KR_MATH_INLINE bool WithinSegment(const KRLineSegment2D &seg, Float2 point) {
    const Float2 p0 = Load(seg.p0), p1 = Load(seg.p1);
    if (Dot(Widen(p1 - p0), Widen(point - p0)) < 0.0f) return false;  // beyond p0
    return !(Dot(Widen(p0 - p1), Widen(point - p1)) < 0.0f);         // beyond p1
}

// A move against a segment's line: where the move starts, which way it goes
// and how the normal sees it.
struct LineSweep {
    Float2 start, end;
    Double2 normal, startWide, move;  // move = end - start, widened
    float dS, dE, nv;                 // normal . start, . end, . move
};

KR_MATH_INLINE LineSweep BeginLineSweep(const KRVec2 &start, const KRVec2 &end,
                                        const KRLineSegment2D &seg) {
    LineSweep sweep;
    sweep.start = Load(start);
    sweep.end = Load(end);
    sweep.normal = Widen(Load(seg.normal));
    sweep.startWide = Widen(sweep.start);
    sweep.move = Widen(sweep.end - sweep.start);
    sweep.dS = Dot(sweep.normal, sweep.startWide);
    sweep.dE = Dot(sweep.normal, Widen(sweep.end));
    sweep.nv = Dot(sweep.normal, sweep.move);
    return sweep;
}

// The contact at t = numerator / nv, shared by the point and the circle,
// which differ only in the numerator (the circle's contact line is moved by
// its radius). Off the segment: -1.0, nothing written.
KR_MATH_INLINE float EndLineSweep(const LineSweep &sweep, double numerator,
                                  const KRLineSegment2D &seg, KRVec2 *pInter,
                                  Float2 &inter) {
    const float t = (float)(numerator / sweep.nv);
    inter = Round(sweep.startWide + sweep.move * Widen(t));
    if (!WithinSegment(seg, inter)) return -1.0f;
    Store(pInter, inter);
    return t;
}

KR_MATH_INLINE float PointSweep(const KRVec2 &start, const KRVec2 &end,
                                const KRLineSegment2D &seg, KRVec2 *pInter,
                                Float2 &inter) {
    const LineSweep sweep = BeginLineSweep(start, end, seg);
    const float nDotP0 = seg.nDotP0;
    // Strictly on one side for the whole move; an end on the line passes.
    if (sweep.dS < nDotP0 && sweep.dE < nDotP0) return -1.0f;
    if (sweep.dS > nDotP0 && sweep.dE > nDotP0) return -1.0f;
    if (fabsf(sweep.nv) < EPSILON) return -1.0f;  // parallel, or no move

    // The side tests read nDotP0, the contact time normal . p0, so a record
    // filled by hand is used with whatever it holds. A start on the line
    // heading to the back gives t = -0.
    const float nP0 = Dot(sweep.normal, Widen(Load(seg.p0)));
    return EndLineSweep(sweep, (double)nP0 - sweep.dS, seg, pInter, inter);
}

KR_MATH_INLINE float CircleSweep(const KRVec2 &start, const KRVec2 &end,
                                 float radius, const KRLineSegment2D &seg,
                                 KRVec2 *pInter, Float2 &inter) {
    const LineSweep sweep = BeginLineSweep(start, end, seg);
    const float nDotP0 = seg.nDotP0;
    // Heights above the line, unrounded, against the radius.
    const double hS = (double)sweep.dS - nDotP0, hE = (double)sweep.dE - nDotP0;
    const double r = radius;
    if (hS < -r && hE < -r) return -1.0f;
    if (hS > r && hE > r) return -1.0f;
    if (fabsf(sweep.nv) < EPSILON) return -1.0f;

    // The contact line is the segment's line moved by the radius toward the
    // start (a start on the line counts as the front). Only the centre is
    // held against the segment's ends, so a circle that would meet the
    // segment at an end point from beyond it misses. A start within the
    // radius of the line can give t < 0 or t > 1.
    const float side = sweep.dS - nDotP0;
    const float offset = (side < 0.0f) ? -radius : radius;
    const float nP0 = Dot(sweep.normal, Widen(Load(seg.p0)));
    return EndLineSweep(sweep, (double)nP0 - sweep.dS + offset, seg, pInter,
                        inter);
}

// The part of a move beyond the contact, end - inter, mirrored in the line
// of unit normal n.
KR_MATH_INLINE void ReflectOnLine(const KRVec2 &end, Float2 inter,
                                  const KRVec2 &normal, KRVec2 *pReflect) {
    const Float2 n = Load(normal);
    const Double2 r = Widen(Load(end) - inter);
    const float d = Dot(Widen(n), r);
    const Double2 p = Widen(n * d);  // the products d * n, held as floats
    Store(pReflect, Round(r - Widen(2.0f) * p));
}

// The first crossing of a moving point with a circle's edge, along the
// move's whole line (so t may be negative). pInter is written once the
// crossing is found, also when it lies beyond the end of the move.
KR_MATH_INLINE float PointToCircle(Float2 start, Float2 end, Float2 ctr,
                                   float radius, KRVec2 *pInter,
                                   Float2 &inter) {
    const Double2 m = Widen(ctr - start);
    const Float2 v = end - start;
    const Double2 vWide = Widen(v);
    // No guard on the length: a move of none gives NaN throughout.
    const float len = Sqrt(Dot(vWide, vWide));
    const Double2 u = Widen(v * Reciprocal(len));
    const float proj = Dot(u, m);  // how far ahead the centre lies
    const Double2 w = Widen(start - ctr);
    const float dsq = Dot(w, w);
    const float rsq = radius * radius;

    // Heading away from the centre from strictly inside the circle.
    if (proj < 0.0f && rsq > dsq) return -1.0f;
    // nsq: squared distance from the centre to the move's line.
    const float nsq = (float)((double)dsq - (double)proj * proj);
    if (nsq > rsq) return -1.0f;

    const float s = Sqrt(rsq - nsq);
    const float t = (float)(((double)proj - s) / len);
    inter = Round(Widen(start) + vWide * Widen(t));
    Store(pInter, inter);

    // Beyond the end of the move (t > 1): the point stays written.
    if (Sum(Widen(start - end) * Widen(inter - end)) < 0.0) return -1.0f;
    return t;
}

// The travelled part of a move, start - inter, mirrored in the tangent of
// the circle at the contact point.
KR_MATH_INLINE void ReflectOnCircle(Float2 start, Float2 inter, Float2 ctr,
                                    KRVec2 *pReflect) {
    const Float2 o = inter - ctr;
    const Double2 oWide = Widen(o);
    const Double2 n = Widen(o * Reciprocal(Sqrt(Dot(oWide, oWide))));
    const Double2 r = Widen(start - inter);
    const float d = Dot(n, r);
    const float d2 = d + d;
    Store(pReflect, Round(n * Widen(d2) - r));
}

}  // namespace

extern "C" {

/* ---- Scalar helpers ----------------------------------------------------- */

KR_API float KRDegToRad(float degrees) { return degrees * DEG_TO_RAD; }

KR_API float KRRadToDeg(float radians) { return radians * RAD_TO_DEG; }

// The double functions are the library's own (KRElementary.h), so the
// results are the same on every target, whatever the C runtime and the
// x87 control word; they round to the floats the C library's give.
KR_API float KRSin(float angle) { return (float)kr::math::Sin((double)angle); }
KR_API float KRCos(float angle) { return (float)kr::math::Cos((double)angle); }
KR_API float KRTan(float angle) { return (float)kr::math::Tan((double)angle); }
KR_API float KRASin(float x) { return (float)kr::math::ASin((double)x); }
KR_API float KRACos(float x) { return (float)kr::math::ACos((double)x); }
KR_API float KRATan(float x) { return (float)kr::math::ATan((double)x); }

KR_API int KRIsPowOf2(uint32_t x) { return (x != 0u && (x & (x - 1u)) == 0u) ? 1 : 0; }

KR_API uint32_t KRNextPowOf2(uint32_t x) {
    // Smear the highest set bit into every lower one, then step past it.
    // There is no decrement first: a power of two gives the next one.
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1u;
}

KR_API uint32_t KRLogBase2(uint32_t x) {
    // Counting on x >> 1 keeps every shift below 32.
    const uint32_t h = x >> 1;
    uint32_t r = 0;
    while ((h >> r) != 0u) ++r;
    return r;
}

KR_API float KRClamp(float x, float xMin, float xMax) {
    if (xMin > x) return xMin;
    if (xMax < x) return xMax;
    return x;
}

KR_API float KRWrap(float x, float xMin, float xMax) {
    // The period stays in double; the sum or difference is rounded once.
    if (xMin > x) return (float)((double)x + ((double)xMax - xMin));
    if (xMax < x) return (float)((double)x - ((double)xMax - xMin));
    return x;
}

// One comparison each, so ties (signed zeros) and NaN decide by position.
KR_API float KRMin(float x0, float x1) { return (x1 > x0) ? x0 : x1; }
KR_API float KRMax(float x0, float x1) { return (x1 > x0) ? x1 : x0; }

KR_API int KRInRange(float x, float xMin, float xMax) {
    return (x >= xMin && x <= xMax) ? 1 : 0;
}

/* ---- Distances ---------------------------------------------------------- */

KR_API float KRCalcDistPointToCircle(const KRVec2 *pPos, const KRVec2 *pCtr,
                                     float radius) {
    KR_ASSERT_TEXT(pPos && pCtr && (radius >= 0.0f), CHECK_POINT_CIRCLE);
    return Distance(*pPos, *pCtr) - radius;
}

KR_API float KRCalcDistPointToRect(const KRVec2 *pPos, const KRVec2 *pRect,
                                   float sizeX, float sizeY) {
    KR_ASSERT_TEXT(pPos && pRect && (sizeX >= 0.0f) && (sizeY >= 0.0f),
                   CHECK_POINT_RECT);
    const float dx = pPos->x - pRect->x, dy = pPos->y - pRect->y;
    const float hx = Half(sizeX), hy = Half(sizeY);
    const float adx = fabsf(dx), ady = fabsf(dy);

    if (hx < adx || hy < ady) {
        // Outside: Euclidean distance to the nearest point q of the
        // rectangle (relative to its centre).
        const float qx = (dx < -hx) ? -hx : (dx > hx) ? hx : dx;
        const float qy = (dy < -hy) ? -hy : (dy > hy) ? hy : dy;
        const float ex = dx - qx, ey = dy - qy;
        return Sqrt(Dot(ex, ey, ex, ey));
    }

    // Inside or on an edge: minus the distance to the nearest edge. On an
    // edge that is -0, which still compares equal to touching.
    const float penX = hx - adx, penY = hy - ady;
    return (penY <= penX) ? -penY : -penX;
}

KR_API float KRCalcDistPointToLineSeg(const KRVec2 *pPos, const KRVec2 *pP0,
                                      const KRVec2 *pP1) {
    return SegmentDistance(*pPos, *pP0, *pP1);
}

KR_API float KRCalcDistPointToConvexPoly(const KRVec2 *pPos,
                                         const KRVec2 *pVertices, int count) {
    KR_ASSERT_TEXT(pPos && pVertices && (count >= 3), CHECK_POINT_POLY);
    const KRVec2 p = *pPos;
    const KRVec2 &v0 = pVertices[0];

    // The winding, from the sign of the doubled area, taken about the first
    // vertex so that far-off polygons keep their precision. Only the sign
    // is used, so the sum stays in double.
    double area2 = 0.0;
    for (int i = 1; i + 1 < count; ++i) {
        const float ax = pVertices[i].x - v0.x, ay = pVertices[i].y - v0.y;
        const float bx = pVertices[i + 1].x - v0.x, by = pVertices[i + 1].y - v0.y;
        area2 += (double)ax * by - (double)ay * bx;
    }
    const double winding = (area2 > 0.0) ? 1.0 : (area2 < 0.0) ? -1.0 : 0.0;

    // Inside when the point is on the inner side of (or on) every edge; a
    // polygon without area encloses nothing.
    bool inside = winding != 0.0;
    float nearest = INFINITY;
    for (int i = 0; i < count; ++i) {
        const KRVec2 &a = pVertices[i];
        const KRVec2 &b = pVertices[(i + 1 == count) ? 0 : i + 1];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float wx = p.x - a.x, wy = p.y - a.y;
        const float side = (float)((double)ex * wy - (double)ey * wx);
        if (winding * side < 0.0) inside = false;
        const float d = SegmentDistance(p, a, b);
        if (d < nearest) nearest = d;
    }
    return inside ? -nearest : nearest;
}

KR_API float KRCalcDistCircleToCircle(const KRVec2 *pCtr0, float radius0,
                                      const KRVec2 *pCtr1, float radius1) {
    KR_ASSERT_TEXT(pCtr0 && pCtr1 && (radius0 >= 0.0f) && (radius1 >= 0.0f),
                   CHECK_CIRCLE_CIRCLE);
    const float d = Distance(*pCtr0, *pCtr1);
    return (float)((double)d - radius0 - radius1);
}

KR_API float KRCalcDistCircleToRect(const KRVec2 *pCtr, float radius,
                                    const KRVec2 *pRect, float sizeX,
                                    float sizeY) {
    // The radius is not checked: a negative one just shifts the distance.
    return KRCalcDistPointToRect(pCtr, pRect, sizeX, sizeY) - radius;
}

KR_API float KRCalcDistRectToRect(const KRVec2 *pRect0, float sizeX0,
                                  float sizeY0, const KRVec2 *pRect1,
                                  float sizeX1, float sizeY1, KRVec2 *pNormal) {
    const float dx = pRect1->x - pRect0->x, dy = pRect1->y - pRect0->y;
    // Touching counts as apart here, unlike in KRTestRectToRect.
    if (fabs((double)dx) >= ((double)sizeX0 + sizeX1) * 0.5) return 0.0f;
    if (fabs((double)dy) >= ((double)sizeY0 + sizeY1) * 0.5) return 0.0f;

    // Both depths are negative; the one of smaller magnitude is the axis of
    // least overlap. The normal points from rectangle 1 toward rectangle 0.
    float depthX, normalX;
    if (dx >= 0.0f) {
        depthX = (float)((double)dx - sizeX0 * 0.5 - sizeX1 * 0.5);
        normalX = -1.0f;
    } else {
        depthX = (float)(-(double)dx - sizeX0 * 0.5 - sizeX1 * 0.5);
        normalX = 1.0f;
    }
    float depthY, normalY;
    if (dy >= 0.0f) {
        depthY = (float)((double)dy - sizeY0 * 0.5 - sizeY1 * 0.5);
        normalY = -1.0f;
    } else {
        depthY = (float)(-(double)dy - sizeY0 * 0.5 - sizeY1 * 0.5);
        normalY = 1.0f;
    }

    // On a tie the x axis wins.
    KRVec2 normal;
    float depth;
    if (depthX < depthY) {
        depth = depthY;
        normal.x = 0.0f;
        normal.y = normalY;
    } else {
        depth = depthX;
        normal.x = normalX;
        normal.y = 0.0f;
    }
    if (pNormal) *pNormal = normal;
    return depth;
}

/* ---- Overlap tests ------------------------------------------------------ */

KR_API int KRTestPointToCircle(const KRVec2 *pPos, const KRVec2 *pCtr,
                               float radius) {
    KR_ASSERT_TEXT(pPos && pCtr && (radius >= 0.0f), CHECK_POINT_CIRCLE);
    // Compared as distances, not squares: the rounding differs.
    return (radius >= Distance(*pPos, *pCtr)) ? 1 : 0;
}

KR_API int KRTestPointToRect(const KRVec2 *pPos, const KRVec2 *pRect,
                             float sizeX, float sizeY) {
    KR_ASSERT_TEXT(pPos && pRect && (sizeX >= 0.0f) && (sizeY >= 0.0f),
                   CHECK_POINT_RECT);
    const float dx = pPos->x - pRect->x, dy = pPos->y - pRect->y;
    const float hx = Half(sizeX), hy = Half(sizeY);
    if (dx > hx || dx < -hx || dy > hy || dy < -hy) return 0;
    return 1;
}

KR_API int KRTestCircleToCircle(const KRVec2 *pCtr0, float radius0,
                                const KRVec2 *pCtr1, float radius1) {
    KR_ASSERT_TEXT(pCtr0 && pCtr1 && (radius0 >= 0.0f) && (radius1 >= 0.0f),
                   CHECK_CIRCLE_CIRCLE);
    const float d = Distance(*pCtr0, *pCtr1);
    return ((double)radius0 + radius1 >= d) ? 1 : 0;
}

KR_API int KRTestCircleToRect(const KRVec2 *pCtr, float radius,
                              const KRVec2 *pRect, float sizeX, float sizeY) {
    // Strictly less: a circle that only touches does not overlap.
    return (KRCalcDistPointToRect(pCtr, pRect, sizeX, sizeY) < radius) ? 1 : 0;
}

KR_API int KRTestRectToRect(const KRVec2 *pRect0, float sizeX0, float sizeY0,
                            const KRVec2 *pRect1, float sizeX1, float sizeY1) {
    // Touching overlaps here, unlike in KRCalcDistRectToRect.
    const float dx = pRect1->x - pRect0->x, dy = pRect1->y - pRect0->y;
    const double gx = (double)Half(sizeX0) + Half(sizeX1);
    if (dx > gx || dx < -gx) return 0;
    const double gy = (double)Half(sizeY0) + Half(sizeY1);
    if (dy > gy || dy < -gy) return 0;
    return 1;
}

/* ---- Line segments ------------------------------------------------------ */

KR_API int KRBuildLineSegment2D(KRLineSegment2D *pSeg, const KRVec2 *pP0,
                                const KRVec2 *pP1) {
    // Inputs are copied first: they may lie inside *pSeg.
    const KRVec2 p0 = *pP0, p1 = *pP1;
    const float dx = p0.x - p1.x, dy = p0.y - p1.y;
    if (fabsf(dx) < EPSILON && fabsf(dy) < EPSILON) return 0;

    // p1 - p0 turned a quarter turn counter-clockwise, scaled by the
    // reciprocal of its length.
    const float nx = p0.y - p1.y;
    const float ny = -dx;
    const float inv = Reciprocal(Sqrt(Dot(nx, ny, nx, ny)));
    KRLineSegment2D seg;
    seg.p0 = p0;
    seg.p1 = p1;
    seg.normal.x = nx * inv;
    seg.normal.y = ny * inv;
    seg.nDotP0 = Dot(seg.normal.x, seg.normal.y, p0.x, p0.y);
    *pSeg = seg;
    return 1;
}

KR_API float KRStaticPointToStaticLineSegment(const KRVec2 *pPos,
                                              const KRLineSegment2D *pSeg) {
    return Dot(pSeg->normal.x, pSeg->normal.y, pPos->x, pPos->y) - pSeg->nDotP0;
}

/* ---- Swept collision ---------------------------------------------------- */

KR_API float KRAnimatedPointToStaticLineSegment(const KRVec2 *pStart,
                                                const KRVec2 *pEnd,
                                                const KRLineSegment2D *pSeg,
                                                KRVec2 *pInter) {
    Float2 inter;
    return PointSweep(*pStart, *pEnd, *pSeg, pInter, inter);
}

KR_API float KRAnimatedCircleToStaticLineSegment(const KRVec2 *pStart,
                                                 const KRVec2 *pEnd,
                                                 float radius,
                                                 const KRLineSegment2D *pSeg,
                                                 KRVec2 *pInter) {
    Float2 inter;
    return CircleSweep(*pStart, *pEnd, radius, *pSeg, pInter, inter);
}

KR_API float KRReflectAnimatedPointOnStaticLineSegment(
    const KRVec2 *pStart, const KRVec2 *pEnd, const KRLineSegment2D *pSeg,
    KRVec2 *pInter, KRVec2 *pReflect) {
    const KRVec2 end = *pEnd;
    Float2 inter;
    const float t = PointSweep(*pStart, end, *pSeg, pInter, inter);
    // No reflection for a miss nor for a contact at the very start.
    if (t > 0.0f) ReflectOnLine(end, inter, pSeg->normal, pReflect);
    return t;
}

KR_API float KRReflectAnimatedCircleOnStaticLineSegment(
    const KRVec2 *pStart, const KRVec2 *pEnd, float radius,
    const KRLineSegment2D *pSeg, KRVec2 *pInter, KRVec2 *pReflect) {
    const KRVec2 end = *pEnd;
    Float2 inter;
    const float t = CircleSweep(*pStart, end, radius, *pSeg, pInter, inter);
    if (t > 0.0f) ReflectOnLine(end, inter, pSeg->normal, pReflect);
    return t;
}

KR_API float KRAnimatedPointToStaticCircle(const KRVec2 *pStart,
                                           const KRVec2 *pEnd,
                                           const KRVec2 *pCtr, float radius,
                                           KRVec2 *pInter) {
    Float2 inter;
    return PointToCircle(Load(*pStart), Load(*pEnd), Load(*pCtr), radius,
                         pInter, inter);
}

KR_API float KRReflectAnimatedPointOnStaticCircle(const KRVec2 *pStart,
                                                  const KRVec2 *pEnd,
                                                  const KRVec2 *pCtr,
                                                  float radius, KRVec2 *pInter,
                                                  KRVec2 *pReflect) {
    const Float2 start = Load(*pStart), ctr = Load(*pCtr);
    Float2 inter;
    const float t = PointToCircle(start, Load(*pEnd), ctr, radius, pInter, inter);
    if (t > 0.0f) ReflectOnCircle(start, inter, ctr, pReflect);
    return t;
}

// The moving circle against the static one is its centre against the
// circle of the summed radii (rounded to float).

KR_API float KRAnimatedCircleToStaticCircle(const KRVec2 *pStart,
                                            const KRVec2 *pEnd, float radius0,
                                            const KRVec2 *pCtr1, float radius1,
                                            KRVec2 *pInter) {
    Float2 inter;
    return PointToCircle(Load(*pStart), Load(*pEnd), Load(*pCtr1),
                         radius0 + radius1, pInter, inter);
}

KR_API float KRReflectAnimatedCircleOnStaticCircle(
    const KRVec2 *pStart, const KRVec2 *pEnd, float radius0,
    const KRVec2 *pCtr1, float radius1, KRVec2 *pInter, KRVec2 *pReflect) {
    const Float2 start = Load(*pStart), ctr = Load(*pCtr1);
    Float2 inter;
    const float t = PointToCircle(start, Load(*pEnd), ctr, radius0 + radius1,
                                  pInter, inter);
    if (t > 0.0f) ReflectOnCircle(start, inter, ctr, pReflect);
    return t;
}

}  // extern "C"
