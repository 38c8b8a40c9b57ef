/*
 * KRGfxCamera.cpp - the camera (position and zoom), the visible area it
 * shows, and the world transform of what is drawn next.
 *
 * Depends on the device (KRGraphicsState.h), the window size
 * (KRSystemState.h) and the D3DX matrix builders. The view and world
 * matrices live in the device only; nothing here keeps a copy. No argument
 * is checked.
 */
#include <math.h>
#include <string.h>

#include "KRGraphics.h"
#include "KRMtx33.h"
#include "common/KRDiag.h"
#include "graphics/KRGraphicsState.h"
#include "system/KRSystemState.h"

extern "C" {

KR_API float gKRWinMinX = 0.0f;
KR_API float gKRWinMaxX = 0.0f;
KR_API float gKRWinMinY = 0.0f;
KR_API float gKRWinMaxY = 0.0f;

}  // extern "C"

namespace {

float sCamPosX = 0.0f;
float sCamPosY = 0.0f;
float sCamZoom = 60.0f;

// Half the projection's vertical field of view, as a float.
constexpr float HALF_FOV_Y = 0.78539819f;

// D3DXMatrixTranslation (x, y, 0) for KRGfxSetPosition, made at load and
// kept between calls: games set a position for every sprite, and only the
// translation changes.
D3DXMATRIX OriginTranslation() {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 0.0f, 0.0f, 0.0f);
    return m;
}
D3DXMATRIX sPositionWorld = OriginTranslation();

void CameraChanged() {
    kr::gfx::ApplyCameraView();
    kr::gfx::UpdateVisibleArea();
}

}  // namespace

namespace kr::gfx {

void ApplyCameraView() {
    // Before start-up (or after shut-down) the camera is only stored:
    // KRGfxInit gives the device the view of the camera as it stands.
    if (!gKRD3DDevice) return;
    const D3DXVECTOR3 eye = {sCamPosX, sCamPosY, sCamZoom};
    const D3DXVECTOR3 at = {sCamPosX, sCamPosY, 0.0f};
    const D3DXVECTOR3 up = {0.0f, 1.0f, 0.0f};
    D3DXMATRIX view;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    gKRD3DDevice->SetTransform(D3DTS_VIEW, &view);
}

void UpdateVisibleArea() {
    // The plane z = 0 lies zoom away from the eye, so the half-height it
    // shows is zoom x tan(fov / 2); that tangent rounds to exactly 1.
    const float t = (float)tan((double)HALF_FOV_Y);
    const float h = (float)((double)t * sCamZoom);
    const float w = (float)((double)gKRWinWidth * h / (double)gKRWinHeight);
    gKRWinMaxY = (float)((double)sCamPosY + h);
    gKRWinMaxX = (float)((double)sCamPosX + w);
    gKRWinMinX = (float)((double)sCamPosX - w);
    gKRWinMinY = (float)((double)sCamPosY - h);
}

}  // namespace kr::gfx

extern "C" {

KR_API void KRGfxSetCamPosition(float x, float y) {
    sCamPosX = x;
    sCamPosY = y;
    CameraChanged();
}

KR_API void KRGfxGetCamPosition(float* pX, float* pY) {
    *pX = sCamPosX;
    *pY = sCamPosY;
}

KR_API void KRGfxSetCamZoom(float zoom) {
    sCamZoom = zoom;
    CameraChanged();
}

KR_API float KRGfxGetCamZoom(void) { return sCamZoom; }

KR_API float KRGfxGetWinMinX(void) { return gKRWinMinX; }
KR_API float KRGfxGetWinMaxX(void) { return gKRWinMaxX; }
KR_API float KRGfxGetWinMinY(void) { return gKRWinMinY; }
KR_API float KRGfxGetWinMaxY(void) { return gKRWinMaxY; }

KR_API void KRGfxSetPosition(float x, float y) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxSetPosition");
    // The translation row in one store, as the device reads it.
    typedef float Row __attribute__((vector_size(16)));
    const Row translation = {x, y, 0.0f, 1.0f};
    memcpy(&sPositionWorld._41, &translation, sizeof translation);
    gKRD3DDevice->SetTransform(D3DTS_WORLD, &sPositionWorld);
}

KR_API void KRGfxSetTransform(const struct KRMtx33* pMtx) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxSetTransform");
    // KRMtx33 acts on columns, the device on rows: the 2D block is
    // transposed and the translation column becomes the fourth row. Each
    // row goes in one store, as the device reads it.
    const float (*m)[3] = pMtx->m;
    typedef float Row __attribute__((vector_size(16)));
    const Row rows[4] = {{m[0][0], m[1][0], 0.0f, 0.0f},
                         {m[0][1], m[1][1], 0.0f, 0.0f},
                         {0.0f, 0.0f, 1.0f, 0.0f},
                         {m[0][2], m[1][2], 0.0f, 1.0f}};
    D3DMATRIX world;
    memcpy(&world, rows, sizeof world);
    gKRD3DDevice->SetTransform(D3DTS_WORLD, &world);
}

}  // extern "C"
