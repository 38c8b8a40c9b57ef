/*
 * frame/scene_sdl.cpp - the scenes through SDL2's own renderer: the
 * "opengl" driver (the same OpenGL driver as Krondel's device), batching
 * on, no vsync, alpha blending. Each call of a Krondel scene is one SDL
 * call here: SDL_RenderGeometry per triangle and per mesh draw,
 * SDL_RenderCopyF per sprite; the text's glyph quads are built each frame
 * and drawn with one SDL_RenderGeometry.
 *
 * Depends on: SDL2, host/host.h (video is up before SDL's window).
 */
#include <SDL.h>

#include "host/host.h"
#include "scenes.h"
#include "support/sdl_frame.h"

namespace scenes {
namespace {

// The window, its renderer and what is drawn with them. Textures belong to the renderer that made
// them, so they are used with this one only.
struct SdlScene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sprite = nullptr;
    SDL_Texture* atlas = nullptr;
    std::vector<SDL_Vertex> triangles, mesh;
    std::vector<SDL_Vertex> glyphs;  // per frame
    std::vector<int> glyphIndices;
};

// Projects the positions, drops z and splits the packed 0xAARRGGBB colour into SDL's r, g, b, a
// bytes: 0xFF102030 becomes 0x10, 0x20, 0x30, 0xFF.
std::vector<SDL_Vertex> ToSdl(const std::vector<Vertex>& in) {
    std::vector<SDL_Vertex> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const uint32_t c = in[i].colour;
        out[i].position = {PixelX(in[i].x), PixelY(in[i].y)};
        out[i].color = {(Uint8)(c >> 16), (Uint8)(c >> 8), (Uint8)c, (Uint8)(c >> 24)};
        out[i].tex_coord = {in[i].u, in[i].v};
    }
    return out;
}

// Texels are packed 0xAARRGGBB words, which is what ARGB8888 means whatever the byte order. The
// pitch is in bytes, so a 64-texel row is 256. Returns null if the texture can't be created.
SDL_Texture* Texture(SDL_Renderer* r, const std::vector<uint32_t>& texels, int w,
                     int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, texels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// Runs its setup once. Each failure returns null, and that null is remembered, so later scenes
// skip instead of trying again.
SdlScene* Scene() {
    static SdlScene* scene = []() -> SdlScene* {
        if (!kr::host::VideoInit()) return nullptr;
        // The hints have to be set before SDL_CreateRenderer, which reads them as it chooses and
        // sets up the driver.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        auto* s = new SdlScene;
        s->window = SDL_CreateWindow("SDL2 scenes", kSdlWindowX, kSdlWindowY, kWidth, kHeight,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!s->window) return nullptr;
        s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED);
        if (!s->renderer) return nullptr;
        SDL_SetRenderDrawBlendMode(s->renderer, SDL_BLENDMODE_BLEND);
        const Geometry& g = TheGeometry();
        // Only the triangles and the mesh are converted up front. Sprites go to SDL as rectangles,
        // and the text is rebuilt in each frame.
        s->triangles = ToSdl(g.triangles);
        s->mesh = ToSdl(g.mesh);
        s->sprite = Texture(s->renderer, g.spriteTexels, kSpriteSide, kSpriteSide);
        s->atlas = Texture(s->renderer, g.atlasTexels, kAtlasWidth, kAtlasHeight);
        // Both textures are required, since a null texture would make SDL draw the text's quads in
        // plain colour.
        if (!s->sprite || !s->atlas) return nullptr;
        return s;
    }();
    return scene;
}

// Each scene passes just its drawing calls as draw. bench::sdl::Frame is handed the renderer and
// those calls, and the pixel is read back from the same renderer.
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

void Empty(benchmark::State& state) {
    Frames(state, [](SdlScene*) {});
}

