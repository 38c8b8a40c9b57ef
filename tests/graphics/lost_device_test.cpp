// A lost device mid-play: the game's frames go on while nothing is shown,
// and after the reset they show the same pixels as before the loss (lists,
// primitives, memory and file textures, text, camera, world transform,
// blend and filter modes), also when a first reset is refused.
#include <gtest/gtest.h>
#include <stdio.h>

#include "KRFrameRateController.h"
#include "KRGraphics.h"
#include "KRSystem.h"
#include "graphics/gfx_support.h"
#include "testing/device.h"

using kr::test::InFreshProcess;

namespace {

// Translucent texels, so that the blend mode and the filter show.
const uint32_t kMemoryTexels[4] = {0x80FF0000u, 0x8000FF00u, 0x800000FFu,
                                   0x80FFFFFFu};
const uint32_t kFileTexels[4] = {0xC0FFFF00u, 0x4000FFFFu, 0xFFFF00FFu,
                                 0x80808080u};

KRGfxTriList* Square(float x, float y, float side) {
    KRGfxTriStart();
    KRGfxTriAdd(x, y, 0xFFFFFFFFu, 0, 1, x + side, y, 0xFFFFFFFFu, 1, 1,
                x + side, y + side, 0xFFFFFFFFu, 1, 0);
    KRGfxTriAdd(x, y, 0xFFFFFFFFu, 0, 1, x + side, y + side, 0xFFFFFFFFu, 1, 0,
                x, y + side, 0xFFFFFFFFu, 0, 0);
    return KRGfxTriEnd();
}

struct Scene {
    KRGfxTexture* memory;
    KRGfxTexture* file;
    KRGfxTriList* left;
    KRGfxTriList* right;
};

// What the game sets once: none of it is set again by a frame.
Scene SetUpScene() {
    Scene s = {};
    s.memory = KRGfxTextureLoadFromMemory(kMemoryTexels, 2, 2);
    KRGfxTexture* built = KRGfxTextureLoadFromMemory(kFileTexels, 2, 2);
    remove("lost_file.png");
    KRGfxSaveTextureToFile(built, "lost_file.png");
    KRGfxTextureUnload(built);
    s.file = KRGfxTextureLoad("lost_file.png");
    s.left = Square(-20, -10, 15);
    s.right = Square(2, -5, 12);
    KRGfxSetCamPosition(3, -2);
    KRGfxSetCamZoom(30);
    KRGfxSetPosition(1.5f, 0.5f);
    KRGfxSetBlendMode(KR_GFX_BM_ADD);
    KRGfxSetTextureMode(KR_GFX_TM_LINEAR);
    KRGfxTextureSet(s.file);
    return s;
}

// One frame of play. It begins with a primitive (counter-clockwise, so
// that it shows) that relies on the texture left bound by the frame before
// and on the library's vertex format.
void PlayFrame(const Scene& s) {
    KRSysFrameStart();
    KRGfxQuad(-5, 8, 0, 0xFF0000FFu, 5, 8, 0, 0xFF00FF00u, 5, 12, 0,
              0xFFFF0000u, -5, 12, 0, 0xFFFFFFFFu);
    KRGfxTriDraw(s.left);
    KRGfxTextureSet(s.memory);
    KRGfxTriDraw(s.right);
    KRGfxPrint(10, 20, 0xC0FFFF00u, "Lost and found");
    KRGfxTextureSet(s.file);
    KRSysFrameEnd();
}

void TearDownScene(const Scene& s) {
    KRGfxTextureSet(nullptr);
    KRGfxTriFree(s.left);
    KRGfxTriFree(s.right);
    KRGfxTextureUnload(s.memory);
    KRGfxTextureUnload(s.file);
}

size_t DifferingPixels(const kr::testing::Image& a,
                       const kr::testing::Image& b) {
    if (a.width != b.width || a.height != b.height) return (size_t)-1;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) ++differing;
    return differing;
}

size_t LitPixels(const kr::testing::Image& image) {
    size_t lit = 0;
    for (uint32_t p : image.pixels)
        if (p != 0xFF000000u) ++lit;
    return lit;
}

}  // namespace

TEST(GfxLostDevice, FramesGoOnAndShowTheSamePixelsAfterTheReset) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, kr::test::kWidth,
                            kr::test::kHeight, nullptr),
                  1);
        Scene scene = SetUpScene();
        ASSERT_NE(scene.memory, nullptr);
        ASSERT_NE(scene.file, nullptr);
        ASSERT_NE(scene.left, nullptr);
        ASSERT_NE(scene.right, nullptr);
        kr::testing::KeepPresentedFrames(true, gKRD3DDevice);
        PlayFrame(scene);
        const kr::testing::Image before =
            kr::testing::LastPresentedFrame(gKRD3DDevice);
        ASSERT_GT(LitPixels(before), 1000u);

        // Lost mid-frame: the frame's own Present tells.
        KRSysFrameStart();
        kr::testing::LoseDevice(gKRD3DDevice);
        KRSysFrameEnd();
        const uint32_t lostAt = gKRFrameCounter;
        kr::testing::KeepPresentedFrames(false, gKRD3DDevice);
        for (int i = 0; i < 3; ++i) PlayFrame(scene);
        EXPECT_EQ(gKRFrameCounter, lostAt + 3) << "frames stopped";
        EXPECT_EQ(gKRD3DDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);

        kr::testing::EndDeviceLoss(gKRD3DDevice);
        kr::testing::KeepPresentedFrames(true, gKRD3DDevice);
        PlayFrame(scene);
        EXPECT_EQ(gKRD3DDevice->TestCooperativeLevel(), D3D_OK);
        const kr::testing::Image after =
            kr::testing::LastPresentedFrame(gKRD3DDevice);
        EXPECT_EQ(DifferingPixels(before, after), 0u);
        EXPECT_EQ(KRGfxGetBlendMode(), KR_GFX_BM_ADD);
        TearDownScene(scene);
        KRSysExit();
    });
}

// A reset the device refuses (a resource of the default pool still
// exists) is tried again each frame; the state is given back whole once
// one succeeds.
TEST(GfxLostDevice, RefusedResetIsTriedAgainOnTheNextFrame) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, kr::test::kWidth,
                            kr::test::kHeight, nullptr),
                  1);
        Scene scene = SetUpScene();
        kr::testing::KeepPresentedFrames(true, gKRD3DDevice);
        PlayFrame(scene);
        const kr::testing::Image before =
            kr::testing::LastPresentedFrame(gKRD3DDevice);

        IDirect3DTexture9* blocker = nullptr;
        ASSERT_EQ(gKRD3DDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_DEFAULT, &blocker,
                                              nullptr),
                  D3D_OK);
        kr::testing::LoseDevice(gKRD3DDevice);
        PlayFrame(scene);
        kr::testing::EndDeviceLoss(gKRD3DDevice);
        for (int i = 0; i < 2; ++i) PlayFrame(scene);
        EXPECT_EQ(gKRD3DDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
        blocker->Release();

        PlayFrame(scene);
        EXPECT_EQ(gKRD3DDevice->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(DifferingPixels(before,
                                  kr::testing::LastPresentedFrame(gKRD3DDevice)),
                  0u);
        TearDownScene(scene);
        KRSysExit();
    });
}

// The library's own resources stop no reset: after one, nothing it made
// is left in the default pool, and nothing leaks.
TEST(GfxLostDevice, LibraryResourcesAreManaged) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxTexture* memory = KRGfxTextureLoadFromMemory(kMemoryTexels, 2, 2);
        ASSERT_NE(memory, nullptr);
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(memory->pTex->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(desc.Usage, 0u);
        KRGfxTriList* list = Square(0, 0, 1);
        ASSERT_NE(list, nullptr);
        KRGfxEnd();
        const int textures = kr::testing::LiveTextures();
        const int buffers = kr::testing::LiveVertexBuffers();

        kr::testing::LoseDevice(gKRD3DDevice);
        KRGfxStart();
        KRGfxEnd();
        KRGfxEnd();  // noticed by the first, skipped by the second
        kr::testing::EndDeviceLoss(gKRD3DDevice);
        KRGfxStart();
        KRGfxEnd();
        EXPECT_EQ(gKRD3DDevice->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(kr::testing::LiveTextures(), textures);
        EXPECT_EQ(kr::testing::LiveVertexBuffers(), buffers);
        KRGfxTriFree(list);
        KRGfxTextureUnload(memory);
        KRSysExit();
    });
}
