// What the math's rounding rule (named values formed in double, rounded
// once) costs: each Krondel operation beside the same steps written plainly
// in float. The pairs share a name and sort together:
//   BM_<Operation>/Krondel and BM_<Operation>/PlainFloat.
// The trigonometric functions, the library's own, stand beside the C
// library's: BM_<Function>/Krondel and BM_<Function>/CLibrary.
// The plain versions are kept out of line, like the library's functions, so
// that both sides pay one call.
#include <benchmark/benchmark.h>
#include <math.h>

#include <vector>

#include "KRMath.h"
#include "KRMtx33.h"
#include "KRVec2.h"

namespace {

// Inputs vary a little from call to call, so that nothing is folded away
// and branches are not all taken the same way.
constexpr int INPUT_COUNT = 1024;  // a power of two: the index wraps by mask

// The top 24 bits of each step fit a float exactly and are scaled to 0..1, so scale 8 and offset
// -4 spread points over -4..4. The seed restarts on each call: two arrays made here hold the same
// pattern, differing only by scale and offset.
std::vector<KRVec2> Points(float scale, float offset) {
    std::vector<KRVec2> points(INPUT_COUNT);
    unsigned seed = 12345u;
    for (KRVec2 &p : points) {
        seed = seed * 1664525u + 1013904223u;
        p.x = offset + scale * (float)(seed >> 8) / 16777216.0f;
        seed = seed * 1664525u + 1013904223u;
        p.y = offset + scale * (float)(seed >> 8) / 16777216.0f;
    }
    return points;
}

// ---- The plain float versions ---------------------------------------------

__attribute__((noinline)) void PlainNormalize(KRVec2 *r, const KRVec2 *a) {
    // The length is taken before anything is written, so r and a may be the same vector. A zero
    // vector would divide 0 by 0 and give NaN.
    const float length = sqrtf(a->x * a->x + a->y * a->y);
    r->x = a->x / length;
    r->y = a->y / length;
}

// The product a x b is formed in a local matrix, since writing straight into r would spoil the
// operands when r is also a or b.
__attribute__((noinline)) void PlainConcat(KRMtx33 *r, const KRMtx33 *a, const KRMtx33 *b) {
    KRMtx33 p;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j];
    *r = p;
}

// Only the top two rows are read: the points count as having a third coordinate of 1, and column 2
// is the translation. x and y are copied first, so r may be the same array as v.
__attribute__((noinline)) void PlainMultVecArray(KRVec2 *r, const KRMtx33 *m, const KRVec2 *v,
                                                 int count) {
    for (int i = 0; i < count; ++i) {
        const float x = v[i].x, y = v[i].y;
        r[i].x = m->m[0][0] * x + m->m[0][1] * y + m->m[0][2];
        r[i].y = m->m[1][0] * x + m->m[1][1] * y + m->m[1][2];
    }
}

// The same steps as the library (argument test included), in float.
__attribute__((noinline)) float PlainDistPointToRect(const KRVec2 *p, const KRVec2 *c, float sx,
                                                     float sy) {
    // Written as a negated conjunction so that a NaN size, which fails each comparison, traps
    // along with null pointers and negative sizes.
    if (!(p && c && sx >= 0.0f && sy >= 0.0f)) __builtin_trap();
    const float dx = p->x - c->x, dy = p->y - c->y, hx = sx * 0.5f, hy = sy * 0.5f;
    // Outside on at least one axis. Clamping the offset to the half sizes gives the nearest point
    // of the rectangle, at a side or a corner. For a 4 x 3 rectangle and an offset of 5, 0.5 that
    // point is 2, 0.5 and the distance 3.
    if (hx < fabsf(dx) || hy < fabsf(dy)) {
        const float qx = dx < -hx ? -hx : dx > hx ? hx : dx;
        const float qy = dy < -hy ? -hy : dy > hy ? hy : dy;
        const float ex = dx - qx, ey = dy - qy;
        return sqrtf(ex * ex + ey * ey);
    }
    // Inside, the result is minus the depth to the nearest side. With the same 4 x 3 rectangle and
    // an offset of 1.5, 0 the depths are 0.5 and 1.5, so it returns -0.5.
    const float penX = hx - fabsf(dx), penY = hy - fabsf(dy);
    return penY <= penX ? -penY : -penX;
}

