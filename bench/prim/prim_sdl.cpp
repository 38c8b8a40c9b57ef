/*
 * prim/prim_sdl.cpp - the scenes through SDL2's own renderer: the
 * "opengl" driver (the same GL driver as Krondel's device), batching on,
 * no vsync, alpha blending; one SDL_RenderGeometry of 4 vertices and 6
 * indices per quad.
 *
 * Depends on: SDL2, host/host.h (video is up before SDL's window).
 */
#include <SDL.h>

#include "host/host.h"
#include "prim.h"
#include "support/sdl_frame.h"

namespace prim {
namespace {

struct SdlScene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

SdlScene* Scene() {
    static SdlScene* scene = []() -> SdlScene* {
        if (!kr::host::VideoInit()) return nullptr;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        auto* s = new SdlScene;
        s->window = SDL_CreateWindow("SDL2 quads", kSdlWindowX, kSdlWindowY, kWidth,
                                     kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!s->window) return nullptr;
        s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED);
        if (!s->renderer) return nullptr;
        SDL_SetRenderDrawBlendMode(s->renderer, SDL_BLENDMODE_BLEND);
        s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, kTextureSide,
                                       kTextureSide);
        if (!s->texture) return nullptr;
        SDL_UpdateTexture(s->texture, nullptr, TheQuads().texels.data(),
                          kTextureSide * 4);
        SDL_SetTextureBlendMode(s->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(s->texture, SDL_ScaleModeNearest);
        return s;
    }();
    return scene;
}

template <typename Draw>
void Frames(benchmark::State& state, Draw draw) {
    SdlScene* s = Scene();
    if (!s) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    RunFrames(
        state, [&] { bench::sdl::Frame(s->renderer, [&] { draw(s); }); },
        [&] { return bench::sdl::FirstPixel(s->renderer); });
}

const int kIndices[6] = {0, 1, 3, 1, 3, 2};

// The corners in window pixels, from the lower-left one (x, y).
inline void Quad(SDL_Renderer* r, SDL_Texture* t, float x, float y, uint32_t c) {
    const SDL_Color colour = {(Uint8)(c >> 16), (Uint8)(c >> 8), (Uint8)c,
                              (Uint8)(c >> 24)};
    const float x1 = x + kPixelSide, y1 = y - kPixelSide;
    const SDL_Vertex v[4] = {{{x, y}, colour, {0, 1}},
                             {{x1, y}, colour, {1, 1}},
                             {{x1, y1}, colour, {1, 0}},
                             {{x, y1}, colour, {0, 0}}};
    SDL_RenderGeometry(r, t, v, 4, kIndices, 6);
}

void QuadScene(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, [&](SdlScene* s) {
        for (int i = 0; i < kQuads; ++i)
            Quad(s->renderer, nullptr, q.px[i], q.py[i], q.colour[i]);
    });
}

// SDL has no world transform: the caller moves the corners.
void Positioned(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, [&](SdlScene* s) {
        for (int i = 0; i < kQuads; ++i) {
            const float dx = q.px[i] - PixelX(0), dy = q.py[i] - PixelY(0);
            Quad(s->renderer, nullptr, PixelX(0) + dx, PixelY(0) + dy, q.colour[i]);
        }
    });
}

void Textured(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, [&](SdlScene* s) {
        for (int i = 0; i < kQuads; ++i)
            Quad(s->renderer, s->texture, q.px[i], q.py[i], q.colour[i]);
    });
}

const bool sRegistered = RegisterScenes("SDL2", QuadScene, Positioned, Textured);

}  // namespace
}  // namespace prim
