// Where the device draws: straight into its window's framebuffer when the
// back buffer is exactly that, else offscreen. Either way the pixels,
// readbacks and presented frames are the same; only the copy differs.
#include <gtest/gtest.h>

#include "d3d9_fixture.h"

namespace {

using kr::test::SameColour;
using kr::test::Vtx;
class D3D9Target : public kr::test::D3D9Test {
protected:
    void DrawScene(IDirect3DDevice9* d);
    // Where the display's framebuffers are not the back buffer's formats
    // (GLX offers no 16-bit depth buffer), every device draws offscreen.
    bool WindowUsable() { return kr::testing::DrawsIntoWindow(device_); }
};

// Edges on pixel centres, culling, depth, blending, lines, points and a
// cleared rectangle: what could come out mirrored or a row off.
void D3D9Target::DrawScene(IDirect3DDevice9* d) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    const D3DRECT rect = {5, 3, 17, 11};
    d->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // Counter-clockwise on screen (shown), then clockwise (culled).
    const Vtx shown[3] = {Px(2, 20, 0xFF00FFFF), Px(2, 40, 0xFF00FFFF),
                          Px(20, 40, 0xFF00FFFF)};
    const Vtx culled[3] = {Px(40, 2, 0xFFFFFF00), Px(60, 2, 0xFFFFFF00),
                           Px(40, 20, 0xFFFFFF00)};
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, shown, sizeof(Vtx));
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, culled, sizeof(Vtx));
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Quad(10, 20, 30, 40, 0xFF00FF00, 0.3f, d);
    Quad(20, 10, 50, 30, 0xFF0000FF, 0.6f, d);  // behind the green one
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(25, 25, 45, 45, 0x80FFFFFF, 0.1f, d);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    const Vtx line[2] = {Px(2, 45, 0xFFFF00FF), Px(60, 31, 0xFFFF00FF)};
    d->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vtx));
    const Vtx points[2] = {Px(1, 1, 0xFFFFFFFF), Px(62, 46, 0xFFFFFFFF)};
    d->DrawPrimitiveUP(D3DPT_POINTLIST, 2, points, sizeof(Vtx));
    d->EndScene();
}

TEST_F(D3D9Target, WindowAndOffscreenBackBuffersShowTheSamePixels) {
    // The window is the fixture device's; a second device on it, or one
    // whose back buffer is not the window's size, draws offscreen.
    if (!WindowUsable()) GTEST_SKIP() << "the window's framebuffer is not the back buffer's";
    IDirect3DDevice9* offscreen = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &offscreen), D3D_OK);
    ASSERT_FALSE(kr::testing::DrawsIntoWindow(offscreen));
    HWND big = MakeWindow(2 * kW, kH);
    IDirect3DDevice9* scaled = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &scaled, big), D3D_OK);
    EXPECT_FALSE(kr::testing::DrawsIntoWindow(scaled));
    scaled->Release();

    PlainStates(device_);
    PlainStates(offscreen);
    DrawScene(device_);
    DrawScene(offscreen);
    const kr::testing::Image a = kr::testing::ReadBackBuffer(device_);
    const kr::testing::Image b = kr::testing::ReadBackBuffer(offscreen);
    ASSERT_EQ(a.pixels.size(), (size_t)kW * kH);
    ASSERT_EQ(b.pixels.size(), a.pixels.size());
    int differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i] && differ++ < 5)
            ADD_FAILURE() << "pixel " << i % kW << ", " << i / kW << ": window 0x"
                          << std::hex << a.pixels[i] << ", offscreen 0x" << b.pixels[i];
    EXPECT_EQ(differ, 0);
    // Spot checks that the scene is the right way up at all.
    EXPECT_TRUE(SameColour(a.At(6, 4), 0xFFFF0000));
    EXPECT_TRUE(SameColour(a.At(4, 36), 0xFF00FFFF));
    EXPECT_TRUE(SameColour(a.At(50, 8), 0xFF203040));
    EXPECT_TRUE(SameColour(a.At(22, 22), 0xFF00FF00));
    EXPECT_TRUE(SameColour(a.At(40, 15), 0xFF0000FF));
    offscreen->Release();
}

TEST_F(D3D9Target, PresentOnTheWindowSwapsWithoutACopy) {
    if (!WindowUsable()) GTEST_SKIP() << "the window's framebuffer is not the back buffer's";
    PlainStates();
    DrawScene(device_);
    const kr::testing::Image drawn = kr::testing::ReadBackBuffer(device_);
    kr::testing::KeepPresentedFrames(true, device_);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(kr::testing::PresentCopies(device_), 0u);
    const kr::testing::Image shown = kr::testing::LastPresentedFrame(device_);
    ASSERT_EQ(shown.pixels.size(), drawn.pixels.size());
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        ASSERT_EQ(shown.pixels[i], drawn.pixels[i] | 0xFF000000u) << i;

    // Offscreen, each Present copies once.
    IDirect3DDevice9* offscreen = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &offscreen), D3D_OK);
    offscreen->Present(nullptr, nullptr, nullptr, nullptr);
    offscreen->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(kr::testing::PresentCopies(offscreen), 2u);
    offscreen->Release();
    // With the second device gone the window is free again, but the first
    // one keeps its own: nothing changes under a game's feet mid-frame.
    EXPECT_TRUE(kr::testing::DrawsIntoWindow(device_));
}