__attribute__((noinline)) int PlainTestCircleToRect(const KRVec2 *c, float radius,
                                                    const KRVec2 *rect, float sx, float sy) {
    // The distance is negative inside the rectangle, so a circle centred there always hits for a
    // radius of zero or more. The comparison is strict: a circle that just touches from outside is
    // a miss.
    return PlainDistPointToRect(c, rect, sx, sy) < radius ? 1 : 0;
}

// Gives the fraction t of the move from s to e at which the circle touches the segment, or -1 for
// a miss. inter receives the circle's centre at that moment, not the point of contact, and is left
// alone on a miss.
__attribute__((noinline)) float PlainCircleToSegment(const KRVec2 *s, const KRVec2 *e, float radius,
                                                     const KRLineSegment2D *seg, KRVec2 *inter) {
    const KRVec2 n = seg->normal;
    const float dS = n.x * s->x + n.y * s->y, dE = n.x * e->x + n.y * e->y;
    // Signed heights of the two ends of the move above the segment's line. When both are more than
    // a radius away on the same side, the circle can't reach the line.
    const float hS = dS - seg->nDotP0, hE = dE - seg->nDotP0;
    if (hS < -radius && hE < -radius) return -1.0f;
    if (hS > radius && hE > radius) return -1.0f;
    const float vx = e->x - s->x, vy = e->y - s->y;
    const float nv = n.x * vx + n.y * vy;
    // A move almost parallel to the line would make the division for t blow up, so it counts as a
    // miss.
    if (fabsf(nv) < 0.00001f) return -1.0f;
    // Contact comes when the centre is one radius from the line, on the side where it started.
    // From height 3 to -2 with radius 0.5, t = (-3 + 0.5) / -5 = 0.5.
    const float offset = hS < 0.0f ? -radius : radius;
    const float nP0 = n.x * seg->p0.x + n.y * seg->p0.y;
    const float t = (nP0 - dS + offset) / nv;
    const float bx = s->x + vx * t, by = s->y + vy * t;
    const KRVec2 p0 = seg->p0, p1 = seg->p1;
    // Two dot products check that the centre at contact lies between the segment's ends, measured
    // along it. There is no rounded cap: a circle that would only clip an end from beyond it is a
    // miss.
    if ((p1.x - p0.x) * (bx - p0.x) + (p1.y - p0.y) * (by - p0.y) < 0.0f) return -1.0f;
    if ((p0.x - p1.x) * (bx - p1.x) + (p0.y - p1.y) * (by - p1.y) < 0.0f) return -1.0f;
    inter->x = bx;
    inter->y = by;
    return t;
}

