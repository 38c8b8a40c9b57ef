// Batching across state changes: a draw joins the pending batch when its
// state equals the one the batch was recorded under, however the state
// moved in between, and a batch always lands with its own recorded state,
// not with whatever was set after it.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "d3d9_fixture.h"
#include "platform/d3dx9.h"

namespace {

using kr::test::SameColour;
using kr::test::Vtx;
using D3D9Batch = kr::test::D3D9Test;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                   kBlue = 0xFF0000FF;

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// A 1 x 1 texture of one colour.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, uint32_t colour) {
    IDirect3DTexture9* texture = nullptr;
    if (device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                              &texture, nullptr) != D3D_OK)
        return nullptr;
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    memcpy(locked.pBits, &colour, sizeof colour);
    texture->UnlockRect(0);
    return texture;
}

TEST_F(D3D9Batch, StatesChangedAndChangedBackBetweenDrawsKeepOneBatch) {
    IDirect3DTexture9* texture = SolidTexture(device_, kBlue);
    ASSERT_NE(texture, nullptr);
    D3DMATRIX moved = Identity();
    moved._41 = 0.5f;
    const D3DMATRIX identity = Identity();
    IDirect3DDevice9* d = device_;
    struct Case {
        const char* what;
        std::function<void()> change, restore;
    } cases[] = {
        {"render state", [&] { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); },
         [&] { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); }},
        {"blending", [&] {
             d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
         }, [&] {
             d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
             d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
         }},
        {"texture factor", [&] { d->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen); },
         [&] { d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF); }},
        {"stage 0", [&] { d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR); },
         [&] { d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE); }},
        {"sampler 0", [&] { d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); },
         [&] { d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT); }},
        {"transform", [&] { d->SetTransform(D3DTS_WORLD, &moved); },
         [&] { d->SetTransform(D3DTS_WORLD, &identity); }},
        {"texture", [&] { d->SetTexture(0, texture); }, [&] { d->SetTexture(0, nullptr); }},
    };
    for (const Case& c : cases) {
        PlainStates();
        ClearTo(kBlack);
        kr::testing::ResetGLDrawCalls(device_);
        Quad(4, 4, 12, 12, kRed);
        c.change();
        c.restore();
        Quad(20, 4, 28, 12, kRed);
        kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
        EXPECT_EQ(kr::testing::GLDrawCalls(device_), 1u) << c.what;
        EXPECT_TRUE(SameColour(image.At(8, 8), kRed)) << c.what;
        EXPECT_TRUE(SameColour(image.At(24, 8), kRed)) << c.what;
    }
    texture->Release();
}

// The changed state stays set: the first batch must still be drawn with
// the old state and the draw after the change with the new one, for each
// group of OpenGL state.
TEST_F(D3D9Batch, EachBatchLandsWithTheStateItWasRecordedUnder) {
    IDirect3DTexture9* texture = SolidTexture(device_, kBlue);
    ASSERT_NE(texture, nullptr);
    D3DMATRIX moved = Identity();
    moved._42 = -0.5f;  // 12 pixels down on a 48-pixel back buffer
    IDirect3DDevice9* d = device_;
    struct Case {
        const char* what;
        std::function<void()> change;
        uint32_t second;  // where the second quad should be, its colour
        int secondY;
    } cases[] = {
        {"stage 0 reads the texture factor", [&] {
             d->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen);
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
         }, kGreen, 8},
        {"texture factor alone", [&] {
             d->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen);
         }, kRed, 8},
        {"texture", [&] {
             d->SetTexture(0, texture);
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
         }, kBlue, 8},
        {"colour writes off", [&] {
             d->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
         }, kBlack, 8},
        {"blending adds", [&] {
             d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
             d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         }, kBlack, 8},
        {"culling", [&] { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); }, kBlack, 8},
        {"transform", [&] { d->SetTransform(D3DTS_WORLD, &moved); }, kRed, 20},
    };
    const D3DMATRIX identity = Identity();
    for (const Case& c : cases) {
        PlainStates();
        d->SetTexture(0, nullptr);
        d->SetTransform(D3DTS_WORLD, &identity);
        d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
        ClearTo(kBlack);
        kr::testing::ResetGLDrawCalls(device_);
        Quad(4, 4, 12, 12, kRed);
        c.change();
        // Nothing drawn after the change yet: only the first batch goes.
        EXPECT_TRUE(SameColour(Pixel(8, 8), kRed)) << c.what;
        EXPECT_EQ(kr::testing::GLDrawCalls(device_), 1u) << c.what;
        Quad(20, 4, 28, 12, kRed);
        kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
        EXPECT_EQ(kr::testing::GLDrawCalls(device_), 2u) << c.what;
        EXPECT_TRUE(SameColour(image.At(8, 8), kRed)) << c.what;
        EXPECT_TRUE(SameColour(image.At(24, c.secondY), c.second)) << c.what;
        if (c.secondY != 8) {
            EXPECT_TRUE(SameColour(image.At(24, 8), kBlack)) << c.what;
        }
    }
    texture->Release();
}

