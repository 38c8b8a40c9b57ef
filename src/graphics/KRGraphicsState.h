/*
 * KRGraphicsState.h - state shared by the graphics modules (internal).
 *
 * KRGraphics.cpp owns the device references, KRGfxTriList.cpp the staging
 * vertices, KRGfxCamera.cpp the camera; the others read them here. The
 * library and its tests include this; games never do.
 */
#ifndef KR_GRAPHICS_STATE_H
#define KR_GRAPHICS_STATE_H

#include <stdint.h>

#include "KRGraphics.h"
#include "platform/d3dx9.h"

extern "C" {

extern IDirect3D9* gKRD3D;              // the Direct3D object (KRGfxInit)
extern IDirect3DDevice9* gKRD3DDevice;  // the library's one device
extern ID3DXFont* gKRFont;              // the font of KRGfxPrint

}  // extern "C"

// Staging vertices of the triangle list under construction; the immediate
// primitives use the same array as their scratch space from vertex 0.
alignas(64) extern KRGfxVertex sTriVtx[KR_GFX_TRI_NUM_MAX * 3];
extern uint32_t sTriNum;  // staged triangles; 0 whenever sTriFlag is 0
extern int32_t sTriFlag;  // 1 while a list is being built

namespace kr::gfx {

// XYZ | DIFFUSE | TEX1: the one vertex format, KRGfxVertex.
constexpr DWORD KR_GFX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Sets the view matrix from the camera (KRGfxCamera.cpp).
void ApplyCameraView();
// Recomputes gKRWinMinX .. gKRWinMaxY from the camera and the window size.
void UpdateVisibleArea();
// Resets a device that TestCooperativeLevel found ready for it and gives
// back every state a game can see (KRGraphics.cpp); false when the device
// refused the reset, which is then tried again later.
bool ResetDevice();

}  // namespace kr::gfx

#endif  // KR_GRAPHICS_STATE_H