void Triangles(benchmark::State& state) {
    // Static storage lets the lambda use the array without capturing it. Triangle i is copied from
    // vertices 3i to 3i + 2, so triangle 2 takes 6, 7 and 8.
    static SDL_Vertex staging[3];
    Frames(state, [](SdlScene* s) {
        for (int i = 0; i < kTriangles; ++i) {
            for (int k = 0; k < 3; ++k) staging[k] = s->triangles[3 * i + k];
            SDL_RenderGeometry(s->renderer, nullptr, staging, 3, nullptr, 0);
        }
    });
}

void Sprites(benchmark::State& state) {
    const Geometry& g = TheGeometry();
    Frames(state, [&](SdlScene* s) {
        for (int i = 0; i < kSprites; ++i) {
            // The stored position is the sprite's centre while SDL wants the top left corner,
            // hence half a side off each axis: a sprite at world 0, 10 gets 400 - 32 = 368 and 250
            // - 32 = 218.
            const SDL_FRect dst = {PixelX(g.spriteX[i]) - kSpriteSide / 2.0f,
                                   PixelY(g.spriteY[i]) - kSpriteSide / 2.0f,
                                   (float)kSpriteSide, (float)kSpriteSide};
            // A null source rectangle means the whole texture.
            SDL_RenderCopyF(s->renderer, s->sprite, nullptr, &dst);
        }
    });
}

void Text(benchmark::State& state) {
    const Geometry& g = TheGeometry();
    Frames(state, [&](SdlScene* s) {
        // clear keeps the vectors' storage, so after the first frame the glyphs are refilled
        // without new allocations.
        s->glyphs.clear();
        s->glyphIndices.clear();
        const SDL_Color white = {255, 255, 255, 255};
        for (int l = 0; l < kLines; ++l)
            for (int c = 0; c < kColumns; ++c) {
                const uint8_t glyph = (uint8_t)g.lines[l][c];
                const float x0 = (float)(kTextLeft + c * 8), y0 = (float)(l * kLineStep);
                // Sixteen cells to an atlas row: glyph 97 sits in column 1, row 6, giving u0 = 8 /
                // 128 = 0.0625 and v0 = 96 / 256 = 0.375.
                const float u0 = (glyph % 16) * 8 / (float)kAtlasWidth;
                const float v0 = (glyph / 16) * 16 / (float)kAtlasHeight;
                const float u1 = u0 + 8.0f / kAtlasWidth, v1 = v0 + 16.0f / kAtlasHeight;
                // Taken before the four corners are pushed, so it is the index of this glyph's top
                // left: 0 for the first glyph, 4 for the second.
                const int base = (int)s->glyphs.size();
                s->glyphs.push_back({{x0, y0}, white, {u0, v0}});
                s->glyphs.push_back({{x0 + 8, y0}, white, {u1, v0}});
                s->glyphs.push_back({{x0, y0 + 16}, white, {u0, v1}});
                s->glyphs.push_back({{x0 + 8, y0 + 16}, white, {u1, v1}});
                // Corners go in as top left, top right, bottom left, bottom right. The two
                // triangles share the diagonal from 1 to 2, so a full screen needs 16,000 vertices
                // and 24,000 indices.
                for (int i : {0, 1, 2, 1, 3, 2}) s->glyphIndices.push_back(base + i);
            }
        SDL_RenderGeometry(s->renderer, s->atlas, s->glyphs.data(), (int)s->glyphs.size(),
                           s->glyphIndices.data(), (int)s->glyphIndices.size());
    });
}

void Mesh(benchmark::State& state) {
    Frames(state, [](SdlScene* s) {
        // The vertices are the same in each pass; SDL is handed all 24,576 of them again on each
        // of the 50 calls.
        for (int i = 0; i < kMeshDraws; ++i)
            SDL_RenderGeometry(s->renderer, nullptr, s->mesh.data(), (int)s->mesh.size(),
                               nullptr, 0);
    });
}

// Initialising this constant registers the scenes during static initialisation, ahead of main.
const bool sRegistered =
    RegisterScenes("SDL2", Empty, Triangles, Sprites, Text, Mesh);

}  // namespace
}  // namespace scenes
