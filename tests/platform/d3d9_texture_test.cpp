// Textures: what CreateTexture refuses, locks and their pitch, texels as
// drawn (orientation, point and linear filtering, wrap and clamp) and the
// system copy read back through a read-only lock.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "d3d9_fixture.h"

namespace {

using kr::fault::Op;
using kr::test::kFvf;
using kr::test::SameColour;
using kr::test::Vtx;

// Exercises textures made on the fixture's device, both through their locks and through what they
// put on the back buffer. The drawing tests share one path: Make creates and fills a texture,
// Textured binds it and sets stage 0 and sampler 0, ClearTo gives a known background, a quad is
// drawn, and Pixel reads the result. Textured must come after Make and before the draw, because
// the draw uses whatever is bound and set at that moment. A test that has bound its texture
// unbinds it before releasing it, so that the device is not left holding it.
class D3D9Texture : public kr::test::D3D9Test {
protected:
    // A texture of the given rows, copied row by row through the lock.
    IDirect3DTexture9* Make(UINT w, UINT h, const std::vector<uint32_t>& texels) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(w, h, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &texture, nullptr),
                  D3D_OK);
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is recorded above and null handed back; callers stop on it with ASSERT_NE.
        if (!texture) return nullptr;
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr,
                                    D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE),
                  D3D_OK);
        // The source is packed while the destination rows are Pitch bytes apart. For a 2 x 2
        // texture, row 1 is the 8 bytes from texels[2], written at pBits + Pitch. The vector must
        // hold at least w * h texels.
        for (UINT y = 0; y < h; ++y)
            memcpy(static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
                   &texels[(size_t)y * w], w * 4);
        texture->UnlockRect(0);
        return texture;
    }
    // Texture colours alone, sampled as the sampler states say.
    void Textured(IDirect3DTexture9* texture, DWORD filter, DWORD address) {
        // Runs first, so that the calls below have the last word on stage 0 and sampler 0.
        PlainStates();
        device_->SetTexture(0, texture);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        // Both filters get the same value, so the result does not depend on whether the quad
        // enlarges or shrinks the texture.
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
    }
};

// The size limit is tried from both sides, 8192 accepted and 8193 refused, for width and height
// separately. Level counts 0 and 1 pass, while 2 is refused even for a 4 x 4 texture that would
// have room for it.
TEST_F(D3D9Texture, CreateRefusesBadSizesLevelsAndFormats) {
    struct Case {
        UINT w, h, levels;
        D3DFORMAT format;
        bool ok;
    } cases[] = {
        {0, 4, 1, D3DFMT_A8R8G8B8, false},    {4, 0, 1, D3DFMT_A8R8G8B8, false},
        {8193, 1, 1, D3DFMT_A8R8G8B8, false}, {1, 8193, 1, D3DFMT_A8R8G8B8, false},
        {4, 4, 2, D3DFMT_A8R8G8B8, false},    {4, 4, 1, D3DFMT_D16, false},
        {8192, 1, 1, D3DFMT_A8R8G8B8, true},  {1, 8192, 0, D3DFMT_A8R8G8B8, true},
        {4, 4, 1, D3DFMT_X8R8G8B8, true},
    };
    for (const Case& c : cases) {
        // Starts as a non-null address, so a refusal that leaves the output untouched fails the
        // null check below.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        HRESULT hr = device_->CreateTexture(c.w, c.h, c.levels, 0, c.format,
                                            D3DPOOL_MANAGED, &texture, nullptr);
        EXPECT_EQ(hr == D3D_OK, c.ok) << c.w << "x" << c.h << " levels " << c.levels;
        if (!c.ok) {
            EXPECT_EQ(hr, D3DERR_INVALIDCALL);
        }
        EXPECT_EQ(texture != nullptr, c.ok);
        if (texture) texture->Release();
    }

    // The armed failure is used up by one call: the same arguments succeed straight afterwards.
    kr::fault::FailNext(Op::CreateTexture);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_TRUE(FAILED(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_MANAGED, &texture, nullptr)));
    EXPECT_EQ(texture, nullptr);
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &texture, nullptr),
              D3D_OK);
    // A failed lock must not count as a lock held, or the retry below would be refused as a second
    // one.
    kr::fault::FailNext(Op::TextureLockRect);
    D3DLOCKED_RECT locked = {};
    EXPECT_TRUE(FAILED(texture->LockRect(0, &locked, nullptr, 0)));
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // locked
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    // The texture was created with one level, so 0 is its only valid index.
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    // Just the right edge is wrong, 5 against a width of 4; the other three edges lie inside the
    // texture.
    const RECT outside = {2, 2, 5, 3};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    texture->Release();
}

TEST_F(D3D9Texture, RowsArePaddedUnlessTheWidthFillsThem) {
    for (UINT width : {1u, 3u, 16u, 17u, 100u}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device_->CreateTexture(width, 2, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &texture, nullptr),
                  D3D_OK);
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Width, width);
        EXPECT_EQ(desc.Height, 2u);
        EXPECT_EQ(desc.Usage, (DWORD)D3DUSAGE_DYNAMIC);
        EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Of these widths 16 alone takes the exact branch, with 64 bytes a row. For 17 the pitch
        // must exceed 68, but by how much is left open, so code that fills a texture has to use
        // the returned Pitch.
        if (width % 16 == 0) {
            EXPECT_EQ(locked.Pitch, (INT)width * 4);
        } else {
            EXPECT_GT(locked.Pitch, (INT)width * 4);
        }
        texture->UnlockRect(0);
        texture->Release();
    }
}