// Returns the fraction of the move at first contact, or -1 for a miss. s and e must differ,
// because the move's length is a divisor.
__attribute__((noinline)) float PlainReflectCircleOnCircle(const KRVec2 *s, const KRVec2 *e,
                                                           float radius0, const KRVec2 *c,
                                                           float radius1, KRVec2 *inter,
                                                           KRVec2 *reflect) {
    // Growing the still circle by the moving one's radius turns the problem into a point
    // travelling along a line towards a circle.
    const float radius = radius0 + radius1;
    const float mx = c->x - s->x, my = c->y - s->y;
    const float vx = e->x - s->x, vy = e->y - s->y;
    const float len = sqrtf(vx * vx + vy * vy);
    const float ux = vx / len, uy = vy / len;
    const float proj = ux * mx + uy * my;
    const float dsq = mx * mx + my * my, rsq = radius * radius;
    // Circles that already overlap while the move leads away from the centre are not reported as a
    // hit.
    if (proj < 0.0f && rsq > dsq) return -1.0f;
    // By Pythagoras, the squared distance from the still circle's centre to the line of travel.
    // Beyond the joint radius the paths never meet, and the test also keeps the square root below
    // from going negative.
    const float nsq = dsq - proj * proj;
    if (nsq > rsq) return -1.0f;
    // Steps back from the closest approach to the near crossing. From -8, 0 to 8, 0 past a circle
    // at the origin with joint radius 1.5, t = (8 - 1.5) / 16 = 0.40625 and the centre stops at x
    // = -1.5.
    const float t = (proj - sqrtf(rsq - nsq)) / len;
    const float ix = s->x + vx * t, iy = s->y + vy * t;
    inter->x = ix;
    inter->y = iy;
    // Drops a contact that lies beyond e. inter has already been written by then, so a caller has
    // to go by the returned value.
    if ((s->x - e->x) * (ix - e->x) + (s->y - e->y) * (iy - e->y) < 0.0f) return -1.0f;
    if (t > 0.0f) {
        float nx = ix - c->x, ny = iy - c->y;
        const float ln = sqrtf(nx * nx + ny * ny);
        nx /= ln;
        ny /= ln;
        const float rx = s->x - ix, ry = s->y - iy;
        // Mirrors the way back to the start about the contact normal. In the head-on case above
        // the way back is -6.5, 0 and the normal -1, 0, so reflect is again -6.5, 0. It is as long
        // as the path to the contact, and is written only for t above 0.
        const float d2 = 2.0f * (nx * rx + ny * ry);
        reflect->x = nx * d2 - rx;
        reflect->y = ny * d2 - ry;
    }
    return t;
}

// The C library's functions as the trigonometric wrappers used to call
// them: widened to double, rounded back to float.
__attribute__((noinline)) float LibSin(float x) { return (float)sin((double)x); }
__attribute__((noinline)) float LibCos(float x) { return (float)cos((double)x); }
__attribute__((noinline)) float LibTan(float x) { return (float)tan((double)x); }
// asin and acos are defined on [-1, 1] only and give NaN outside it, so their inputs have to be
// spread with scale 2 and offset -1.
__attribute__((noinline)) float LibASin(float x) { return (float)asin((double)x); }
__attribute__((noinline)) float LibACos(float x) { return (float)acos((double)x); }
__attribute__((noinline)) float LibATan(float x) { return (float)atan((double)x); }

// ---- Benchmarks -------------------------------------------------------------

// One scalar function over inputs spread on [offset, offset + scale).
template <float (*Function)(float), int kScale, int kOffset>
void BM_Scalar(benchmark::State &state) {
    // Scale and offset are whole-number template arguments, fixed for each registration, and only
    // the x of each point is used.
    const std::vector<KRVec2> in = Points((float)kScale, (float)kOffset);
    unsigned i = 0;
    for (auto _ : state) {
        // The counter can run on and wrap freely: 1024 divides the range of unsigned, so the
        // masked index goes from 1023 back to 0 without a jump.
        const float r = Function(in[i++ & (INPUT_COUNT - 1)].x);
        benchmark::DoNotOptimize(r);
    }
}

template <void (*Normalize)(KRVec2 *, const KRVec2 *)>
void BM_Vec2Normalize(benchmark::State &state) {
    // Components start at 0.5, so no input has zero length.
    const std::vector<KRVec2> in = Points(10.0f, 0.5f);
    KRVec2 r;
    unsigned i = 0;
    for (auto _ : state) {
        Normalize(&r, &in[i++ & (INPUT_COUNT - 1)]);
        benchmark::DoNotOptimize(r);
    }
}

template <void (*Concat)(KRMtx33 *, const KRMtx33 *, const KRMtx33 *)>
void BM_Mtx33Concat(benchmark::State &state) {
    // 64 matrices, a power of two, so that the loop can wrap its index with & 63. Each mixes its
    // own rotation, translation and scale.
    std::vector<KRMtx33> mats(64);
    for (size_t k = 0; k < mats.size(); ++k) {
        KRMtx33Rot(&mats[k], 0.1f * (float)k);
        KRMtx33TransApply(&mats[k], &mats[k], (float)k, -0.5f * (float)k);
        KRMtx33ScaleApply(&mats[k], &mats[k], 1.0f + 0.01f * (float)k, 0.9f);
    }
    KRMtx33 r;
    unsigned i = 0;
    for (auto _ : state) {
        // Pairs each matrix with the one 17 places on, so the operands always differ: 50 goes with
        // 67 & 63 = 3.
        Concat(&r, &mats[i & 63], &mats[(i + 17) & 63]);
        ++i;
        benchmark::DoNotOptimize(r);
    }
}

