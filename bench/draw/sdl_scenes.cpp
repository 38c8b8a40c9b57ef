/*
 * draw/sdl_scenes.cpp - the same scenes through SDL2's own renderer, for
 * comparison: SDL_RenderGeometry on the "opengl" renderer (same OpenGL
 * driver as the device), batching on, no vsync, alpha blending, one
 * geometry call where the device gets one draw call.
 *
 * SDL has no transforms, so the scenes' vertices are projected to window
 * pixels once, before timing; the strips become indexed triangles (the
 * index lists are built once too). Frame: clear, geometry, present, one
 * pixel read.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <string.h>

#include <vector>

#include "host/host.h"
#include "scenes.h"

namespace bench {
namespace {

struct SdlScene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Vertex> triangles, mesh, spheres;
    std::vector<int> stripIndices;  // one strip of kStripVertices
};

std::vector<SDL_Vertex> ToSdl(const Scene& scene, const std::vector<Vertex>& in) {
    std::vector<SDL_Vertex> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        Project(scene, in[i], &out[i].position.x, &out[i].position.y);
        const uint32_t c = in[i].colour;
        out[i].color = {(Uint8)(c >> 16), (Uint8)(c >> 8), (Uint8)c, (Uint8)(c >> 24)};
        out[i].tex_coord = {in[i].u, in[i].v};
    }
    return out;
}

SdlScene* Sdl() {
    static SdlScene* sdl = []() -> SdlScene* {
        if (!kr::host::VideoInit()) return nullptr;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        auto* s = new SdlScene;
        s->window = SDL_CreateWindow("SDL draw", 0, 0, kWidth, kHeight,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!s->window) return nullptr;
        s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED);
        if (!s->renderer) return nullptr;
        SDL_SetRenderDrawBlendMode(s->renderer, SDL_BLENDMODE_BLEND);
        const Scene& scene = TheScene();
        s->triangles = ToSdl(scene, scene.triangles);
        s->mesh = ToSdl(scene, scene.mesh);
        s->spheres = ToSdl(scene, scene.spheres);
        for (int k = 0; k < kStripTriangles; ++k) {
            const int odd = k & 1;
            s->stripIndices.insert(s->stripIndices.end(),
                                   {k, k + 1 + odd, k + 2 - odd});
        }
        return s;
    }();
    return sdl;
}

template <typename Draw>
void RunFrames(benchmark::State& state, Draw draw) {
    SdlScene* s = Sdl();
    if (!s) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(s->renderer, &info);
    state.SetLabel(info.name);
    const SDL_Rect one = {0, 0, 1, 1};
    Uint32 pixel = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(s->renderer, 0, 0, 0, 255);
        SDL_RenderClear(s->renderer);
        draw(s);
        SDL_RenderPresent(s->renderer);
        SDL_RenderReadPixels(s->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(),
                                               benchmark::Counter::kIsRate);
}

void BM_SDL_EmptyFrame(benchmark::State& state) {
    RunFrames(state, [](SdlScene*) {});
}
BENCHMARK(BM_SDL_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SDL_Triangles(benchmark::State& state) {
    static SDL_Vertex staging[3];
    RunFrames(state, [](SdlScene* s) {
        for (int i = 0; i < kTriangleCalls; ++i) {
            memcpy(staging, &s->triangles[3 * i], sizeof staging);
            SDL_RenderGeometry(s->renderer, nullptr, staging, 3, nullptr, 0);
        }
    });
}
BENCHMARK(BM_SDL_Triangles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SDL_Mesh(benchmark::State& state) {
    RunFrames(state, [](SdlScene* s) {
        for (int i = 0; i < kMeshDraws; ++i)
            SDL_RenderGeometry(s->renderer, nullptr, s->mesh.data(), (int)s->mesh.size(),
                               nullptr, 0);
    });
}
BENCHMARK(BM_SDL_Mesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SDL_Spheres(benchmark::State& state) {
    RunFrames(state, [](SdlScene* s) {
        for (int strip = 0; strip < kSpheres * kStripsPerSphere; ++strip)
            SDL_RenderGeometry(s->renderer, nullptr,
                               &s->spheres[(size_t)strip * kStripVertices],
                               kStripVertices, s->stripIndices.data(),
                               (int)s->stripIndices.size());
    });
}
BENCHMARK(BM_SDL_Spheres)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench
