// The way back from a lost device, through the real Direct3D 9 and D3DX 9
// (under Wine): nothing the library holds stops a reset, and the frame
// drawn after it shows the same pixels as the one before. Wine offers no
// way to lose a windowed device, so the reset the library would make once
// TestCooperativeLevel allows it is made here directly.
//
// Runs in the program of device_test.cpp, whose environment starts the
// library once.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "graphics/KRGraphicsState.h"

namespace {

// The back buffer before the frame's present, as 0xAARRGGBB rows, through
// a system-memory copy.
std::vector<uint32_t> DrawAndReadBack(void (*draw)(void* scene), void* scene) {
    std::vector<uint32_t> pixels;
    KRSysFrameStart();
    draw(scene);
    gKRD3DDevice->EndScene();
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC desc = {};
    if (SUCCEEDED(gKRD3DDevice->GetRenderTarget(0, &target)) &&
        SUCCEEDED(target->GetDesc(&desc)) &&
        SUCCEEDED(gKRD3DDevice->CreateOffscreenPlainSurface(
            desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
            nullptr)) &&
        SUCCEEDED(gKRD3DDevice->GetRenderTargetData(target, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels.resize((size_t)desc.Width * desc.Height);
            for (UINT y = 0; y < desc.Height; ++y)
                memcpy(&pixels[(size_t)y * desc.Width],
                       static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
                       (size_t)desc.Width * 4);
            copy->UnlockRect();
        }
    }
    // No reference to the back buffer may outlive the frame: it would stop
    // the reset.
    if (copy) copy->Release();
    if (target) target->Release();
    gKRD3DDevice->BeginScene();
    KRSysFrameEnd();
    return pixels;
}

const uint32_t kMemoryTexels[4] = {0x80FF0000u, 0x8000FF00u, 0x800000FFu,
                                   0x80FFFFFFu};
const uint32_t kFileTexels[4] = {0xC0FFFF00u, 0x4000FFFFu, 0xFFFF00FFu,
                                 0x80808080u};

struct Scene {
    KRGfxTexture* memory;
    KRGfxTexture* file;
    KRGfxTriList* list;
};

KRGfxTriList* Square(float x, float y, float side) {
    KRGfxTriStart();
    KRGfxTriAdd(x, y, 0xFFFFFFFFu, 0, 1, x + side, y, 0xFFFFFFFFu, 1, 1,
                x + side, y + side, 0xFFFFFFFFu, 1, 0);
    KRGfxTriAdd(x, y, 0xFFFFFFFFu, 0, 1, x + side, y + side, 0xFFFFFFFFu, 1, 0,
                x, y + side, 0xFFFFFFFFu, 0, 0);
    return KRGfxTriEnd();
}

// A frame that sets nothing the reset clears: it relies on the texture,
// transforms and modes left from before.
void DrawScene(void* p) {
    const Scene& s = *static_cast<const Scene*>(p);
    KRGfxTriDraw(s.list);
    KRGfxTextureSet(s.memory);
    KRGfxQuad(-20, -15, 0, 0xFF0000FFu, -8, -15, 0, 0xFF00FF00u, -8, -3, 0,
              0xFFFF0000u, -20, -3, 0, 0xFFFFFFFFu);
    KRGfxPrint(10, 20, 0xC0FFFF00u, "Reset");
    KRGfxTextureSet(s.file);
}

}  // namespace

TEST(WindowsReset, NothingTheLibraryHoldsStopsAResetAndTheFrameIsTheSame) {
    Scene scene = {};
    scene.memory = KRGfxTextureLoadFromMemory(kMemoryTexels, 2, 2);
    ASSERT_NE(scene.memory, nullptr);
    KRGfxTexture* built = KRGfxTextureLoadFromMemory(kFileTexels, 2, 2);
    ASSERT_NE(built, nullptr);
    remove("reset_file.png");
    KRGfxSaveTextureToFile(built, "reset_file.png");
    KRGfxTextureUnload(built);
    scene.file = KRGfxTextureLoad("reset_file.png");
    ASSERT_NE(scene.file, nullptr);
    scene.list = Square(2, -5, 12);
    ASSERT_NE(scene.list, nullptr);
    KRGfxSetCamPosition(3, -2);
    KRGfxSetCamZoom(30);
    KRGfxSetPosition(1.5f, 0.5f);
    KRGfxSetBlendMode(KR_GFX_BM_ADD);
    KRGfxSetTextureMode(KR_GFX_TM_LINEAR);
    KRGfxTextureSet(scene.file);

    const std::vector<uint32_t> before = DrawAndReadBack(DrawScene, &scene);
    ASSERT_FALSE(before.empty());
    size_t lit = 0;
    for (uint32_t p : before) lit += p != 0xFF000000u;
    EXPECT_GT(lit, 1000u);

    ASSERT_TRUE(kr::gfx::ResetDevice());
    EXPECT_EQ(gKRD3DDevice->TestCooperativeLevel(), D3D_OK);
    const std::vector<uint32_t> after = DrawAndReadBack(DrawScene, &scene);
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u);

    // Back to the states the other tests of this program expect.
    KRGfxTextureSet(nullptr);
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxSetTextureMode(KR_GFX_TM_POINT);
    KRGfxSetCamPosition(0, 0);
    KRGfxSetCamZoom(60);
    KRGfxSetPosition(0, 0);
    KRGfxTriFree(scene.list);
    KRGfxTextureUnload(scene.memory);
    KRGfxTextureUnload(scene.file);
}
