/*
 * KRGraphics.cpp - the library's drawing device: start-up and release, the
 * scene bracket, blend and texture-filter modes, and the staging reset.
 *
 * Depends on the Direct3D 9 / D3DX stand-ins (platform/d3d9.h, d3dx9.h), the
 * window that KRSysInit created (KRSystemState.h), the camera
 * (KRGfxCamera.cpp) and the staging state (KRGfxTriList.cpp). A failing
 * start-up step is reported through report/report.h (silent unless the
 * developer asks); the mode setters, called without a device, end the
 * process with the library's report instead of a crash.
 *
 * A lost device (Windows takes it away for the secure desktop, a display
 * mode change or a driver reset) is noticed when Present says so. Frames
 * go on meanwhile, without clearing or presenting; each KRGfxStart asks
 * whether the device can be reset, and then resets it and gives it back
 * every state a game can see. Triangle lists and textures live in the
 * managed pool, so they survive the reset with their contents.
 */
#include <stdio.h>
#include <string.h>

#include "KRGraphics.h"
#include "common/KRDiag.h"
#include "graphics/KRGraphicsState.h"
#include "report/report.h"
#include "system/KRSystemState.h"

extern "C" {

IDirect3D9* gKRD3D = nullptr;
IDirect3DDevice9* gKRD3DDevice = nullptr;
ID3DXFont* gKRFont = nullptr;

}  // extern "C"

