/*
 * frame/scenes.h - the five frame scenes, drawn by three programs in the
 * same process: Krondel through its KR API, SDL2's own renderer, and a
 * plain OpenGL floor (the same geometry in one buffer, one draw, straight
 * into its window: what no library can beat on the driver).
 *
 *   Empty      clear and present
 *   Triangles  10,000 small triangles, each its own call
 *   Sprites    1,000 textured, alpha-blended 64 x 64 sprites
 *   Text       50 lines of 80 characters in the 8 x 16 face
 *   Mesh       one mesh of 8,192 triangles drawn 50 times
 *
 * World units are the library's at 800 x 600 and zoom 60: x in -80..80,
 * y in -60..60, 5 pixels a unit. Peers draw the same vertices projected to
 * window pixels once, up front. One benchmark iteration is one frame,
 * ended by reading one pixel back so that the frame's rendering is
 * finished inside it. Each benchmark reports fps (wall clock) and cpu_ms,
 * the processor time of the whole process per frame (llvmpipe renders on
 * threads of its own).
 *
 * Depends on: Google Benchmark, d3dx9/font_data.h (the glyphs).
 */
#ifndef KR_BENCH_FRAME_SCENES_H
#define KR_BENCH_FRAME_SCENES_H

#include <benchmark/benchmark.h>
#include <stdint.h>
#include <time.h>

#include <string>
#include <vector>

namespace scenes {

constexpr int kWidth = 800, kHeight = 600;
// Where the peers' windows go: beside and below the library's own (at
// 100, 100), never over it. On an X server a window another one covers
// is not copied on its swap, which flattered whichever was underneath.
constexpr int kSdlWindowX = 1000, kSdlWindowY = 100;
constexpr int kGlWindowX = 100, kGlWindowY = 800;
constexpr int kTriangles = 10000;
constexpr int kSprites = 1000, kSpriteSide = 64;
constexpr int kLines = 50, kColumns = 80, kLineStep = 11, kTextLeft = 10;
constexpr int kMeshTriangles = 8192, kMeshDraws = 50;
constexpr uint32_t kTextColour = 0xFFFFFFFFu;

struct Vertex {  // the library's KRGfxVertex
    float x, y, z;
    uint32_t colour;
    float u, v;
};

struct Geometry {
    std::vector<Vertex> triangles;       // kTriangles x 3, world units
    std::vector<Vertex> mesh;            // kMeshTriangles x 3, world units
    Vertex sprite[6];                    // one sprite, centred on 0, 0
    std::vector<float> spriteX, spriteY; // kSprites positions
    std::vector<uint32_t> spriteTexels;  // kSpriteSide^2, 0xAARRGGBB
    std::vector<std::string> lines;      // kLines of kColumns characters
    std::vector<uint32_t> atlasTexels;   // 128 x 256 glyph atlas
};

const Geometry& TheGeometry();

// World units to window pixels (y down), as the library's camera shows
// them.
inline float PixelX(float x) { return (float)(kWidth / 2 + 5.0 * x); }
inline float PixelY(float y) { return (float)(kHeight / 2 - 5.0 * y); }

// The glyph atlas: 16 x 16 cells of 8 x 16 pixels, white, alpha coverage.
constexpr int kAtlasWidth = 128, kAtlasHeight = 256;

// Runs frames until the benchmark has enough; frame() draws and presents
// one, sync() reads a pixel back.
template <typename Frame, typename Sync>
void RunFrames(benchmark::State& state, Frame frame, Sync sync) {
    timespec t0, t1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(sync());
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    const double cpu = (double)(t1.tv_sec - t0.tv_sec) +
                       (double)(t1.tv_nsec - t0.tv_nsec) * 1e-9;
    state.counters["fps"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpu * 1e3 / (double)state.iterations();
}

// KRSysInit once per process (the library has one window), frames unpaced.
bool StartKrondel();

// Registers a program's five scene benchmarks as "Scene_<scene>/<program>".
using SceneRun = void (*)(benchmark::State&);
bool RegisterScenes(const char* program, SceneRun empty, SceneRun triangles,
                    SceneRun sprites, SceneRun text, SceneRun mesh);

}  // namespace scenes

#endif  // KR_BENCH_FRAME_SCENES_H
