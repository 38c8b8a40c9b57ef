// Batching across state changes: a draw joins the pending batch when its
// state equals the one the batch was recorded under, however the state
// moved in between, and a batch always lands with its own recorded state,
// not with whatever was set after it.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "d3d9_fixture.h"
#include "platform/d3dx9.h"

namespace {

using kr::test::SameColour;
using kr::test::Identity;
using kr::test::Moved;
using kr::test::Vtx;
using D3D9Batch = kr::test::D3D9Test;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                   kBlue = 0xFF0000FF;

// A texture of w x h texels given row after row.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, UINT w, UINT h,
                               const uint32_t* texels) {
    IDirect3DTexture9* texture = nullptr;
    if (device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                              &texture, nullptr) != D3D_OK)
        return nullptr;
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < h; ++y)
        memcpy(static_cast<char*>(locked.pBits) + y * locked.Pitch, texels + y * w,
               w * sizeof *texels);
    texture->UnlockRect(0);
    return texture;
}

// A 1 x 1 texture of one colour.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, uint32_t colour) {
    return MakeTexture(device, 1, 1, &colour);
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

// A projective world cannot be folded into the vertices, so it stays in
// the batch's state: a draw under another one is a batch of its own, and
// each lands where its own world puts it. (With w = s a pixel p moves to
// p / s + (1 - 1 / s) x the centre.)
TEST_F(D3D9Batch, DrawsUnderTwoProjectiveWorldsEachKeepTheirOwn) {
    D3DMATRIX half = Identity(), quarter = Identity();
    half._44 = 2.0f;
    quarter._44 = 4.0f;
    PlainStates();
    ClearTo(kBlack);
    kr::testing::ResetGLDrawCalls(device_);
    device_->SetTransform(D3DTS_WORLD, &half);
    Quad(4, 4, 12, 12, kRed);  // to x 18..22, y 14..18
    device_->SetTransform(D3DTS_WORLD, &quarter);
    Quad(44, 4, 60, 12, kGreen);  // to x 35..39, y 19..21
    const D3DMATRIX identity = Identity();
    device_->SetTransform(D3DTS_WORLD, &identity);
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), 2u);
    EXPECT_TRUE(SameColour(image.At(20, 16), kRed));
    EXPECT_TRUE(SameColour(image.At(37, 20), kGreen));
    // Where the green quad would be under the red one's world.
    EXPECT_TRUE(SameColour(image.At(42, 16), kBlack));
}