namespace {

KRGfxBlendMode sBlendMode = KR_GFX_BM_NONE;
// Present reported the device lost; cleared when it is back.
bool sDeviceLost = false;

// The projection never changes: a quarter turn of vertical field of view,
// so that the camera's zoom is the half-height of what it shows.
constexpr float PROJ_FOV_Y = 1.5707964f;
constexpr float PROJ_NEAR = 1.0f;
constexpr float PROJ_FAR = 1000.0f;

D3DPRESENT_PARAMETERS PresentParameters() {
    D3DPRESENT_PARAMETERS pp;
    memset(&pp, 0, sizeof pp);
    pp.BackBufferWidth = (UINT)gKRWinWidth;
    pp.BackBufferHeight = (UINT)gKRWinHeight;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.BackBufferCount = 0;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.MultiSampleQuality = 0;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = nullptr;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = 0;
    pp.FullScreen_RefreshRateInHz = 0;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    return pp;
}

// Vertex colours as they are, clockwise-on-screen triangles culled, the
// texture's colour and alpha alone, nearest-texel sampling, alpha blending;
// and the library's vertex format, which the primitives draw with and
// KRGfxTriDraw sets again.
void SetDefaultStates(IDirect3DDevice9* device) {
    device->SetFVF(kr::gfx::KR_GFX_FVF);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Every state the library sets, so every one a game can have changed.
const D3DRENDERSTATETYPE kKeptRenderStates[] = {
    D3DRS_LIGHTING, D3DRS_CULLMODE, D3DRS_ALPHABLENDENABLE,
    D3DRS_BLENDOP,  D3DRS_SRCBLEND, D3DRS_DESTBLEND,
};
const D3DTEXTURESTAGESTATETYPE kKeptStageStates[] = {
    D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1,
};
const D3DSAMPLERSTATETYPE kKeptSamplerStates[] = {
    D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER,
};
const D3DTRANSFORMSTATETYPE kKeptTransforms[] = {
    D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION,
};
constexpr size_t kRenderCount = sizeof kKeptRenderStates / sizeof kKeptRenderStates[0];
constexpr size_t kStageCount = sizeof kKeptStageStates / sizeof kKeptStageStates[0];
constexpr size_t kSamplerCount = sizeof kKeptSamplerStates / sizeof kKeptSamplerStates[0];
constexpr size_t kTransformCount = sizeof kKeptTransforms / sizeof kKeptTransforms[0];

// What a reset takes from the device and the library gives back: the
// transforms (projection, camera, world), the states and stage 0's texture
// (one reference, held across the reset), and the library's vertex format.
struct DeviceState {
    D3DMATRIX transforms[kTransformCount];
    DWORD render[kRenderCount];
    DWORD stage[kStageCount];
    DWORD sampler[kSamplerCount];
    IDirect3DBaseTexture9* texture;
};

void SaveState(IDirect3DDevice9* device, DeviceState* state) {
    for (size_t i = 0; i < kTransformCount; ++i)
        device->GetTransform(kKeptTransforms[i], &state->transforms[i]);
    for (size_t i = 0; i < kRenderCount; ++i)
        device->GetRenderState(kKeptRenderStates[i], &state->render[i]);
    for (size_t i = 0; i < kStageCount; ++i)
        device->GetTextureStageState(0, kKeptStageStates[i], &state->stage[i]);
    for (size_t i = 0; i < kSamplerCount; ++i)
        device->GetSamplerState(0, kKeptSamplerStates[i], &state->sampler[i]);
    state->texture = nullptr;
    device->GetTexture(0, &state->texture);
}

void ReleaseSavedTexture(DeviceState* state) {
    if (state->texture) state->texture->Release();
    state->texture = nullptr;
}

// Gives the saved state back and lets go of the texture's reference.
void RestoreState(IDirect3DDevice9* device, DeviceState* state) {
    for (size_t i = 0; i < kTransformCount; ++i)
        device->SetTransform(kKeptTransforms[i], &state->transforms[i]);
    for (size_t i = 0; i < kRenderCount; ++i)
        device->SetRenderState(kKeptRenderStates[i], state->render[i]);
    for (size_t i = 0; i < kStageCount; ++i)
        device->SetTextureStageState(0, kKeptStageStates[i], state->stage[i]);
    for (size_t i = 0; i < kSamplerCount; ++i)
        device->SetSamplerState(0, kKeptSamplerStates[i], state->sampler[i]);
    device->SetTexture(0, state->texture);
    ReleaseSavedTexture(state);
    device->SetFVF(kr::gfx::KR_GFX_FVF);
}

// The state taken before the first attempt at a reset: a device whose
// reset failed has no state to read, so a later attempt restores this.
DeviceState sSavedState;
bool sStateSaved = false;

// True when the device can draw again: it was not lost after all, or it
// could be reset now.
bool RecoverDevice() {
    const HRESULT level = gKRD3DDevice->TestCooperativeLevel();
    if (level == D3D_OK) return true;
    return level == D3DERR_DEVICENOTRESET && kr::gfx::ResetDevice();
}

D3DXFONT_DESCA FontDescription() {
    D3DXFONT_DESCA desc;
    memset(&desc, 0, sizeof desc);
    desc.Height = 16;
    desc.Width = 0;
    desc.Weight = FW_NORMAL;
    desc.MipLevels = 0;
    desc.Italic = 0;
    desc.CharSet = DEFAULT_CHARSET;
    desc.OutputPrecision = OUT_TT_PRECIS;
    desc.Quality = DEFAULT_QUALITY;
    desc.PitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    strncpy(desc.FaceName, "Terminal", sizeof desc.FaceName);
    return desc;
}

}  // namespace

// The font lets go of its device resources before the reset and makes them
// again after it, as D3DX asks.
bool kr::gfx::ResetDevice() {
    if (!sStateSaved) {
        SaveState(gKRD3DDevice, &sSavedState);
        sStateSaved = true;
    }
    if (gKRFont) gKRFont->OnLostDevice();
    D3DPRESENT_PARAMETERS pp = PresentParameters();
    if (FAILED(gKRD3DDevice->Reset(&pp))) return false;
    RestoreState(gKRD3DDevice, &sSavedState);
    sStateSaved = false;
    if (gKRFont) gKRFont->OnResetDevice();
    return true;
}

extern "C" {

KR_API int32_t KRGfxInit(void) {
    sDeviceLost = false;
    gKRD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!gKRD3D) {
        kr::report::Failure("KRGfxInit: Direct3DCreate9 returned null");
        return 0;
    }

    D3DPRESENT_PARAMETERS pp = PresentParameters();
    const HRESULT created = gKRD3D->CreateDevice(
        D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, gKRWinHandle,
        D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &pp,
        &gKRD3DDevice);
    if (FAILED(created)) {
        // A refusing device may have written anything there.
        gKRD3DDevice = nullptr;
        kr::report::Failure("KRGfxInit: CreateDevice (%u x %u): %s",
                            pp.BackBufferWidth, pp.BackBufferHeight,
                            kr::report::ResultName(created));
        return 0;
    }

    D3DXMATRIX proj;
    const float aspect = (float)((double)pp.BackBufferWidth /
                                 (double)pp.BackBufferHeight);
    D3DXMatrixPerspectiveFovRH(&proj, PROJ_FOV_Y, aspect, PROJ_NEAR, PROJ_FAR);
    gKRD3DDevice->SetTransform(D3DTS_PROJECTION, &proj);

    kr::gfx::ApplyCameraView();

    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 0.0f, 0.0f, 0.0f);
    gKRD3DDevice->SetTransform(D3DTS_WORLD, &world);

