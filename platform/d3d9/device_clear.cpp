/*
 * d3d9/device_clear.cpp - IDirect3DDevice9::Clear: exactly the buffers
 * asked for, whole or in rectangles, with the write masks on.
 *
 * A whole depth clear is not sent at once: depth is seen only by draws
 * that test it, so it waits for the first of them (Flush and DrawDirect
 * call BeforeDraw) and is dropped when another whole clear comes first; a
 * frame that draws nothing, or only text, clears no depth at all. Draws
 * that cannot fail the test may go on waiting with it; the clear then
 * brings their depth in after it (device_depth_defer.cpp). Into a
 * window's deeper depth buffer (see device.h) a depth other than 0 or 1 is
 * drawn instead of cleared, through the same 16-bit rounding as every
 * drawn depth.
 *
 * Depends on: device.h, shaders.h (the depth fill), gl_api.h.
 */
#include <string.h>

#include <algorithm>
#include <cmath>

#include "d3d9/device.h"

namespace kr::d3d9 {
namespace {

// clear() once for the whole back buffer, or once for each rectangle,
// clipped to it, through the scissor test.
template <typename Clearing>
void EachRect(DWORD count, const D3DRECT* rects, UINT width, UINT height,
              bool bottomUp, Clearing clear) {
    if (count == 0) {
        clear();
        return;
    }
    // An offscreen back buffer keeps the top row in row 0, so a rectangle's
    // coordinates are scissor coordinates as they stand; the window's
    // framebuffer counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        const LONG x1 = std::max<LONG>(rects[i].x1, 0);
        const LONG y1 = std::max<LONG>(rects[i].y1, 0);
        const LONG x2 = std::min<LONG>(rects[i].x2, (LONG)width);
        const LONG y2 = std::min<LONG>(rects[i].y2, (LONG)height);
        if (x2 <= x1 || y2 <= y1) continue;
        glScissor(x1, bottomUp ? (LONG)height - y2 : y1, x2 - x1, y2 - y1);
        clear();
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags,
                      D3DCOLOR Color, float Z, DWORD Stencil) {
    (void)Stencil;  // there is no stencil buffer
    const DWORD known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if ((Count > 0 && !pRects) || (Flags & ~known) ||
        ((Flags & D3DCLEAR_ZBUFFER) && !depth_) || (Flags & D3DCLEAR_STENCIL))
        return D3DERR_INVALIDCALL;
    if (Flags == 0) return D3D_OK;
    Flush();
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    if (dirty_ & kDirtyFramebuffer) ApplyFramebuffer();
    // Clearing ignores the write masks, as in Direct3D.
    GLbitfield bits = 0;
    if (Flags & D3DCLEAR_TARGET) {
        if (glColourMask_ != 0xF) dirty_ |= kDirtyColorMask;
        SetGLColourMask(0xF);
        if (Color != glClearColour_) {
            glClearColor(((Color >> 16) & 0xFF) / 255.0f,
                         ((Color >> 8) & 0xFF) / 255.0f, (Color & 0xFF) / 255.0f,
                         ((Color >> 24) & 0xFF) / 255.0f);
            glClearColour_ = Color;
        }
        bits |= GL_COLOR_BUFFER_BIT;
    }
    const float depth = std::min(1.0f, std::max(0.0f, Z));
    if ((Flags & D3DCLEAR_ZBUFFER) && Count == 0) {
        // Depth is seen only by draws that test it: the clear waits for
        // the first (and is dropped if another comes first, as in a frame
        // that draws nothing or only text).
        depthClearPending_ = true;
        pendingDepth_ = depth;
        DropDeferredDepth();
        if (bits) ClearRects(0, nullptr, bits);
        return D3D_OK;
    }
    if (Flags & D3DCLEAR_ZBUFFER) ResolveDepthClear();
    if ((Flags & D3DCLEAR_ZBUFFER) && RoundsDepth() && depth != 0.0f &&
        depth != 1.0f) {
        // glClear would store the depth unrounded (0 and 1 it stores as a
        // drawn 0 or 1 is).
        if (bits) ClearRects(Count, pRects, bits);
        FillDepth(Count, pRects, Z);
        return D3D_OK;
    }
    if (Flags & D3DCLEAR_ZBUFFER) {
        PrepareDepthClear(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    ClearRects(Count, pRects, bits);
    return D3D_OK;
}

// The depth clear Clear left for later, now: the context is current and
// the back buffer bound.
void Device::ResolveDepthClear() {
    if (!depthClearPending_) return;
    depthClearPending_ = false;
    const float depth = pendingDepth_;
    if (RoundsDepth() && depth != 0.0f && depth != 1.0f) {
        FillDepth(0, nullptr, depth);
    } else {
        PrepareDepthClear(depth);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Then the depth of the draws that went without it since.
    ReplayDeferredDepth();
}

// Depth writes on and the clear depth set, each only if OpenGL lacks it.
void Device::PrepareDepthClear(float depth) {
    if (!glDepthWrite_) dirty_ |= kDirtyDepth;
    SetGLDepthWrite(true);
    if (memcmp(&depth, &glClearDepth_, sizeof depth) != 0) {
        glClearDepth(depth);
        glClearDepth_ = depth;
    }
}

void Device::ClearRects(DWORD count, const D3DRECT* rects, GLbitfield bits) {
    EachRect(count, rects, width_, height_, bottomUp(), [bits] { glClear(bits); });
}

// Depth cleared by drawing it: stored through the same rounding as every
// drawn depth. The 16-bit value is the one glClearDepth would give a
// 16-bit buffer; the fill asks for the middle of it.
void Device::FillDepth(DWORD count, const D3DRECT* rects, float z) {
    GLint uDepth = -1;
    const GLuint program = programs_.DepthFill(&uDepth);
    if (!program) return;
    const double level = std::nearbyint(std::min(1.0f, std::max(0.0f, z)) * 65535.0);
    glUseProgram(program);
    glUniform1f(uDepth, (float)(level / 65535.0));
    glBindVertexArray(fillArray_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    SetGLDepthWrite(true);
    const DWORD mask = glColourMask_;
    SetGLColourMask(0);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EachRect(count, rects, width_, height_, bottomUp(),
             [] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    SetGLColourMask(mask);
    program_ = nullptr;
    dirty_ |= kDirtyProgram | kDirtyDepth | kDirtyRaster;
}

void Device::BeforeDraw(const DrawState& s) {
    if (!depthClearPending_ || !depth_ || s.depth.enable == D3DZB_FALSE) return;
    if (dirty_ & kDirtyFramebuffer) ApplyFramebuffer();
    ResolveDepthClear();
}

}  // namespace kr::d3d9