// Small draws in the device's own layout take a short path into the batch
// (captured draws do not): every primitive type and count, under no world,
// a translation and a turn, must give the same pixels either way.
TEST_F(D3D9Batch, SmallDrawsDrawAsTheGeneralPathDraws) {
    D3DMATRIX none = Identity(), moved = Identity(), turned = Identity();
    moved._41 = 0.125f, moved._42 = -0.0625f;
    turned._11 = 0.8f, turned._12 = 0.6f, turned._21 = -0.6f, turned._22 = 0.8f;
    turned._41 = 0.05f;
    const D3DMATRIX* worlds[] = {&none, &moved, &turned};
    const uint32_t colours[] = {kRed, kGreen, kBlue, 0xFFFFFF00, 0xFF00FFFF};
    // Up to 8 vertices around the middle, each of its own colour.
    std::vector<Vtx> vertices;
    for (int i = 0; i < 8; ++i) {
        const float angle = 0.9f * (float)i;
        vertices.push_back(Px(32 + 20 * cosf(angle) * (1 - 0.08f * i),
                              24 + 16 * sinf(angle) * (1 - 0.08f * i),
                              colours[i % 5], 0.5f));
    }
    PlainStates();
    int compared = 0;
    for (int w = 0; w < 3; ++w)
        for (int type = (int)D3DPT_POINTLIST; type <= (int)D3DPT_TRIANGLEFAN; ++type)
            for (UINT count = 1; count <= 6; ++count) {
                const D3DPRIMITIVETYPE t = (D3DPRIMITIVETYPE)type;
                const UINT n = t == D3DPT_POINTLIST       ? count
                               : t == D3DPT_LINELIST      ? 2 * count
                               : t == D3DPT_LINESTRIP     ? count + 1
                               : t == D3DPT_TRIANGLELIST ? 3 * count
                                                          : count + 2;
                if (n > vertices.size()) continue;
                device_->SetTransform(D3DTS_WORLD, worlds[w]);
                kr::testing::Image image[2];
                for (int general = 0; general < 2; ++general) {
                    ClearTo(kBlack);
                    kr::testing::CaptureDraws(general == 1, device_);
                    ASSERT_EQ(device_->DrawPrimitiveUP(t, count, vertices.data(),
                                                       sizeof(Vtx)),
                              D3D_OK);
                    image[general] = kr::testing::ReadBackBuffer(device_);
                    kr::testing::CaptureDraws(false, device_);
                }
                int differ = 0;
                for (size_t i = 0; i < image[0].pixels.size(); ++i)
                    differ += image[0].pixels[i] != image[1].pixels[i];
                EXPECT_EQ(differ, 0) << "type " << type << " count " << count
                                     << " world " << w;
                ++compared;
            }
    EXPECT_EQ(compared, 3 * (6 + 4 + 6 + 2 + 6 + 6));
    device_->SetTransform(D3DTS_WORLD, &none);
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

namespace {

// A 4 x 4 texture whose texels tell where they are, alpha included.
IDirect3DTexture9* PatternTexture(IDirect3DDevice9* device) {
    uint32_t texels[16];
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            texels[y * 4 + x] = (0x40 + 0x30 * x) << 24 | (0x40 * x) << 16 |
                                (0x40 * y) << 8 | 0xC0;
    return MakeTexture(device, 4, 4, texels);
}

}  // namespace

// Sprites drawn as KRGfxSetPosition + KRGfxTriDraw draw them: each under
// its own world transform. They become one OpenGL draw, and land exactly
// where the same sprites drawn as one list, already moved, land.
TEST_F(D3D9Batch, SpritesEachUnderItsOwnWorldAreOneDrawWithTheSamePixels) {
    IDirect3DTexture9* texture = PatternTexture(device_);
    ASSERT_NE(texture, nullptr);
    // A 6 x 6 pixel sprite at the top-left corner, as a two-triangle list.
    const Vtx a = Px(0, 0, 0xFFFFFFFF, 0.5f, 0, 0), b = Px(6, 0, 0xFFFFFFFF, 0.5f, 1, 0);
    const Vtx c = Px(0, 6, 0xFFFFFFFF, 0.5f, 0, 1), d = Px(6, 6, 0xFFFFFFFF, 0.5f, 1, 1);
    const Vtx sprite[6] = {a, b, c, b, d, c};
    struct Placed {
        D3DMATRIX world;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < 60; ++i) {
        D3DMATRIX m = Identity();
        // Positions off the pixel grid, and a few turned and scaled.
        m._41 = (float)(i % 10) * 0.19f - 0.03f * (float)(i / 10);
        m._42 = -(float)(i / 10) * 0.27f + 0.011f * (float)i;
        if (i % 7 == 3) {
            m._11 = 0.0f, m._12 = 1.3f, m._21 = -1.3f, m._22 = 0.0f;
        }
        placed.push_back({m});
    }
    PlainStates();
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTexture(0, texture);

    ClearTo(kBlack);
    kr::testing::ResetGLDrawCalls(device_);
    for (const Placed& p : placed) {
        device_->SetTransform(D3DTS_WORLD, &p.world);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, sprite, sizeof(Vtx));
    }
    const D3DMATRIX identity = Identity();
    device_->SetTransform(D3DTS_WORLD, &identity);
    const kr::testing::Image moved = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), 1u);

    std::vector<Vtx> list;
    for (const Placed& p : placed)
        for (const Vtx& v : sprite) list.push_back(Moved(v, p.world));
    ClearTo(kBlack);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)list.size() / 3, list.data(),
                             sizeof(Vtx));
    const kr::testing::Image prebuilt = kr::testing::ReadBackBuffer(device_);
    ASSERT_EQ(moved.pixels.size(), prebuilt.pixels.size());
    int differ = 0, lit = 0;
    for (size_t i = 0; i < moved.pixels.size(); ++i) {
        differ += moved.pixels[i] != prebuilt.pixels[i];
        lit += moved.pixels[i] != kBlack;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(lit, 500);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// Batches of every size, many in a frame, go through the same reused
// OpenGL storage: each must still be drawn from its own vertices and
// indices, the ones before it untouched, however often the storage wraps.
TEST_F(D3D9Batch, ManyLargeBatchesInOneFrameEachDrawTheirOwnVertices) {
    PlainStates();
    ClearTo(kBlack);
    kr::testing::ResetGLDrawCalls(device_);
    // Vertex counts near the batch's limit, odd ones, and tiny ones.
    const UINT sizes[] = {65535, 3, 40002, 65535, 65535, 999, 30003, 65535, 6};
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    std::vector<Vtx> list;
    int column = 0;
    for (UINT size : sizes) {
        // One quad of its own colour, then zero-area filler triangles.
        const float x = 2.0f + 7.0f * (float)column;
        const uint32_t colour = colours[column % 3];
        list.assign(size, Px(0, 0, kBlack));
        if (size >= 6) {
            const Vtx a = Px(x, 20, colour), b = Px(x + 5, 20, colour),
                      c = Px(x, 28, colour), e = Px(x + 5, 28, colour);
            const Vtx quad[6] = {a, b, c, c, b, e};
            std::copy(quad, quad + 6, list.begin());
        }
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, size / 3, list.data(), sizeof(Vtx));
        // A change of state alone sends the batch.
        device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u | (UINT)column);
        ++column;
    }
    const kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), (unsigned)(sizeof sizes / sizeof *sizes));
    for (int k = 0; k < column; ++k) {
        const uint32_t expected = sizes[k] >= 6 ? colours[k % 3] : kBlack;
        EXPECT_TRUE(SameColour(image.At(4 + 7 * k, 24), expected)) << "batch " << k;
        EXPECT_TRUE(SameColour(image.At(4 + 7 * k, 10), kBlack)) << "batch " << k;
    }
}
