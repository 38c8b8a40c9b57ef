/*
 * prim/prim.h - what one primitive costs the library itself: 100,000 tiny
 * quads a frame, drawn by three programs in one process, with the GL
 * driver's draw calls dropped (shim/drop_draws.c), so that what is left
 * on the main thread is the program's own work and the driver's
 * bookkeeping (uploads, state, swaps):
 *
 *   Krondel   KRGfxQuad, inside KRSysFrameStart / KRSysFrameEnd
 *   SDL2      one SDL_RenderGeometry per quad (4 vertices, 6 indices), the
 *             "opengl" renderer with batching
 *   PlainGL   the floor: each quad's vertices written into one array, one
 *             upload, one draw a frame
 *
 * The three scenes:
 *
 *   Quad         the quad's corners given in place
 *   Positioned   KRGfxSetPosition, then the quad around the origin (the
 *                peers add the position to the corners themselves)
 *   Textured     KRGfxTextureSet once a frame, then textured quads
 *
 * Each benchmark reports ns_per_prim: the main thread's processor time
 * per quad, whole frames included; and dropped_draws, the draw calls a
 * frame made that the shim dropped. The quads cover one pixel each, so that
 * with the draws kept (KR_PRIM_KEEP_DRAWS=1) the rasteriser still costs
 * little.
 *
 * The shim is named to SDL as both its GL and its EGL driver (main.cpp),
 * so that every program's entry points come through it.
 *
 * Run (headless): env -u DISPLAY build/<dir>/bench/bench_prim
 *      --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
 *      --benchmark_report_aggregates_only=true
 *
 * Depends on: Google Benchmark, SDL2 (the peers), the KR API.
 */
#ifndef KR_BENCH_PRIM_PRIM_H
#define KR_BENCH_PRIM_PRIM_H

#include <benchmark/benchmark.h>
#include <stdint.h>

#include <vector>

namespace prim {

constexpr int kWidth = 800, kHeight = 600;
// Beside and below the library's window (at 100, 100), never over it.
constexpr int kSdlWindowX = 1000, kSdlWindowY = 100;
constexpr int kGlWindowX = 100, kGlWindowY = 800;
constexpr int kQuads = 100000;
constexpr float kSide = 0.2f;  // world units: one pixel at zoom 60
constexpr int kTextureSide = 8;

// Where the quads go, in world units (x right, y up; the library's camera
// at zoom 60 shows x in -80..80, y in -60..60, 5 pixels a unit) and in
// window pixels (y down) for the peers.
struct Quads {
    std::vector<float> x, y;    // lower-left corners, world
    std::vector<float> px, py;  // the same corners, pixels
    std::vector<uint32_t> colour;
    std::vector<uint32_t> texels;  // kTextureSide^2, 0xAARRGGBB
};

const Quads& TheQuads();

inline float PixelX(float x) { return (float)(kWidth / 2 + 5.0 * x); }
inline float PixelY(float y) { return (float)(kHeight / 2 - 5.0 * y); }
constexpr float kPixelSide = 5.0f * kSide;

// The calling thread's processor time.
double ThreadSeconds();
// Draws the shim has dropped so far (0 when the real driver draws).
uint64_t DroppedDraws();

// Runs frames until the benchmark has enough and reports ns_per_prim and
// dropped_draws; frame() draws and presents one, sync() reads a pixel back.
template <typename Frame, typename Sync>
void RunFrames(benchmark::State& state, Frame frame, Sync sync) {
    frame();  // the first frame after a switch makes the driver catch up
    benchmark::DoNotOptimize(sync());
    const uint64_t dropped = DroppedDraws();
    const double t0 = ThreadSeconds();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(sync());
    }
    const double cpu = ThreadSeconds() - t0;
    const double frames = (double)state.iterations();
    state.counters["ns_per_prim"] = cpu * 1e9 / (frames * kQuads);
    state.counters["dropped_draws"] = (double)(DroppedDraws() - dropped) / frames;
}

// Registers a program's three scenes as "Prim_<scene>/<program>".
using SceneRun = void (*)(benchmark::State&);
bool RegisterScenes(const char* program, SceneRun quad, SceneRun positioned,
                    SceneRun textured);

}  // namespace prim

#endif  // KR_BENCH_PRIM_PRIM_H
