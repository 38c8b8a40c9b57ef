/*
 * prim/prim_krondel.cpp - the scenes through the KR API, in the frame
 * bracket a game runs (KRSysFrameStart, the quads, KRSysFrameEnd with the
 * frame-rate controller at a rate too high to wait).
 *
 * Depends on: the KR API, testing/device.h (the pixel read).
 */
#include "Krondel.h"
#include "prim.h"
#include "testing/device.h"

namespace prim {
namespace {

KRGfxTexture* Texture() {
    static KRGfxTexture* texture = []() -> KRGfxTexture* {
        if (KRSysInit(nullptr, SW_SHOW, kWidth, kHeight, nullptr) != 1) return nullptr;
        KRFrameRateControllerInit(1000000);
        KRGfxSetBlendMode(KR_GFX_BM_BLEND);
        return KRGfxTextureLoadFromMemory(TheQuads().texels.data(), kTextureSide,
                                          kTextureSide);
    }();
    return texture;
}

template <typename Draw>
void Frames(benchmark::State& state, Draw draw) {
    KRGfxTexture* texture = Texture();
    if (!texture) {
        state.SkipWithError("KRSysInit failed");
        return;
    }
    RunFrames(
        state,
        [&] {
            KRSysFrameStart();
            draw(texture);
            KRSysFrameEnd();
        },
        [] { return kr::testing::ReadBackBufferPixel(0, 0); });
}

// Counter-clockwise from the lower-left corner, as the culling wants it.
inline void Quad(float x, float y, uint32_t c) {
    const float x1 = x + kSide, y1 = y + kSide;
    KRGfxQuad(x, y, 0, c, x1, y, 0, c, x1, y1, 0, c, x, y1, 0, c);
}

void QuadScene(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, [&](KRGfxTexture*) {
        for (int i = 0; i < kQuads; ++i) Quad(q.x[i], q.y[i], q.colour[i]);
    });
}

void Positioned(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, [&](KRGfxTexture*) {
        for (int i = 0; i < kQuads; ++i) {
            KRGfxSetPosition(q.x[i], q.y[i]);
            Quad(0, 0, q.colour[i]);
        }
        KRGfxSetPosition(0, 0);
    });
}

void Textured(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, [&](KRGfxTexture* texture) {
        KRGfxTextureSet(texture);
        for (int i = 0; i < kQuads; ++i) Quad(q.x[i], q.y[i], q.colour[i]);
        KRGfxTextureSet(nullptr);
    });
}

const bool sRegistered = RegisterScenes("Krondel", QuadScene, Positioned, Textured);

}  // namespace
}  // namespace prim
