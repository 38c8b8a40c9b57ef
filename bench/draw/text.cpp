// Text throughput (frames per second, wall clock), headless at 800 x 600:
// 50 lines of 80 characters per frame, each line one ID3DXFont::DrawTextA
// call with the embedded face, as KRGfxPrint makes it. Beside it, in the
// same run on the same OpenGL driver, the same glyphs from the same atlas
// through SDL2's own renderer ("opengl"): one SDL_RenderCopy per glyph, and
// one SDL_RenderGeometry of every glyph quad. A frame is clear + text +
// present (no vsync) + one pixel read back, so the GPU's work is counted.
// The program's main is in the draw folder's other file.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <string.h>

#include <string>
#include <vector>

#include "d3dx9/font_data.h"
#include "platform/d3dx9.h"
#include "scenes.h"
#include "testing/device.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kLines = 50, kColumns = 80;
// Lines 11 pixels apart so that all 50 lie inside the back buffer.
constexpr int kLineStep = 11;

std::vector<std::string> MakeLines() {
    std::vector<std::string> lines;
    for (int l = 0; l < kLines; ++l) {
        std::string line;
        for (int c = 0; c < kColumns; ++c)
            line += (char)(33 + (l * 7 + c) % 94);
        lines.push_back(line);
    }
    return lines;
}

// A window, a device and the font, as the library sets them up.
struct TextScene {
    IDirect3DDevice9* device = nullptr;
    ID3DXFont* font = nullptr;

    bool Start() {
        device = bench::CreateBenchDevice("TextBench");
        if (!device) return false;
        D3DXFONT_DESCA desc = {};
        desc.Height = 16;
        desc.Weight = FW_NORMAL;
        desc.CharSet = DEFAULT_CHARSET;
        desc.OutputPrecision = OUT_TT_PRECIS;
        strcpy(desc.FaceName, "Terminal");
        return D3DXCreateFontIndirectA(device, &desc, &font) == D3D_OK;
    }
};

TextScene* Scene() {
    static TextScene* scene = [] {
        auto* s = new TextScene;
        if (!s->Start()) {
            delete s;
            return (TextScene*)nullptr;
        }
        return s;
    }();
    return scene;
}

void BM_DrawTextA_50x80(benchmark::State& state) {
    TextScene* scene = Scene();
    if (!scene) {
        state.SkipWithError("no device");
        return;
    }
    const std::vector<std::string> lines = MakeLines();
    IDirect3DDevice9* d = scene->device;
    for (auto _ : state) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000,
                 1.0f, 0);
        d->BeginScene();
        for (int l = 0; l < kLines; ++l) {
            RECT rect = {10, l * kLineStep, kWidth - 1, kHeight - 1};
            scene->font->DrawTextA(nullptr, lines[l].c_str(), -1, &rect, 0,
                                   0xFFFFFFFF);
        }
        d->EndScene();
        d->Present(nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(kr::testing::ReadBackBufferPixel(0, 0, d));
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTextA_50x80)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The same through SDL2's renderer ----

struct SdlScene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;

    bool Start() {
        // The device scene brings the host's video up (offscreen when there
        // is no display); this window shares it.
        if (!Scene()) return false;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless it is asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window = SDL_CreateWindow("SDL text", 100, 100, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) return false;
        // The font's atlas: 16 x 16 cells of 8 x 16, white, alpha = coverage.
        std::vector<uint32_t> texels(128 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 128; ++x) {
                int glyph = (y / 16) * 16 + x / 8;
                bool lit =
                    kr::d3dx9::kGlyphRows[glyph][y % 16] & (0x80 >> (x % 8));
                texels[(size_t)y * 128 + x] = lit ? 0xFFFFFFFF : 0x00FFFFFF;
            }
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STATIC, 128, 256);
        if (!atlas) return false;
        SDL_UpdateTexture(atlas, nullptr, texels.data(), 128 * 4);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas, SDL_ScaleModeNearest);
        return true;
    }

    void Finish() {
        SDL_RenderPresent(renderer);
        SDL_Rect one = {0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                             4);
        benchmark::DoNotOptimize(pixel);
    }
};

SdlScene* Sdl() {
    static SdlScene* scene = [] {
        auto* s = new SdlScene;
        return s->Start() ? s : (SdlScene*)nullptr;
    }();
    return scene;
}

void BM_SdlRenderCopy_50x80(benchmark::State& state) {
    SdlScene* sdl = Sdl();
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::string> lines = MakeLines();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl->renderer);
        for (int l = 0; l < kLines; ++l)
            for (int c = 0; c < kColumns; ++c) {
                uint8_t glyph = (uint8_t)lines[l][c];
                SDL_Rect src = {(glyph % 16) * 8, (glyph / 16) * 16, 8, 16};
                SDL_Rect dst = {10 + c * 8, l * kLineStep, 8, 16};
                SDL_RenderCopy(sdl->renderer, sdl->atlas, &src, &dst);
            }
        sdl->Finish();
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SdlRenderCopy_50x80)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlRenderGeometry_50x80(benchmark::State& state) {
    SdlScene* sdl = Sdl();
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::string> lines = MakeLines();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl->renderer);
        // Built every frame, as DrawTextA builds its quads.
        vertices.clear();
        indices.clear();
        const SDL_Color white = {255, 255, 255, 255};
        for (int l = 0; l < kLines; ++l)
            for (int c = 0; c < kColumns; ++c) {
                uint8_t glyph = (uint8_t)lines[l][c];
                float x0 = 10.0f + c * 8, y0 = (float)(l * kLineStep);
                float u0 = (glyph % 16) * 8 / 128.0f,
                      v0 = (glyph / 16) * 16 / 256.0f;
                float u1 = u0 + 8 / 128.0f, v1 = v0 + 16 / 256.0f;
                int base = (int)vertices.size();
                vertices.push_back({{x0, y0}, white, {u0, v0}});
                vertices.push_back({{x0 + 8, y0}, white, {u1, v0}});
                vertices.push_back({{x0, y0 + 16}, white, {u0, v1}});
                vertices.push_back({{x0 + 8, y0 + 16}, white, {u1, v1}});
                for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(base + i);
            }
        SDL_RenderGeometry(sdl->renderer, sdl->atlas, vertices.data(),
                           (int)vertices.size(), indices.data(),
                           (int)indices.size());
        sdl->Finish();
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SdlRenderGeometry_50x80)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