    SetDefaultStates(gKRD3DDevice);

    kr::gfx::UpdateVisibleArea();

    sTriNum = 0;
    sTriFlag = 0;

    const D3DXFONT_DESCA desc = FontDescription();
    const HRESULT font = D3DXCreateFontIndirectA(gKRD3DDevice, &desc, &gKRFont);
    if (FAILED(font)) {
        gKRFont = nullptr;
        kr::report::Failure("KRGfxInit: D3DXCreateFontIndirectA: %s",
                            kr::report::ResultName(font));
        return 0;
    }
    return 1;
}

KR_API void KRGfxReset(void) {
    sTriNum = 0;
    sTriFlag = 0;
}

KR_API void KRGfxExit(void) {
    sDeviceLost = false;
    if (sStateSaved) ReleaseSavedTexture(&sSavedState);
    sStateSaved = false;
    if (gKRD3DDevice) {
        gKRD3DDevice->Release();
        gKRD3DDevice = nullptr;
    }
    if (gKRD3D) {
        gKRD3D->Release();
        gKRD3D = nullptr;
    }
    if (gKRFont) {
        gKRFont->Release();
        gKRFont = nullptr;
    }
}

// While the device stays lost the scene still begins and ends, so that the
// game's drawing calls are made as always; nothing is cleared or shown.
KR_API void KRGfxStart(void) {
    if (!gKRD3DDevice) return;
    if (sDeviceLost && RecoverDevice()) sDeviceLost = false;
    if (!sDeviceLost)
        gKRD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                            0xFF000000, 1.0f, 0);
    gKRD3DDevice->BeginScene();
}

KR_API void KRGfxEnd(void) {
    if (!gKRD3DDevice) return;
    gKRD3DDevice->EndScene();
    if (sDeviceLost) return;
    if (gKRD3DDevice->Present(nullptr, nullptr, nullptr, nullptr) ==
        D3DERR_DEVICELOST)
        sDeviceLost = true;
}

KR_API void KRGfxSetBlendMode(KRGfxBlendMode blendMode) {
    KR_ASSERT_PARM_TEXT(
        (KR_GFX_BM_NONE <= blendMode) && (blendMode < KR_GFX_BM_NUM),
        "(KR_GFX_BM_NONE <= blendMode) && (blendMode < KR_GFX_BM_NUM)");
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxSetBlendMode");
    sBlendMode = blendMode;
    switch (blendMode) {
        case KR_GFX_BM_NONE:
            // The factors stay as they were: only blending goes off.
            gKRD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            break;
        case KR_GFX_BM_BLEND:
            gKRD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            gKRD3DDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            gKRD3DDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            break;
        case KR_GFX_BM_ADD:
            gKRD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            gKRD3DDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            gKRD3DDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            break;
    }
}

KR_API KRGfxBlendMode KRGfxGetBlendMode(void) { return sBlendMode; }

KR_API void KRGfxSetTextureMode(int32_t mode) {
    DWORD filter;
    if (mode == KR_GFX_TM_POINT) {
        filter = D3DTEXF_POINT;
    } else if (mode == KR_GFX_TM_LINEAR) {
        filter = D3DTEXF_LINEAR;
    } else {
        // Reported and otherwise ignored: the game goes on with the filters
        // it had.
        printf("Unsupported texture mode!\n");
        return;
    }
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxSetTextureMode");
    gKRD3DDevice->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    gKRD3DDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    gKRD3DDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
}

}  // extern "C"
