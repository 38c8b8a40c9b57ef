/*
 * prim/prim.cpp - the quads of prim.h (a fixed pseudo-random sequence),
 * the thread clock and the scenes' registration.
 */
#include "prim.h"
#include "support/sequence.h"

#include <time.h>

#include <string>

namespace prim {
namespace {

// Next and Random share this one generator, so the order of the calls in Build decides which quad
// gets which values.
bench::Sequence sSequence;

uint32_t Next() { return sSequence.Next(); }
float Random(float lo, float hi) { return sSequence.Random(lo, hi); }

Quads Build() {
    Quads q;
    for (int i = 0; i < kQuads; ++i) {
        // Stays a unit inside the visible area: x = 79 gives pixel 400 + 395 = 795, and the
        // one-pixel quad ends at 796 of 800.
        const float x = Random(-79, 79), y = Random(-59, 59);
        q.x.push_back(x);
        q.y.push_back(y);
        q.px.push_back(PixelX(x));
        q.py.push_back(PixelY(y));
        // The OR forces alpha to 255, so quads are opaque even with blending on.
        q.colour.push_back(0xFF000000u | Next());
    }
    for (int t = 0; t < kTextureSide * kTextureSide; ++t)
        q.texels.push_back(0xFF000000u | Next());
    return q;
}

}  // namespace

const Quads& TheQuads() {
    // Built on the first call and then shared, so the programs draw identical quads.
    static const Quads quads = Build();
    return quads;
}

// Time spent asleep or in other threads is not counted; only differences between two calls matter.
double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

bool RegisterScenes(const char* program, SceneRun quad, SceneRun positioned,
                    SceneRun textured) {
    const struct {
        const char* scene;
        SceneRun run;
    } scenes[] = {{"Quad", quad}, {"Positioned", positioned}, {"Textured", textured}};
    for (const auto& s : scenes) {
        const std::string name = std::string("Prim_") + s.scene + "/" + program;
        benchmark::RegisterBenchmark(name.c_str(), s.run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The constant result lets each program register from a namespace-scope initialiser, before
    // main runs the benchmarks.
    return true;
}

}  // namespace prim
