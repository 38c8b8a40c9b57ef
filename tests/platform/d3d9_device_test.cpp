// The device: creation and its refusals, default and set states through the
// getters, Clear, the scene bracket, Present and reference counting.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "d3d9_fixture.h"

namespace {

using kr::fault::Op;
using kr::test::SameColour;
using kr::test::Vtx;
using D3D9Device = kr::test::D3D9Test;

// Checks the device's life cycle and its state storage: creating the Direct3D object and devices,
// reading states back, clearing, presenting and releasing. Most tests start from the fixture's
// d3d_, window_ and device_, and build further devices with MakeDevice when size, window or depth
// buffer matter. Results are seen through the getters, through read-back images and through
// live-object counts. This first test runs without the fixture, so it clears the fault counters
// itself before relying on them.
TEST(D3D9Create, OnlyTheSdkVersionMakesADirect3DObject) {
    // The total checked at the end is only right if counting starts from zero here.
    kr::fault::Reset();
    // 31 and 33 sit on either side of D3D_SDK_VERSION, which is 32, so a mere minimum or maximum
    // check would let one of them through.
    for (UINT version : {0u, 31u, 33u, 0xFFFFFFFFu})
        EXPECT_EQ(Direct3DCreate9(version), nullptr) << version;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->Release(), 0u);

    kr::fault::FailNext(Op::Direct3DCreate9);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    EXPECT_NE(d3d, nullptr);
    if (d3d) d3d->Release();
    // Four wrong versions, one success, one armed failure and one more success make 7; refused
    // calls count too.
    EXPECT_EQ(kr::fault::Calls(Op::Direct3DCreate9), 7);
}

TEST_F(D3D9Device, BackBufferHasExactlyTheAskedSize) {
    struct Case {
        // The sizes differ from one another in both directions, and 100 by 7 is wider but much
        // lower than kW by kH, so a size taken from a common default would not pass.
        UINT w, h;
    } cases[] = {{kW, kH}, {30, 20}, {100, 7}};
    for (const Case& c : cases) {
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(MakeDevice(c.w, c.h, true, &device), D3D_OK);
        kr::testing::Image image = kr::testing::ReadBackBuffer(device);
        EXPECT_EQ(image.width, (int)c.w);
        EXPECT_EQ(image.height, (int)c.h);
        // Without a SetViewport call the viewport has to cover the whole back buffer with the
        // depth range 0 to 1.
        D3DVIEWPORT9 vp = {};
        ASSERT_EQ(device->GetViewport(&vp), D3D_OK);
        EXPECT_EQ(vp.X, 0u);
        EXPECT_EQ(vp.Y, 0u);
        EXPECT_EQ(vp.Width, c.w);
        EXPECT_EQ(vp.Height, c.h);
        EXPECT_EQ(vp.MinZ, 0.0f);
        EXPECT_EQ(vp.MaxZ, 1.0f);
        device->Release();
    }
}

TEST_F(D3D9Device, ZeroSizeTakesTheClientAreaAndIsWrittenBack) {
    // A zero width and height and an unknown format ask CreateDevice to choose. It reports its
    // choice in the same structure, which is why pp is inspected after the call.
    D3DPRESENT_PARAMETERS pp = Params(0, 0, true);
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, 0,
                                 &pp, &device),
              D3D_OK);
    EXPECT_EQ(pp.BackBufferWidth, (UINT)kW);
    EXPECT_EQ(pp.BackBufferHeight, (UINT)kH);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(kr::testing::ReadBackBuffer(device).width, kW);
    device->Release();
}

TEST_F(D3D9Device, CreateDeviceRefusesWithANegativeStatus) {
    HWND gone = MakeWindow(10, 10);
    // Leaves a handle that is not null but no longer names a window, so a plain null check would
    // not catch it.
    DestroyWindow(gone);
    struct Case {
        const char* what;
        HWND window;
        D3DDEVTYPE type;
        // The refused value is a colour format, which cannot describe a depth buffer.
        D3DFORMAT depthFormat;
        bool armFault;
    } cases[] = {
        {"no window", nullptr, D3DDEVTYPE_HAL, D3DFMT_D16, false},
        {"destroyed window", gone, D3DDEVTYPE_HAL, D3DFMT_D16, false},
        {"reference device", window_, D3DDEVTYPE_REF, D3DFMT_D16, false},
        {"depth format", window_, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, false},
        {"armed failure", window_, D3DDEVTYPE_HAL, D3DFMT_D16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The armed row is otherwise valid, so only the injected failure can make it fail. Arming
        // it inside the loop keeps the failure away from the rows before it.
        if (c.armFault) kr::fault::FailNext(Op::CreateDevice);
        D3DPRESENT_PARAMETERS pp = Params(kW, kH, true);
        pp.AutoDepthStencilFormat = c.depthFormat;
        // The address of pp is just a handy non-null value; a refused call must replace it with
        // null.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&pp);
        HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, c.type, c.window, 0,
                                        &pp, &device);
        // FAILED tests the sign of the status, so the rows do not pin down which error code each
        // refusal gives.
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(device, nullptr);
    }
    // hDeviceWindow, when set, is the window drawn on.
    D3DPRESENT_PARAMETERS pp = Params(kW, kH, true);
    // The focus window passed below is null, so creation can succeed only if this field is used.
    pp.hDeviceWindow = window_;
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0,
                                 &pp, &device),
              D3D_OK);
    if (device) device->Release();
}