template <void (*MultVecArray)(KRVec2 *, const KRMtx33 *, const KRVec2 *, int)>
void BM_Mtx33MultVecArray(benchmark::State &state) {
    const std::vector<KRVec2> in = Points(100.0f, -50.0f);
    // The output is allocated before timing starts, and the batch of 1000 stays within the 1024
    // input points.
    std::vector<KRVec2> out(1000);
    KRMtx33 m;
    KRMtx33Rot(&m, 0.3f);
    KRMtx33TransApply(&m, &m, 2.0f, -3.0f);
    for (auto _ : state) {
        MultVecArray(out.data(), &m, in.data(), 1000);
        benchmark::ClobberMemory();
    }
    // Adds a points-per-second rate, since one iteration covers 1000 points.
    state.SetItemsProcessed(state.iterations() * 1000);
}

template <int (*TestCircleToRect)(const KRVec2 *, float, const KRVec2 *, float, float)>
void BM_TestCircleToRect(benchmark::State &state) {
    // Centres around a 4 x 3 rectangle: inside, outside and past corners.
    const std::vector<KRVec2> centres = Points(8.0f, -4.0f);
    const KRVec2 rect = {0.25f, -0.5f};
    unsigned i = 0;
    for (auto _ : state) {
        // Passing the function as a template argument gives both sides the same loop, so the
        // difference between the two results lies in the function called.
        const int hit = TestCircleToRect(&centres[i++ & (INPUT_COUNT - 1)], 0.75f, &rect, 4.0f, 3.0f);
        benchmark::DoNotOptimize(hit);
    }
}

template <float (*CircleToSegment)(const KRVec2 *, const KRVec2 *, float, const KRLineSegment2D *,
                                   KRVec2 *)>
void BM_AnimatedCircleToStaticLineSegment(benchmark::State &state) {
    // Moves from above a slanted segment to below it; most hit.
    const std::vector<KRVec2> starts = Points(6.0f, 2.0f);
    // The same pattern as starts, moved by -10 on both axes, so each move is the same diagonal
    // step from a different place.
    const std::vector<KRVec2> ends = Points(6.0f, -8.0f);
    const KRVec2 p0 = {-10.0f, -1.0f}, p1 = {10.0f, 1.0f};
    KRLineSegment2D seg;
    // The segment is prepared once outside the loop, so neither side's time includes building it.
    KRBuildLineSegment2D(&seg, &p0, &p1);
    KRVec2 inter = {0, 0};
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (INPUT_COUNT - 1);
        const float t = CircleToSegment(&starts[k], &ends[k], 0.5f, &seg, &inter);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(inter);
    }
}

template <float (*ReflectCircleOnCircle)(const KRVec2 *, const KRVec2 *, float, const KRVec2 *,
                                         float, KRVec2 *, KRVec2 *)>
void BM_ReflectAnimatedCircleOnStaticCircle(benchmark::State &state) {
    // Moves from the left across a circle at the origin; most hit.
    const std::vector<KRVec2> starts = Points(2.0f, -1.0f);
    // With the same pattern in both arrays, shifting x by 8 either way makes each path level and
    // 16 long, at heights from -1 to 1. That is within the joint radius of 1.5.
    std::vector<KRVec2> ends = Points(2.0f, -1.0f);
    std::vector<KRVec2> from = starts;
    for (KRVec2 &s : from) s.x -= 8.0f;
    for (KRVec2 &e : ends) e.x += 8.0f;
    const KRVec2 centre = {0, 0};
    KRVec2 inter = {0, 0}, reflect = {0, 0};
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (INPUT_COUNT - 1);
        const float t = ReflectCircleOnCircle(&from[k], &ends[k], 0.5f, &centre, 1.0f, &inter, &reflect);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(inter);
        benchmark::DoNotOptimize(reflect);
    }
}

}  // namespace

