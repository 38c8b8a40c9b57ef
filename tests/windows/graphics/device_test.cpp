// The graphics through the real Direct3D 9 and D3DX 9 (on Windows; tested
// under Wine, whose d3d9 runs on Mesa): the window and device of start-up,
// the states the library sets read back through the device's Get* calls,
// and drawn pixels read back with GetRenderTargetData.
//
// One start-up serves the whole program, as in a game.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "graphics/KRGraphicsState.h"
#include "support/device_states.h"
#include "system/KRSystemState.h"
#include "windows/text_scene.h"

using kr::test::RenderState;
using kr::test::SamplerState;

namespace {

// Tests share one window and device, made by the Library environment before the first test and
// closed after the last. Settings are checked by reading them back from the device, and drawing by
// way of DrawFrame, which runs a whole library frame around a callback and has ReadBackBuffer copy
// the pixels into a Frame. Because library and device state carries over from test to test, the
// tests set the position and texture they rely on or put back the modes they change.
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
// Compared with whole pixels, so the clear must leave alpha at 0xFF too.
constexpr uint32_t BLACK = 0xFF000000u;

// GoogleTest takes ownership of the environment object and runs SetUp once before all tests. If
// the assertion in SetUp fails, the tests are not run, so they may take the device for granted.
class Library : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(KRSysInit(GetModuleHandleA(nullptr), SW_SHOW, WIDTH, HEIGHT,
                            nullptr),
                  1);
    }
    void TearDown() override { KRSysExit(); }
};
::testing::Environment* const sLibrary =
    ::testing::AddGlobalTestEnvironment(new Library);

// The back buffer as 0xAARRGGBB rows, through a system-memory copy.
struct Frame {
    // A width of 0 marks a failed read-back. At does no range check, so the tests assert the width
    // before they look at a pixel.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Rows lie one after another from the top: (160, 120) in a frame 320 wide is element 120 * 320
    // + 160 = 38560.
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

Frame ReadBackBuffer() {
    Frame frame;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTarget adds a reference to the surface, which the Release at the end gives back.
    if (FAILED(gKRD3DDevice->GetRenderTarget(0, &target))) return frame;
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    // At and the row copy below count on four bytes per pixel in this order.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // GetRenderTargetData copies only into a system-memory surface of the same size and format as
    // the target, hence the values taken from desc.
    if (SUCCEEDED(gKRD3DDevice->CreateOffscreenPlainSurface(
            desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
            nullptr)) &&
        SUCCEEDED(gKRD3DDevice->GetRenderTargetData(target, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            frame.width = (int)desc.Width;
            frame.height = (int)desc.Height;
            frame.pixels.resize((size_t)frame.width * frame.height);
            // Copied row by row because Pitch, the distance between rows in the locked surface,
            // may be larger than the 320 * 4 = 1280 bytes that a row of pixels takes.
            for (int y = 0; y < frame.height; ++y)
                memcpy(&frame.pixels[(size_t)y * frame.width],
                       static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
                       (size_t)frame.width * 4);
            copy->UnlockRect();
        }
    }
    // Still null when creating the surface failed.
    if (copy) copy->Release();
    target->Release();
    return frame;
}

// Draws one frame with draw between the library's clear and its present,
// and returns the back buffer as it was just before the present.
template <typename Draw>
Frame DrawFrame(Draw draw) {
    // The pixels are read before KRSysFrameEnd, since a back buffer need not keep its contents
    // once presented. The scene is closed for the read and opened again, so that KRSysFrameEnd
    // finds it open as in any other frame.
    KRSysFrameStart();
    draw();
    gKRD3DDevice->EndScene();
    Frame frame = ReadBackBuffer();
    gKRD3DDevice->BeginScene();
    KRSysFrameEnd();
    return frame;
}

}  // namespace

TEST(WindowsStartUp, WindowOfTheOuterSizeGivenAndBackBufferOfThatSize) {
    ASSERT_NE(gKRWinHandle, nullptr);
    char title[32] = {};
    GetWindowTextA(gKRWinHandle, title, sizeof title);
    EXPECT_STREQ(title, "Krondel");
    // Windows' size is the outer one, border and caption included.
    RECT outer, client;
    GetWindowRect(gKRWinHandle, &outer);
    GetClientRect(gKRWinHandle, &client);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 100);
    EXPECT_EQ(outer.right - outer.left, WIDTH);
    EXPECT_EQ(outer.bottom - outer.top, HEIGHT);
    // The caption takes some of the outer height, so the client area is lower than 240; the back
    // buffer checked below keeps the full 240 all the same.
    EXPECT_LT(client.bottom - client.top, HEIGHT);

    IDirect3DSurface9* back = nullptr;
    ASSERT_TRUE(SUCCEEDED(
        gKRD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    back->Release();
    EXPECT_EQ(desc.Width, (UINT)WIDTH);
    EXPECT_EQ(desc.Height, (UINT)HEIGHT);
}

TEST(WindowsDevice, StartUpStatesReadBackThroughTheDevice) {
    kr::test::ExpectStartUpStates();
}

TEST(WindowsDevice, BlendAndTextureModesReachTheDevice) {
    KRGfxSetBlendMode(KR_GFX_BM_ADD);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), (DWORD)TRUE);
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), (DWORD)D3DBLEND_ONE);
    KRGfxSetBlendMode(KR_GFX_BM_NONE);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), (DWORD)FALSE);
    // Ends on the blend mode that start-up sets, so that later tests draw with it; the texture
    // mode below likewise ends on point filtering.
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), (DWORD)D3DBLEND_INVSRCALPHA);

    KRGfxSetTextureMode(KR_GFX_TM_LINEAR);
    EXPECT_EQ(SamplerState(D3DSAMP_MINFILTER), (DWORD)D3DTEXF_LINEAR);
    EXPECT_EQ(SamplerState(D3DSAMP_MIPFILTER), (DWORD)D3DTEXF_LINEAR);
    KRGfxSetTextureMode(KR_GFX_TM_POINT);
    EXPECT_EQ(SamplerState(D3DSAMP_MAGFILTER), (DWORD)D3DTEXF_POINT);
}