TEST_F(D3D9Device, StatesStartAtDirect3DDefaults) {
    struct RenderCase {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } render[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},    {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_LIGHTING, TRUE},             {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},     {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},    {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},   {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},  {D3DRS_SCISSORTESTENABLE, FALSE},
    };
    for (const RenderCase& c : render) {
        // Preset to a value that no row expects, so a getter that returns D3D_OK without writing
        // is noticed.
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device_->GetRenderState(c.state, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "render state " << c.state;
    }
    // Only stage 0 starts out active; 1 and 7 are disabled. The texture coordinate index defaults
    // to the stage's own number, hence 3 for stage 3.
    struct StageCase {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } stages[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},   {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {0, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {7, D3DTSS_COLOROP, D3DTOP_DISABLE},    {3, D3DTSS_TEXCOORDINDEX, 3},
    };
    for (const StageCase& c : stages) {
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device_->GetTextureStageState(c.stage, c.type, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "stage " << c.stage << " state " << c.type;
    }
    // Checks the first and the sixteenth sampler, so defaults filled in for sampler 0 alone would
    // not be enough.
    for (DWORD sampler : {0u, 15u}) {
        struct SamplerCase {
            D3DSAMPLERSTATETYPE type;
            DWORD value;
        } samplers[] = {
            {D3DSAMP_MINFILTER, D3DTEXF_POINT}, {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
            {D3DSAMP_MIPFILTER, D3DTEXF_NONE},  {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
            {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
        };
        for (const SamplerCase& c : samplers) {
            DWORD value = 0xDEADBEEF;
            EXPECT_EQ(device_->GetSamplerState(sampler, c.type, &value), D3D_OK);
            EXPECT_EQ(value, c.value) << "sampler " << sampler << " state " << c.type;
        }
    }
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
        D3DMATRIX m;
        // Fills the matrix with bytes that make no element 0 or 1, so an element the getter skips
        // cannot pass as part of an identity.
        memset(&m, 0x7F, sizeof m);
        ASSERT_EQ(device_->GetTransform(t, &m), D3D_OK);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << t;
    }
    // Both the FVF and the texture pointer below start non-zero, because their defaults are zero
    // and null.
    DWORD fvf = 1;
    EXPECT_EQ(device_->GetFVF(&fvf), D3D_OK);
    EXPECT_EQ(fvf, 0u);
    IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    EXPECT_EQ(device_->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, nullptr);

    // Without a depth buffer, z-buffering starts off.
    IDirect3DDevice9* plain = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, false, &plain), D3D_OK);
    // Starts at the value for enabled, so the getter must really write D3DZB_FALSE.
    DWORD z = 1;
    plain->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, (DWORD)D3DZB_FALSE);
    plain->Release();
}

TEST_F(D3D9Device, GettersReturnWhatWasSetAndBadSlotsAreRefused) {
    EXPECT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    // The state is given by number and the value is arbitrary: the setter has to store what it
    // gets and not only the states it acts on.
    EXPECT_EQ(device_->SetRenderState((D3DRENDERSTATETYPE)200, 1234), D3D_OK);
    EXPECT_EQ(device_->SetTextureStageState(5, D3DTSS_ALPHAARG2, 77), D3D_OK);
    EXPECT_EQ(device_->SetSamplerState(9, D3DSAMP_MAXANISOTROPY, 4), D3D_OK);
    D3DMATRIX m = {};
    // Gives the elements 0, 0.5 and so on up to 7.5. As all sixteen differ, a transposed or
    // partial copy fails the memcmp, and halves are exact in a float.
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = (float)i * 0.5f;
    EXPECT_EQ(device_->SetTransform(D3DTS_VIEW, &m), D3D_OK);
    EXPECT_EQ(device_->SetFVF(kr::test::kFvf), D3D_OK);

    // One variable serves the getters below. Each expected value differs from the one before it,
    // so a getter that writes nothing cannot pass on a leftover.
    DWORD v = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, (DWORD)D3DCULL_CW);
    device_->GetRenderState((D3DRENDERSTATETYPE)200, &v);
    EXPECT_EQ(v, 1234u);
    device_->GetTextureStageState(5, D3DTSS_ALPHAARG2, &v);
    EXPECT_EQ(v, 77u);
    device_->GetSamplerState(9, D3DSAMP_MAXANISOTROPY, &v);
    EXPECT_EQ(v, 4u);
    D3DMATRIX back = {};
    device_->GetTransform(D3DTS_VIEW, &back);
    EXPECT_EQ(memcmp(&back, &m, sizeof m), 0);
    device_->GetFVF(&v);
    EXPECT_EQ(v, kr::test::kFvf);

    // Valid indices stop one short of each count, so the count itself is the first value to be
    // refused. The same boundary is tried for stages, stage states, samplers and sampler states.
    EXPECT_EQ(device_->SetRenderState((D3DRENDERSTATETYPE)KR_D3DRS_COUNT, 1),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetRenderState(D3DRS_ZENABLE, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(KR_D3D_STAGE_COUNT, D3DTSS_COLOROP, 1),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(0, (D3DTEXTURESTAGESTATETYPE)KR_D3DTSS_COUNT, 1),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetSamplerState(KR_D3D_SAMPLER_COUNT, D3DSAMP_MINFILTER, 1),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetSamplerState(0, (D3DSAMPLERSTATETYPE)KR_D3DSAMP_COUNT, 1),
              D3DERR_INVALIDCALL);
    // The matrix is valid here, so the refusal must come from the transform type; the next call
    // turns this round with a valid type and a null matrix.
    EXPECT_EQ(device_->SetTransform((D3DTRANSFORMSTATETYPE)99, &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetFVF(0x1000), D3DERR_INVALIDCALL);  // blend weights
    EXPECT_EQ(device_->SetTexture(KR_D3D_SAMPLER_COUNT, nullptr), D3DERR_INVALIDCALL);
    // A refused set leaves the value alone.
    device_->GetFVF(&v);
    EXPECT_EQ(v, kr::test::kFvf);
}

TEST_F(D3D9Device, ClearFillsTheTargetOrItsRectangles) {
    // Nothing has been drawn or cleared yet: a new device starts out opaque black.
    kr::testing::Image start = kr::testing::ReadBackBuffer(device_);
    ASSERT_EQ(start.pixels.size(), (size_t)kW * kH);
    for (uint32_t p : start.pixels) ASSERT_TRUE(SameColour(p, 0xFF000000));

    // A clear without rectangles covers the whole target. This colour also serves as the
    // background against which the rectangles are checked.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80123456, 1.0f, 0), D3D_OK);
    for (uint32_t p : kr::testing::ReadBackBuffer(device_).pixels)
        ASSERT_TRUE(SameColour(p, 0x80123456));

    // Right and bottom edges are exclusive: the first rectangle covers x 10 to 19 and y 5 to 14.
    // The second is cut to x 60 to 63 and y 40 to 47 on a 64 by 48 target.
    const D3DRECT rects[2] = {{10, 5, 20, 15}, {60, 40, 100, 100}};  // 2nd clipped
    ASSERT_EQ(device_->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The second rectangle needs no upper bounds here, as the loops end at the edge of the
            // target.
            const bool inside = (x >= 10 && x < 20 && y >= 5 && y < 15) ||
                                (x >= 60 && y >= 40);
            ASSERT_TRUE(SameColour(image.At(x, y), inside ? 0xFFFF0000 : 0x80123456))
                << x << ", " << y;
        }
    }

    // A count of one promises a rectangle, so a null list is refused and not taken as a clear of
    // the whole target.
    EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    IDirect3DDevice9* plain = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, false, &plain), D3D_OK);
    // This device has no depth buffer to clear. The refusal must not spoil the device: the colour
    // clear that follows still works.
    EXPECT_EQ(plain->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(plain->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(SameColour(kr::testing::ReadBackBufferPixel(3, 3, plain), 0xFF00FF00));
    plain->Release();
}

TEST_F(D3D9Device, SceneBracketRefusesNestingAndUnmatchedEnds) {
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    // The refused BeginScene leaves the open scene as it was, so a single EndScene closes it and
    // the next one is refused.
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Device, PresentShowsTheBackBufferScaledToTheClientArea) {
    // Twice the back buffer in both directions, so presenting has to scale by 2 and a plain copy
    // would fill only a quarter of the window.
    HWND big = MakeWindow(2 * kW, 2 * kH);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(MakeDevice(kW, kH, true, &device, big), D3D_OK);
    // Top half green, bottom half red: the window must show it upright.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    // Repaints rows 0 to 23 of the 48 after the whole target was cleared to red, so this second
    // clear must come last.
    const D3DRECT top = {0, 0, kW, kH / 2};
    device->Clear(1, &top, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);

    // Not kept unless asked.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // A width of zero stands for no kept frame.
    EXPECT_EQ(kr::testing::LastPresentedFrame(device).width, 0);

    // Keeping has to be switched on before the Present whose frame is wanted.
    kr::testing::KeepPresentedFrames(true, device);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    kr::testing::Image frame = kr::testing::LastPresentedFrame(device);
    ASSERT_EQ(frame.width, 2 * kW);
    ASSERT_EQ(frame.height, 2 * kH);
    // Samples the left, middle and right of the 128 pixel wide frame. The colours meet at row 48,
    // and rows 44 and 52 stay four away from the seam, so blending at the join does not matter.
    for (int x : {2, kW, 2 * kW - 3}) {
        EXPECT_TRUE(SameColour(frame.At(x, 2), 0xFF00FF00)) << x;
        EXPECT_TRUE(SameColour(frame.At(x, kH - 4), 0xFF00FF00)) << x;
        EXPECT_TRUE(SameColour(frame.At(x, kH + 4), 0xFFFF0000)) << x;
        EXPECT_TRUE(SameColour(frame.At(x, 2 * kH - 2), 0xFFFF0000)) << x;
    }
    // The back buffer is still there after presenting.
    EXPECT_TRUE(SameColour(kr::testing::ReadBackBufferPixel(1, 1, device), 0xFF00FF00));
    device->Release();
}

TEST_F(D3D9Device, ReferencesAreCountedAndTexturesKeepTheirDeviceAlive) {
    // Release and AddRef return the new count. The device starts at 1, goes to 2 and comes back,
    // and just that one Release has been counted so far.
    EXPECT_EQ(device_->AddRef(), 2u);
    EXPECT_EQ(device_->Release(), 1u);
    EXPECT_EQ(kr::fault::Calls(Op::DeviceRelease), 1);

    // The Direct3D object can go first: devices do not need it.
    EXPECT_EQ(d3d_->Release(), 0u);
    // The pointer is dropped together with the last reference, so the object cannot be used or
    // released again through it.
    d3d_ = nullptr;
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &texture, nullptr),
              D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    IDirect3DBaseTexture9* got = nullptr;
    ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
    EXPECT_EQ(got, texture);
    // The count was 2: the creator's reference and the one from GetTexture. The stage's own hold
    // is not part of it, or 2 would come back here.
    EXPECT_EQ(texture->Release(), 1u);  // the reference GetTexture added

    // Releasing a bound texture leaves it usable by the stage; unbinding
    // it then lets it go.
    EXPECT_EQ(texture->AddRef(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(texture->Release(), 0u);
    // The count has reached 0, yet the texture lives on because stage 0 still uses it.
    EXPECT_EQ(kr::testing::LiveTextures(), 1);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    // Unbinding removes the last hold, and the texture is destroyed at that moment.
    EXPECT_EQ(kr::testing::LiveTextures(), 0);

    // A texture keeps working after the device's last reference is gone,
    // and takes the device with it when released.
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &texture, nullptr),
              D3D_OK);
    // A buffer joins the texture so that two children hold the device and the order in which they
    // let go can be watched.
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(72, 0, kr::test::kFvf, D3DPOOL_DEFAULT,
                                          &buffer, nullptr),
              D3D_OK);
    // Both objects stay bound while the device is released. If those bindings kept them alive as
    // they keep the device alive, nothing would ever be freed, and the final counts would not
    // reach zero.
    device_->SetStreamSource(0, buffer, 0, sizeof(Vtx));
    device_->SetTexture(0, texture);
    // Returns 0 although the device still exists: the returned count covers the caller's
    // references and not the hold of its children.
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    EXPECT_EQ(kr::testing::LiveDevices(), 1);
    // Locking after the caller has given up the device shows that the texture still has what it
    // needs to work.
    D3DLOCKED_RECT locked = {};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    // The texture is released, but the buffer still holds the device.
    EXPECT_EQ(kr::testing::LiveDevices(), 1);
    // The last child goes, and the device with it, along with whatever was still bound.
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(kr::testing::LiveDevices(), 0);
    EXPECT_EQ(kr::testing::LiveTextures(), 0);
    EXPECT_EQ(kr::testing::LiveVertexBuffers(), 0);
}

}  // namespace