// The same, without a readback in between: a draw under a new state sends
// the pending batch with the old one.
TEST_F(D3D9Batch, ADrawUnderAnotherStateSendsThePendingBatchFirst) {
    PlainStates();
    ClearTo(kBlack);
    kr::testing::ResetGLDrawCalls(device_);
    Quad(4, 4, 12, 12, kRed);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    Quad(20, 4, 28, 12, kRed);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    Quad(36, 4, 44, 12, kRed);
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), 3u);
    EXPECT_TRUE(SameColour(image.At(8, 8), kRed));
    EXPECT_TRUE(SameColour(image.At(24, 8), kGreen));
    EXPECT_TRUE(SameColour(image.At(40, 8), kRed));
}

// The batch names a texture that is neither bound nor referenced any more:
// it must be drawn before the texture goes.
TEST_F(D3D9Batch, ATextureReleasedWhileItsBatchIsPendingStillDraws) {
    PlainStates();
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    ClearTo(kBlack);
    IDirect3DTexture9* texture = SolidTexture(device_, kBlue);
    ASSERT_NE(texture, nullptr);
    const int textures = kr::testing::LiveTextures();
    device_->SetTexture(0, texture);
    Quad(4, 4, 12, 12, kRed);
    device_->SetTexture(0, nullptr);
    texture->Release();
    EXPECT_EQ(kr::testing::LiveTextures(), textures - 1);
    // A new texture may take the old one's address; it must not pass for it.
    IDirect3DTexture9* other = SolidTexture(device_, kGreen);
    ASSERT_NE(other, nullptr);
    device_->SetTexture(0, other);
    Quad(20, 4, 28, 12, kRed);
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_TRUE(SameColour(image.At(8, 8), kBlue));
    EXPECT_TRUE(SameColour(image.At(24, 8), kGreen));
    device_->SetTexture(0, nullptr);
    other->Release();
}

// The text drawer sets its states, draws and puts the caller's back each
// time: consecutive calls are one OpenGL draw, and a draw of the caller's
// in between splits them.
TEST_F(D3D9Batch, ConsecutiveTextCallsBecomeOneOpenGLDraw) {
    D3DXFONT_DESCA desc = {};
    desc.Height = 16;
    desc.Weight = FW_NORMAL;
    desc.CharSet = DEFAULT_CHARSET;
    strcpy(desc.FaceName, "Terminal");
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font), D3D_OK);
    PlainStates();
    ClearTo(kBlack);
    auto text = [&](int x, int y, uint32_t colour) {
        RECT r = {x, y, x + 32, y + 16};
        font->DrawTextA(nullptr, "##", -1, &r, DT_LEFT | DT_TOP, colour);
    };
    kr::testing::ResetGLDrawCalls(device_);
    text(0, 0, kGreen);
    text(16, 0, kBlue);
    text(32, 0, kGreen);
    kr::testing::Image merged = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), 1u);

    kr::testing::ResetGLDrawCalls(device_);
    text(0, 24, kGreen);
    Quad(40, 40, 44, 44, kRed);
    text(16, 24, kBlue);
    kr::testing::Image split = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), 3u);

    // Each call kept its own colour and place, and the caller's quad its
    // own states.
    auto lit = [](const kr::testing::Image& image, int x0, int y0, uint32_t colour) {
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                if (image.At(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(lit(merged, 0, 0, kGreen));
    EXPECT_TRUE(lit(merged, 16, 0, kBlue));
    EXPECT_TRUE(lit(merged, 32, 0, kGreen));
    EXPECT_FALSE(lit(merged, 16, 0, kGreen));
    EXPECT_TRUE(lit(split, 0, 24, kGreen));
    EXPECT_TRUE(lit(split, 16, 24, kBlue));
    EXPECT_TRUE(SameColour(split.At(42, 42), kRed));
    font->Release();
}

}  // namespace
