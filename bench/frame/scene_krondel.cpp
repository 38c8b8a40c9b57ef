/*
 * frame/scene_krondel.cpp - the scenes through Krondel's own API, in the
 * frame bracket a game runs: KRSysFrameStart, the drawing, KRSysFrameEnd
 * (present, the controller's end at a rate too high to wait, one message).
 *
 * Depends on: the KR API, testing/device.h (the pixel read).
 */
#include "Krondel.h"
#include "scenes.h"
#include "testing/device.h"

namespace scenes {

// The library's window and device, once per process.
bool StartKrondel() {
    // The static local keeps the first outcome, so both the scenes and the other frame benchmarks
    // can call this freely. A failed start is remembered and not tried again.
    static const bool started = [] {
        if (KRSysInit(nullptr, SW_SHOW, kWidth, kHeight, nullptr) != 1) return false;
        KRFrameRateControllerInit(1000000);
        return true;
    }();
    return started;
}

namespace {

// Holds only what is built ahead of the frames. The Triangles and Text scenes have no field
// because they pass their data to the library anew each frame.
struct KrondelScene {
    KRGfxTriList* mesh = nullptr;
    KRGfxTriList* sprite = nullptr;
    KRGfxTexture* spriteTexture = nullptr;
};

// Built on first use and kept for the process. If the library does not start, or a list or the
// texture comes back null, the null result is kept and each scene reports itself skipped.
KrondelScene* Scene() {
    static KrondelScene* scene = []() -> KrondelScene* {
        if (!StartKrondel()) return nullptr;
        const Geometry& g = TheGeometry();
        auto* s = new KrondelScene;
        // Records one triangle list between KRGfxTriStart and KRGfxTriEnd. The pointer moves three
        // vertices a step, so v must hold 3 x triangles of them: the sprite's 2 triangles use all
        // 6 of its vertices.
        auto list = [](const Vertex* v, int triangles) {
            KRGfxTriStart();
            for (int t = 0; t < triangles; ++t, v += 3)
                KRGfxTriAdd(v[0].x, v[0].y, v[0].colour, v[0].u, v[0].v,
                            v[1].x, v[1].y, v[1].colour, v[1].u, v[1].v,
                            v[2].x, v[2].y, v[2].colour, v[2].u, v[2].v);
            return KRGfxTriEnd();
        };
        s->mesh = list(g.mesh.data(), kMeshTriangles);
        s->sprite = list(g.sprite, 2);
        s->spriteTexture = KRGfxTextureLoadFromMemory(g.spriteTexels.data(),
                                                      kSpriteSide, kSpriteSide);
        if (!s->mesh || !s->sprite || !s->spriteTexture) return nullptr;
        // Set once for all the scenes, after the resources exist; no scene changes it.
        KRGfxSetBlendMode(KR_GFX_BM_BLEND);
        return s;
    }();
    return scene;
}

// Scene runs before RunFrames starts its clocks, so set-up is not measured. The draw callable runs
// inside the frame bracket and must leave the bracket's own calls to this function.
template <typename Draw>
void Frames(benchmark::State& state, Draw draw) {
    KrondelScene* s = Scene();
    if (!s) {
        state.SkipWithError("KRSysInit failed");
        return;
    }
    RunFrames(
        state,
        [&] {
            KRSysFrameStart();
            draw(s);
            KRSysFrameEnd();
        },
        [] { return kr::testing::ReadBackBufferPixel(0, 0); });
}

void Empty(benchmark::State& state) {
    Frames(state, [](KrondelScene*) {});
}

void Triangles(benchmark::State& state) {
    const Geometry& g = TheGeometry();
    Frames(state, [&](KrondelScene*) {
        const Vertex* v = g.triangles.data();
        for (int i = 0; i < kTriangles; ++i, v += 3)
            KRGfxTri(v[0].x, v[0].y, 0, v[0].colour, v[1].x, v[1].y, 0, v[1].colour,
                     v[2].x, v[2].y, 0, v[2].colour);
    });
}

void Sprites(benchmark::State& state) {
    const Geometry& g = TheGeometry();
    Frames(state, [&](KrondelScene* s) {
        // One texture serves all the sprites, so it is set once outside the loop; only the
        // position changes between draws.
        KRGfxTextureSet(s->spriteTexture);
        for (int i = 0; i < kSprites; ++i) {
            // The sprite's vertices are centred on 0, 0, so the position set here is the sprite's
            // centre in world units.
            KRGfxSetPosition(g.spriteX[i], g.spriteY[i]);
            KRGfxTriDraw(s->sprite);
        }
        // Texture and position are put back so that neither is left over for the next frame or for
        // a scene that sets none.
        KRGfxTextureSet(nullptr);
        KRGfxSetPosition(0, 0);
    });
}

void Text(benchmark::State& state) {
    const Geometry& g = TheGeometry();
    Frames(state, [&](KrondelScene*) {
        for (int l = 0; l < kLines; ++l)
            KRGfxPrint(kTextLeft, l * kLineStep, kTextColour, g.lines[l].c_str());
    });
}

void Mesh(benchmark::State& state) {
    Frames(state, [](KrondelScene* s) {
        // The same recorded list is drawn each time at the same place, so the count of draws grows
        // but not the stored geometry.
        for (int i = 0; i < kMeshDraws; ++i) KRGfxTriDraw(s->mesh);
    });
}

// Initialising this constant registers the five functions under the program name "Krondel".
const bool sRegistered =
    RegisterScenes("Krondel", Empty, Triangles, Sprites, Text, Mesh);

}  // namespace
}  // namespace scenes