TEST(WindowsDevice, ClearedToBlackAndAnUntexturedTriangleInItsVertexColour) {
    // Set rather than assumed, as an earlier test may have left another position or texture.
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxTextureSet(nullptr);
    const uint32_t green = 0xFF00FF00u;
    Frame frame = DrawFrame([&] {
        // Counter-clockwise in the world, round the camera's centre.
        KRGfxTri(-4.0f, -4.0f, 0.0f, green, 4.0f, -4.0f, 0.0f, green, 0.0f,
                 4.0f, 0.0f, green);
    });
    ASSERT_EQ(frame.width, WIDTH);
    // The triangle surrounds the middle of the picture, while the two points below, a few pixels
    // from opposite corners, lie outside it and show the clear colour.
    EXPECT_EQ(frame.At(WIDTH / 2, HEIGHT / 2), green);
    EXPECT_EQ(frame.At(2, 2), BLACK);
    EXPECT_EQ(frame.At(WIDTH - 3, HEIGHT - 3), BLACK);
}

TEST(WindowsDevice, TextIsDrawnWhereItIsPlaced) {
    Frame frame = DrawFrame([] { KRGfxPrint(8, 8, 0xFFFFFFFFu, "KRONDEL"); });
    ASSERT_EQ(frame.width, WIDTH);
    // The text's box allows 16 by 24 pixels for each of 7 letters from (8, 8), so x runs from 8 to
    // 119 and y from 8 to 31.
    int lit = 0, litElsewhere = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // Anything but exact black counts as lit, so even a faint edge pixel outside the box
            // fails the test.
            if (frame.At(x, y) == BLACK) continue;
            (x >= 8 && x < 8 + 7 * 16 && y >= 8 && y < 8 + 24 ? lit : litElsewhere)++;
        }
    // A low bar that proves text was drawn without tying the test to the shapes of one font.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litElsewhere, 0);
}

// Text is the embedded face on Windows too: the scene's back buffer is the
// Linux build's, pixel for pixel.
TEST(WindowsDevice, TheTextSceneIsDrawnAsOnLinux) {
    static_assert(WIDTH == kr::test::kTextSceneWidth &&
                      HEIGHT == kr::test::kTextSceneHeight,
                  "the scene's size");
    Frame frame = DrawFrame([] { kr::test::DrawTextScene(); });
    kr::test::ExpectTextScene(frame.pixels, frame.width, frame.height);
}

TEST(WindowsTexture, MemoryTextureSavedAsPngLoadsAgainAndAMissingFileGivesNull) {
    static const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                       0xFFFFFFFFu};
    KRGfxTexture* texture = KRGfxTextureLoadFromMemory(texels, 2, 2);
    ASSERT_NE(texture, nullptr);
    // Without this, a file left by an earlier run could stand in for a save that wrote nothing.
    remove("saved.bmp");
    // PNG whatever the extension says.
    KRGfxSaveTextureToFile(texture, "saved.bmp");
    KRGfxTextureUnload(texture);
    FILE* file = fopen("saved.bmp", "rb");
    ASSERT_NE(file, nullptr);
    unsigned char head[4] = {};
    fread(head, 1, sizeof head, file);
    fclose(file);
    // Four bytes are enough to tell PNG from BMP, which would begin with "BM".
    EXPECT_EQ(memcmp(head, "\x89PNG", 4), 0);

    KRGfxTexture* loaded = KRGfxTextureLoad("saved.bmp");
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "saved.bmp");
    D3DSURFACE_DESC desc;
    loaded->pTex->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 2u);
    KRGfxTextureUnload(loaded);

    // Two ways to fail: no file at all, and below a file that opens but holds no image.
    EXPECT_EQ(KRGfxTextureLoad("no such file.png"), nullptr);
    FILE* junk = fopen("junk.png", "wb");
    ASSERT_NE(junk, nullptr);
    fputs("not an image", junk);
    fclose(junk);
    EXPECT_EQ(KRGfxTextureLoad("junk.png"), nullptr);
}

TEST(WindowsTriangleList, AnEmptyListIsRefusedByTheDeviceAndGivesNull) {
    // Direct3D 9 refuses a vertex buffer of length 0.
    KRGfxTriStart();
    EXPECT_EQ(KRGfxTriEnd(), nullptr);

    // Still started: a triangle more and the list is made.
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxTextureSet(nullptr);
    // Each corner is x, y, colour, then texture coordinates. At height 0 the triangle spans x from
    // -0.5 to 0.5, so it covers the centre pixel tested below.
    KRGfxTriAdd(-1.0f, -1.0f, 0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, -1.0f,
                0xFFFFFFFFu, 1.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.5f, 1.0f);
    KRGfxTriList* list = KRGfxTriEnd();
    ASSERT_NE(list, nullptr);
    Frame frame = DrawFrame([&] { KRGfxTriDraw(list); });
    // Freed only after the frame that draws it has ended, and before the assertion, which could
    // leave the test early.
    KRGfxTriFree(list);
    ASSERT_EQ(frame.width, WIDTH);
    EXPECT_EQ(frame.At(WIDTH / 2, HEIGHT / 2), 0xFFFFFFFFu);
}