TEST_F(D3D9Texture, FirstRowIsAtVZeroWhateverThePitch) {
    IDirect3DTexture9* texture =
        Make(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    Textured(texture, D3DTEXF_POINT, D3DTADDRESS_WRAP);
    ClearTo(0xFF000000);
    Quad(8, 8, 40, 40, 0xFF808080);  // v runs 0 at the top to 1 at the bottom
    // Each pixel lies in a different quarter of the quad and so shows a different texel. Rows
    // uploaded upside down would put blue here instead of red.
    EXPECT_TRUE(SameColour(Pixel(16, 16), 0xFFFF0000));
    EXPECT_TRUE(SameColour(Pixel(32, 16), 0xFF00FF00));
    EXPECT_TRUE(SameColour(Pixel(16, 32), 0xFF0000FF));
    EXPECT_TRUE(SameColour(Pixel(32, 32), 0xFFFFFFFF));
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D9Texture, FilteringAndAddressingFollowTheSamplerStates) {
    // Black then white; the quad spans 64 pixels, so pixel x samples u = x / 64
    // (or x / 32 where u runs to 2).
    IDirect3DTexture9* texture = Make(2, 1, {0xFF000000, 0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    struct Case {
        const char* what;
        DWORD filter, address;
        // The u coordinate at the quad's right edge. With 2, pixel 40 samples u = 1.25: wrapping
        // brings that to 0.25, the black texel, and clamping holds it at the white one.
        float uMax;
        int x;
        uint32_t expected;
        // Linear results are rounded. At pixel 24, u is 0.375, a quarter of the way from the black
        // texel's centre (0.25) to the white one's (0.75), and a quarter of 255 is about 0x40.
        int tolerance;
    } cases[] = {
        {"point, first texel", D3DTEXF_POINT, D3DTADDRESS_WRAP, 1, 24, 0xFF000000, 0},
        {"point, second texel", D3DTEXF_POINT, D3DTADDRESS_WRAP, 1, 40, 0xFFFFFFFF, 0},
        {"linear, a quarter white", D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 1, 24, 0xFF404040, 2},
        {"linear, three quarters", D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 1, 40, 0xFFBFBFBF, 2},
        {"wrap repeats", D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, 40, 0xFF000000, 0},
        {"clamp holds the edge", D3DTEXF_POINT, D3DTADDRESS_CLAMP, 2, 40, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        Textured(texture, c.filter, c.address);
        // Green is none of the expected colours, so a quad that was not drawn cannot pass.
        ClearTo(0xFF00FF00);
        const Vtx quad[4] = {Px(0, 0, 0, 0.5f, 0, 0), Px(kW, 0, 0, 0.5f, c.uMax, 0),
                             Px(0, kH, 0, 0.5f, 0, 1), Px(kW, kH, 0, 0.5f, c.uMax, 1)};
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vtx));
        EXPECT_TRUE(SameColour(Pixel(c.x, 20), c.expected, c.tolerance)) << c.what;
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D9Texture, LocksReadBackAndUpdateOnlyTheirRectangle) {
    IDirect3DTexture9* texture =
        Make(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    Textured(texture, D3DTEXF_POINT, D3DTADDRESS_WRAP);
    ClearTo(0xFF000000);
    Quad(8, 8, 40, 40, 0);  // draws, so the texels are on the device already

    // Change the bottom-right texel alone.
    const RECT one = {1, 1, 2, 2};
    D3DLOCKED_RECT locked = {};
    // For a partial lock pBits points at the rectangle's own first texel, here (1, 1), so the
    // write needs no offset. Without the discard flag the other three texels have to survive.
    ASSERT_EQ(texture->LockRect(0, &locked, &one, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = 0xFF123456;
    texture->UnlockRect(0);

    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
    const uint32_t expected[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456};
    for (int i = 0; i < 4; ++i) {
        uint32_t texel;
        // Index i is row i / 2, column i % 2, so texel 3 sits at Pitch + 4 bytes.
        memcpy(&texel, bits + (i / 2) * locked.Pitch + (i % 2) * 4, 4);
        EXPECT_EQ(texel, expected[i]) << i;
    }
    texture->UnlockRect(0);

    // The lock showed the system copy; this second draw shows that the change also reached the
    // texels the device samples.
    ClearTo(0xFF000000);
    Quad(8, 8, 40, 40, 0);
    EXPECT_TRUE(SameColour(Pixel(16, 16), 0xFFFF0000));
    EXPECT_TRUE(SameColour(Pixel(32, 16), 0xFF00FF00));
    EXPECT_TRUE(SameColour(Pixel(16, 32), 0xFF0000FF));
    EXPECT_TRUE(SameColour(Pixel(32, 32), 0xFF123456));
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D9Texture, TexturesStayWithTheirDevice) {
    IDirect3DDevice9* other = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &other), D3D_OK);
    IDirect3DTexture9* texture = Make(1, 1, {0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    // Make uses device_, so the texture is foreign to the second device even though both exist at
    // the same time.
    EXPECT_EQ(other->SetTexture(0, texture), D3DERR_INVALIDCALL);
    other->Release();
    texture->Release();
}

}  // namespace
