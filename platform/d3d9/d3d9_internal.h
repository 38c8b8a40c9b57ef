/*
 * d3d9/d3d9_internal.h - what other platform modules may ask of the
 * Direct3D 9 device beyond its interfaces (the D3DX font draws with
 * OpenGL into the back buffer). Not part of the game-facing API.
 *
 * The back buffer keeps Direct3D's top row in framebuffer row 0: a module
 * drawing into it with OpenGL works in Direct3D's screen coordinates
 * (y down) and sets its own viewport, program and state.
 */
#ifndef KR_PLATFORM_D3D9_INTERNAL_H
#define KR_PLATFORM_D3D9_INTERNAL_H

#include "platform/d3d9.h"

namespace kr::d3d9 {

// Sends the device's pending draws to OpenGL, makes its context current and
// binds the back buffer as the framebuffer. width and height receive the
// back buffer's size. False when the device cannot draw (its window is
// gone); nothing must be drawn then.
bool BeginExternalGL(IDirect3DDevice9* device, int* width, int* height);
// Ends a BeginExternalGL: the device sets every OpenGL state of its own
// again before its next draw.
void EndExternalGL(IDirect3DDevice9* device);
// The OpenGL texture name of a texture, with its latest texels uploaded;
// only between BeginExternalGL and EndExternalGL.
unsigned TextureName(IDirect3DTexture9* texture);

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_INTERNAL_H