// The explicit names replace the ones made from the template arguments. Both halves of a pair must
// keep the same text before the slash to be listed together.
BENCHMARK(BM_Vec2Normalize<KRVec2Normalize>)->Name("BM_Vec2Normalize/Krondel");
BENCHMARK(BM_Vec2Normalize<PlainNormalize>)->Name("BM_Vec2Normalize/PlainFloat");
BENCHMARK(BM_Mtx33Concat<KRMtx33Concat>)->Name("BM_Mtx33Concat/Krondel");
BENCHMARK(BM_Mtx33Concat<PlainConcat>)->Name("BM_Mtx33Concat/PlainFloat");
BENCHMARK(BM_Mtx33MultVecArray<KRMtx33MultVecArray>)->Name("BM_Mtx33MultVecArray1000/Krondel");
BENCHMARK(BM_Mtx33MultVecArray<PlainMultVecArray>)->Name("BM_Mtx33MultVecArray1000/PlainFloat");
BENCHMARK(BM_TestCircleToRect<KRTestCircleToRect>)->Name("BM_TestCircleToRect/Krondel");
BENCHMARK(BM_TestCircleToRect<PlainTestCircleToRect>)->Name("BM_TestCircleToRect/PlainFloat");
BENCHMARK(BM_AnimatedCircleToStaticLineSegment<KRAnimatedCircleToStaticLineSegment>)
    ->Name("BM_AnimatedCircleToStaticLineSegment/Krondel");
BENCHMARK(BM_AnimatedCircleToStaticLineSegment<PlainCircleToSegment>)
    ->Name("BM_AnimatedCircleToStaticLineSegment/PlainFloat");
BENCHMARK(BM_ReflectAnimatedCircleOnStaticCircle<KRReflectAnimatedCircleOnStaticCircle>)
    ->Name("BM_ReflectAnimatedCircleOnStaticCircle/Krondel");
BENCHMARK(BM_ReflectAnimatedCircleOnStaticCircle<PlainReflectCircleOnCircle>)
    ->Name("BM_ReflectAnimatedCircleOnStaticCircle/PlainFloat");

// Angles over a few turns either way; arc sines and cosines over [-1, 1];
// arc tangents over [-20, 20].
BENCHMARK(BM_Scalar<KRSin, 25, -12>)->Name("BM_Sin/Krondel");
// The two numbers are scale and offset: 25 and -12 spread the angles over about -12 to 13 radians,
// roughly two turns each way.
BENCHMARK(BM_Scalar<LibSin, 25, -12>)->Name("BM_Sin/CLibrary");
BENCHMARK(BM_Scalar<KRCos, 25, -12>)->Name("BM_Cos/Krondel");
BENCHMARK(BM_Scalar<LibCos, 25, -12>)->Name("BM_Cos/CLibrary");
BENCHMARK(BM_Scalar<KRTan, 25, -12>)->Name("BM_Tan/Krondel");
BENCHMARK(BM_Scalar<LibTan, 25, -12>)->Name("BM_Tan/CLibrary");
BENCHMARK(BM_Scalar<KRASin, 2, -1>)->Name("BM_ASin/Krondel");
BENCHMARK(BM_Scalar<LibASin, 2, -1>)->Name("BM_ASin/CLibrary");
BENCHMARK(BM_Scalar<KRACos, 2, -1>)->Name("BM_ACos/Krondel");
BENCHMARK(BM_Scalar<LibACos, 2, -1>)->Name("BM_ACos/CLibrary");
BENCHMARK(BM_Scalar<KRATan, 40, -20>)->Name("BM_ATan/Krondel");
BENCHMARK(BM_Scalar<LibATan, 40, -20>)->Name("BM_ATan/CLibrary");

// Supplies main, so this file is linked into a program separate from the frame benchmarks.
BENCHMARK_MAIN();