TEST_F(D3D9Target, ClearingOnlyTheTargetLeavesDepthAsItWas) {
    PlainStates();
    ClearTo(0xFF000000);
    Quad(10, 10, 30, 30, 0xFF00FF00, 0.3f);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Quad(0, 0, 40, 40, 0xFFFF0000, 0.5f);  // fails where depth is 0.3
    EXPECT_TRUE(SameColour(Pixel(20, 20), 0xFF000000));
    EXPECT_TRUE(SameColour(Pixel(35, 35), 0xFFFF0000));
    // And the reverse: depth alone keeps the colour.
    device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    EXPECT_TRUE(SameColour(Pixel(35, 35), 0xFFFF0000));
    Quad(0, 0, 40, 40, 0xFF0000FF, 0.5f);
    EXPECT_TRUE(SameColour(Pixel(20, 20), 0xFF0000FF));
}

// Depths a sixteenth of a 16-bit step apart around cleared and drawn
// depths: whatever depth buffer the window has, they tie and part exactly
// where the offscreen 16-bit one makes them.
TEST_F(D3D9Target, DepthsCompareAsInTheSixteenBitBufferOnBothTargets) {
    if (!WindowUsable()) GTEST_SKIP() << "the window's framebuffer is not the back buffer's";
    IDirect3DDevice9* offscreen = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &offscreen), D3D_OK);
    const float step = 1.0f / 65535.0f / 16.0f;
    const float bases[6] = {1.0f, 0.5f, 0.3f, 0.25f + 3.5f / 65535.0f, 0.8f, 0.0f};
    auto draw = [&](IDirect3DDevice9* d) {
        PlainStates(d);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        for (int row = 0; row < 6; ++row) {
            const float base = bases[row];
            const float top = row * 8.0f;
            // Left half: against a cleared depth; right half: against a
            // drawn one.
            const D3DRECT left = {0, (LONG)top, kW / 2, (LONG)top + 8};
            d->Clear(1, &left, D3DCLEAR_ZBUFFER, 0, base, 0);
            Quad(kW / 2.0f, top, (float)kW, top + 8, 0xFF0000FF, base, d);
            d->SetRenderState(D3DRS_ZFUNC, row % 2 ? D3DCMP_LESS : D3DCMP_LESSEQUAL);
            for (int k = 0; k < 16; ++k) {
                const float z = base + (float)(k - 8) * step * 2.0f;
                const float x = (float)(k % 8) * 4.0f + (k < 8 ? 0.0f : kW / 2.0f);
                Quad(x, top, x + 4, top + 8, 0xFF00FF00, z, d);
            }
            d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        }
    };
    draw(device_);
    draw(offscreen);
    const kr::testing::Image a = kr::testing::ReadBackBuffer(device_);
    const kr::testing::Image b = kr::testing::ReadBackBuffer(offscreen);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int differ = 0, green = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] != b.pixels[i] && differ++ < 5)
            ADD_FAILURE() << "pixel " << i % kW << ", " << i / kW << ": window 0x"
                          << std::hex << a.pixels[i] << ", offscreen 0x" << b.pixels[i];
        green += b.pixels[i] == 0xFF00FF00u;
    }
    EXPECT_EQ(differ, 0);
    // Some pass and some fail: the cases lie on both sides of the ties.
    EXPECT_GT(green, 0);
    EXPECT_LT(green, kW * kH);
    offscreen->Release();
}

// The choice is made again after each Present: a device that had to draw
// offscreen takes the window once it is free, and draws the same.
TEST_F(D3D9Target, ADeviceTakesTheWindowWhenItFreesUp) {
    if (!WindowUsable()) GTEST_SKIP() << "the window's framebuffer is not the back buffer's";
    IDirect3DDevice9* second = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &second), D3D_OK);
    ASSERT_FALSE(kr::testing::DrawsIntoWindow(second));
    device_->Release();
    device_ = nullptr;
    EXPECT_FALSE(kr::testing::DrawsIntoWindow(second));
    second->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(kr::testing::DrawsIntoWindow(second));
    PlainStates(second);
    DrawScene(second);
    IDirect3DDevice9* third = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &third), D3D_OK);
    EXPECT_FALSE(kr::testing::DrawsIntoWindow(third));
    PlainStates(third);
    DrawScene(third);
    EXPECT_EQ(kr::testing::ReadBackBuffer(second).pixels,
              kr::testing::ReadBackBuffer(third).pixels);
    third->Release();
    second->Release();
}

// A whole depth clear is sent only when a draw tests depth: what draws
// see is the last clear before them, in order with rectangle clears.
TEST_F(D3D9Target, DepthClearsReachTheDrawsThatTestDepthInOrder) {
    PlainStates();
    auto clearColour = [&] {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    };
    // Two clears in a row: the second holds.
    clearColour();
    device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.2f, 0);
    device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Quad(0, 0, 20, 20, 0xFFFF0000, 0.5f);
    EXPECT_TRUE(SameColour(Pixel(10, 10), 0xFFFF0000));
    // A draw that does not test depth leaves the clear waiting; the next
    // that does sees it.
    clearColour();
    device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.2f, 0);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    Quad(0, 0, 20, 20, 0xFF00FF00, 0.5f);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    Quad(0, 0, 20, 20, 0xFF0000FF, 0.5f);
    EXPECT_TRUE(SameColour(Pixel(10, 10), 0xFF00FF00));
    // A rectangle after a whole clear: both, in that order.
    clearColour();
    device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.2f, 0);
    const D3DRECT rect = {0, 0, 10, 20};
    device_->Clear(1, &rect, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Quad(0, 0, 20, 20, 0xFF0000FF, 0.5f);
    EXPECT_TRUE(SameColour(Pixel(5, 10), 0xFF0000FF));
    EXPECT_TRUE(SameColour(Pixel(15, 10), 0xFF000000));
}

}  // namespace
