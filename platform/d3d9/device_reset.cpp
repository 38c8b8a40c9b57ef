/*
 * d3d9/device_reset.cpp - the lost device and its way back:
 * TestCooperativeLevel and Reset.
 *
 * A device is lost only when the test controls say so (testing/device.h);
 * nothing on Linux takes a context away. While it is lost, Present gives
 * D3DERR_DEVICELOST and shows nothing; every other call works as before
 * (what is drawn then is never shown). Once the loss ends, the device
 * waits for Reset, which Direct3D 9 refuses while any D3DPOOL_DEFAULT
 * texture or buffer of the device exists. Managed and system-memory
 * resources keep their contents: they live in system memory and in the
 * device's context, which a reset keeps.
 *
 * Depends on: device.h, win32/win32_internal.h (the window behind the
 * handle), host/host.h.
 * Does not: change the depth buffer's presence (Reset refuses that), or
 * keep any state, binding or back-buffer content across a reset.
 */
#include "d3d9/device.h"

#include "win32/win32_internal.h"

namespace kr::d3d9 {

HRESULT Device::TestCooperativeLevel() {
    // A device whose window is gone never draws again.
    if (!win32::HostWindow(window_)) return D3DERR_DEVICELOST;
    switch (loss_) {
        case Loss::kLost: return D3DERR_DEVICELOST;
        case Loss::kNotReset: return D3DERR_DEVICENOTRESET;
        case Loss::kNone: break;
    }
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    if (!pPresentationParameters) return D3DERR_INVALIDCALL;
    host::Window* window = win32::HostWindow(window_);
    if (!window || loss_ == Loss::kLost) return D3DERR_DEVICELOST;
    BackBufferShape shape;
    HRESULT hr = ShapeOf(window, *pPresentationParameters, &shape);
    if (hr >= 0 && shape.depth != depth_) hr = D3DERR_INVALIDCALL;
    if (hr >= 0 && defaultPoolObjects_ > 0) hr = D3DERR_INVALIDCALL;
    if (hr >= 0 && !MakeCurrent()) hr = D3DERR_DEVICELOST;
    if (hr >= 0) {
        GLint maxSide = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
        if (shape.width > (UINT)maxSide || shape.height > (UINT)maxSide)
            hr = D3DERR_INVALIDCALL;
    }
    // As in Direct3D 9, a refused reset leaves the device waiting for one
    // that succeeds.
    if (hr < 0) {
        loss_ = Loss::kNotReset;
        return hr;
    }

    // Nothing drawn before the reset is kept: batched and deferred draws
    // go, with the depth clear they waited for.
    batchIndexCount_ = batchVertexCount_ = 0;
    batchClass_ = PrimClass::kNone;
    DropDeferredDepth();
    depthClearPending_ = false;
    inScene_ = false;
    DropBindings();
    streamOffset_ = streamStride_ = 0;
    fvf_ = 0;
    layout_ = VertexLayout{};
    NoteDrawPaths();
    SetDefaultStates();
    stateChanged_ = true;

    if (shape.width != width_ || shape.height != height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colourBuffer_) glDeleteRenderbuffers(1, &colourBuffer_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        framebuffer_ = colourBuffer_ = depthBuffer_ = 0;
        width_ = shape.width;
        height_ = shape.height;
        onWindow_ = WindowFits();
        if (!onWindow_ && !CreateOffscreen()) {
            loss_ = Loss::kNotReset;
            return D3DERR_OUTOFVIDEOMEMORY;
        }
    }
    opaque_ = shape.opaque;
    interval_ = shape.interval;
    host::SetSwapInterval((int)interval_);
    dirty_ = kDirtyAll;
    loss_ = Loss::kNone;
    WriteBackShape(shape, pPresentationParameters);
    // A new back buffer starts as a new device's does.
    Clear(0, nullptr, D3DCLEAR_TARGET | (depth_ ? D3DCLEAR_ZBUFFER : 0),
          0xFF000000u, 1.0f, 0);
    return D3D_OK;
}

}  // namespace kr::d3d9
