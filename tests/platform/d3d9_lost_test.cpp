// The lost device as Direct3D 9 documents it: Present and
// TestCooperativeLevel through a loss and its end, Reset refused while a
// D3DPOOL_DEFAULT resource exists, default states after it, managed
// resources kept whole; and the frames Present keeps in flight.
#include <gtest/gtest.h>

#include <string.h>

#include "d3d9_fixture.h"

namespace {

using kr::test::SameColour;
using kr::test::Vtx;
using D3D9Lost = kr::test::D3D9Test;

// Colours are 0xAARRGGBB, so both are opaque.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

TEST_F(D3D9Lost, PresentAndCooperativeLevelFollowTheLoss) {
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    kr::testing::LoseDevice(device_);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr),
              D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // The same parameters serve both Resets below, so the refusal and the later success differ
    // only in whether the loss has ended.
    D3DPRESENT_PARAMETERS pp = Params(kW, kH, true);
    // Too early: the loss has not ended.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_DEVICELOST);

    kr::testing::EndDeviceLoss(device_);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Between the end of the loss and the Reset the two calls answer differently:
    // TestCooperativeLevel already reports that a reset is due, while Present still reports the
    // loss. Only the Reset brings both back to D3D_OK.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr),
              D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(D3D9Lost, LostPresentShowsNothing) {
    // Keeping has to be on before the first Present, since the red frame it shows is the one read
    // back at the end.
    kr::testing::KeepPresentedFrames(true, device_);
    PlainStates();
    ClearTo(kRed);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    kr::testing::LoseDevice(device_);
    // Blue is drawn after the loss so that the two frames can be told apart: had the lost Present
    // shown anything, the last frame kept would be blue.
    ClearTo(kBlue);
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    kr::testing::Image shown = kr::testing::LastPresentedFrame(device_);
    // Stops the test before At() reads a pixel from an image that is empty or of another size.
    ASSERT_EQ(shown.width, kW);
    EXPECT_TRUE(SameColour(shown.At(kW / 2, kH / 2), kRed));
}

// Each D3DPOOL_DEFAULT resource alone stops a reset; managed and
// system-memory ones do not. A refused reset leaves the device waiting.
TEST_F(D3D9Lost, ResetIsRefusedWhileADefaultPoolResourceExists) {
    struct Case {
        const char* name;
        bool texture;
        D3DPOOL pool;
        bool refused;
    } cases[] = {
        {"default texture", true, D3DPOOL_DEFAULT, true},
        {"default buffer", false, D3DPOOL_DEFAULT, true},
        {"managed texture", true, D3DPOOL_MANAGED, false},
        {"managed buffer", false, D3DPOOL_MANAGED, false},
        {"system-memory texture", true, D3DPOOL_SYSTEMMEM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held as IUnknown because textures and buffers are alike from here on: all that is still
        // needed is Release.
        IUnknown* resource = nullptr;
        if (c.texture) {
            IDirect3DTexture9* t = nullptr;
            ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, c.pool,
                                             &t, nullptr),
                      D3D_OK);
            resource = t;
        } else {
            IDirect3DVertexBuffer9* b = nullptr;
            // 72 bytes hold three vertices of 24 bytes each: position, colour and texture
            // coordinates in six 4-byte fields.
            ASSERT_EQ(device_->CreateVertexBuffer(72, 0, kr::test::kFvf, c.pool,
                                                  &b, nullptr),
                      D3D_OK);
            resource = b;
        }
        kr::testing::LoseDevice(device_);
        kr::testing::EndDeviceLoss(device_);
        D3DPRESENT_PARAMETERS pp = Params(kW, kH, true);
        if (c.refused) {
            EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
            EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
            // This drops the only reference the test holds, which removes what stood in the way of
            // the Reset below. The null then keeps the end of the loop from releasing it a second
            // time.
            resource->Release();
            resource = nullptr;
        }
        // For a refused case this is the second try with the same parameters, for the others the
        // first, made with the resource still alive. Either way the next case starts with a
        // working device.
        EXPECT_EQ(device_->Reset(&pp), D3D_OK);
        EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
        if (resource) resource->Release();
    }
}

TEST_F(D3D9Lost, DynamicResourcesCannotBeManaged) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    IDirect3DVertexBuffer9* buffer = nullptr;
    EXPECT_EQ(device_->CreateVertexBuffer(72, D3DUSAGE_DYNAMIC, kr::test::kFvf,
                                          D3DPOOL_MANAGED, &buffer, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer, nullptr);
}

// What a game set goes; what it made stays.
TEST_F(D3D9Lost, ResetGivesDefaultStatesAndKeepsManagedContents) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows are stepped by Pitch, in bytes, because a locked row may be longer than its two 4-byte
    // texels. The texels are green and the vertices below red, so the pixel read at the end tells
    // which of them coloured it.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                        y * locked.Pitch)[x] = 0xFF00FF00u;
    texture->UnlockRect(0);
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(6 * sizeof(Vtx), 0, kr::test::kFvf,
                                          D3DPOOL_MANAGED, &buffer, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    // Two triangles covering the whole target, with texture coordinates running from 0 to 1 across
    // it.
    const Vtx quad[6] = {Px(0, 0, kRed, 0.5f, 0, 0),     Px(kW, 0, kRed, 0.5f, 1, 0),
                         Px(0, kH, kRed, 0.5f, 0, 1),    Px(kW, 0, kRed, 0.5f, 1, 0),
                         Px(kW, kH, kRed, 0.5f, 1, 1),   Px(0, kH, kRed, 0.5f, 0, 1)};
    memcpy(data, quad, sizeof quad);
    buffer->Unlock();

    // Each value set here differs from the default checked after the Reset: _41 is 3 against 0,
    // culling NONE against CCW, the filter LINEAR against POINT. A state that survived would
    // therefore show.
    D3DMATRIX shifted = {};
    shifted._11 = shifted._22 = shifted._33 = shifted._44 = 1.0f;
    shifted._41 = 3.0f;
    device_->SetTransform(D3DTS_WORLD, &shifted);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetFVF(kr::test::kFvf);
    // Texture and buffer stay bound through the Reset. Being managed, they do not cause it to be
    // refused.
    device_->SetTexture(0, texture);
    device_->SetStreamSource(0, buffer, 0, sizeof(Vtx));

    kr::testing::LoseDevice(device_);
    kr::testing::EndDeviceLoss(device_);
    D3DPRESENT_PARAMETERS pp = Params(kW, kH, true);
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);

    D3DMATRIX world = {};
    device_->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._41, 0.0f);
    // One variable serves all the queries. Each expected value differs from the one before it, so
    // a getter that wrote nothing would leave a stale value and fail the check.
    DWORD value = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, (DWORD)D3DCULL_CCW);
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, (DWORD)FALSE);
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, (DWORD)D3DTOP_MODULATE);
    device_->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, (DWORD)D3DTEXF_POINT);
    device_->GetFVF(&value);
    EXPECT_EQ(value, 0u);
    // Starts as the texture, not null, so that the null expected below can only have been written
    // by GetTexture.
    IDirect3DBaseTexture9* bound = texture;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);

    // The buffer and the texture draw as before: a green quad over all.
    PlainStates();
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTexture(0, texture);
    device_->SetStreamSource(0, buffer, 0, sizeof(Vtx));
    ClearTo(kBlue);
    device_->BeginScene();
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    device_->EndScene();
    EXPECT_TRUE(SameColour(Pixel(kW / 2, kH / 2), 0xFF00FF00u));
    // The device holds references to what is bound, so both are unbound before the test gives up
    // its own.
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0, 0);
    texture->Release();
    buffer->Release();
}

TEST_F(D3D9Lost, ResetMakesTheAskedBackBufferAndWritesItBack) {
    kr::testing::LoseDevice(device_);
    kr::testing::EndDeviceLoss(device_);
    // A size unlike the fixture's, so the dimensions read back can only come from this Reset.
    D3DPRESENT_PARAMETERS pp = Params(30, 20, true);
    // A count of zero is taken as one, and Reset writes the 1 into the caller's structure.
    pp.BackBufferCount = 0;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 20);
    // A new back buffer starts opaque black.
    EXPECT_TRUE(SameColour(image.At(15, 10), 0xFF000000u));

    // Refused parameters are CreateDevice's; a refused reset leaves the
    // device waiting for one.
    D3DPRESENT_PARAMETERS bad = Params(kW, kH, true);
    // A colour format cannot serve as depth-stencil, and nothing else in these parameters is
    // changed. The device was working before this call, so the refusal alone puts it in the
    // not-reset state, with no new loss.
    bad.AutoDepthStencilFormat = D3DFMT_A8R8G8B8;
    EXPECT_EQ(device_->Reset(&bad), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device_->Reset(nullptr), D3DERR_INVALIDCALL);
    // Filled afresh because pp still describes the 30 by 20 back buffer.
    pp = Params(kW, kH, true);
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(kr::testing::ReadBackBuffer(device_).width, kW);
}

// The frame before last is finished when Present returns: the device holds
// the fences of the last two frames and has waited for every earlier one.
TEST_F(D3D9Lost, PresentKeepsAtMostTwoFramesInFlight) {
    PlainStates();
    EXPECT_EQ(kr::testing::FrameFencesHeld(device_), 0);
    for (int frame = 1; frame <= 5; ++frame) {
        ClearTo(kBlue);
        Quad(0, 0, kW, kH, kRed);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // Held and waited fences add up to the frames presented: after frame 1 they are 1 and 0,
        // after frame 2 they are 2 and 0, after frame 3 they are 2 and 1, after frame 5 they are 2
        // and 3.
        EXPECT_EQ(kr::testing::FrameFencesHeld(device_), frame < 2 ? frame : 2)
            << frame;
        EXPECT_EQ(kr::testing::FrameFencesWaited(device_),
                  (uint64_t)(frame > 2 ? frame - 2 : 0))
            << frame;
    }
    // A lost device presents nothing, so it has no frame to wait for.
    kr::testing::LoseDevice(device_);
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    // Still the 3 left by the loop's fifth frame.
    EXPECT_EQ(kr::testing::FrameFencesWaited(device_), 3u);
}

}  // namespace
