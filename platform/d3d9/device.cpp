/*
 * d3d9/device.cpp - the device's creation, lifetime and back buffer:
 * CreateDevice's checks, the context and framebuffer (the window's or an
 * offscreen one), the scene bracket, Present and the readbacks the test
 * controls use. Clear is in device_clear.cpp.
 *
 * Depends on: device.h, win32/win32_internal.h (the window behind a
 * handle), host/host.h (context, swap, drawable size), fault/fault.h.
 * CreateDevice's refusals are reported (report/report.h) with their cause
 * on this side; the host reports what it was refused itself.
 */
#include "d3d9/device.h"

#include <string.h>

#include <algorithm>
#include <new>

#include "fault/fault.h"
#include "report/report.h"
#include "win32/win32_internal.h"

namespace kr::d3d9 {
namespace {

// Devices alive, oldest first (the test controls ask for the latest).
std::vector<Device*> sLiveDevices;

UINT SwapIntervalOf(UINT presentationInterval) {
    return presentationInterval == (UINT)D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
}

}  // namespace

// ---- creation -------------------------------------------------------------

HRESULT ShapeOf(host::Window* window, const D3DPRESENT_PARAMETERS& params,
                BackBufferShape* out) {
    const D3DFORMAT format = params.BackBufferFormat;
    if (format != D3DFMT_UNKNOWN && format != D3DFMT_A8R8G8B8 &&
        format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;
    const bool depth = params.EnableAutoDepthStencil != FALSE;
    if (depth && params.AutoDepthStencilFormat != D3DFMT_D16)
        return D3DERR_INVALIDCALL;
    const UINT interval = params.PresentationInterval;
    if (interval != D3DPRESENT_INTERVAL_DEFAULT &&
        interval != D3DPRESENT_INTERVAL_ONE &&
        interval != (UINT)D3DPRESENT_INTERVAL_IMMEDIATE)
        return D3DERR_INVALIDCALL;

    // A windowed back buffer of size 0 takes the client area's size.
    UINT width = params.BackBufferWidth, height = params.BackBufferHeight;
    if (width == 0 || height == 0) {
        int w = 0, h = 0;
        host::GetWindowSize(window, &w, &h);
        if (width == 0) width = w > 0 ? (UINT)w : 1;
        if (height == 0) height = h > 0 ? (UINT)h : 1;
    }
    *out = BackBufferShape{width, height, depth, format == D3DFMT_X8R8G8B8,
                           SwapIntervalOf(interval)};
    return D3D_OK;
}

void WriteBackShape(const BackBufferShape& shape,
                    D3DPRESENT_PARAMETERS* params) {
    params->BackBufferWidth = shape.width;
    params->BackBufferHeight = shape.height;
    if (params->BackBufferFormat == D3DFMT_UNKNOWN)
        params->BackBufferFormat = D3DFMT_A8R8G8B8;
    if (params->BackBufferCount == 0) params->BackBufferCount = 1;
}

HRESULT Device::Create(HWND window, D3DPRESENT_PARAMETERS* params,
                       Device** out) {
    *out = nullptr;
    host::Window* hostWindow = window ? win32::HostWindow(window) : nullptr;
    if (!hostWindow) {
        report::Failure("CreateDevice: the focus window is not a window");
        return D3DERR_INVALIDCALL;
    }
    BackBufferShape shape;
    const HRESULT checked = ShapeOf(hostWindow, *params, &shape);
    if (checked < 0) {
        report::Failure("CreateDevice: presentation parameters refused "
                        "(back-buffer format %u, depth format %u, interval "
                        "0x%X)",
                        (unsigned)params->BackBufferFormat,
                        (unsigned)params->AutoDepthStencilFormat,
                        (unsigned)params->PresentationInterval);
        return checked;
    }
    const UINT width = shape.width, height = shape.height;

    host::GLContext* context = host::CreateGLContext(hostWindow);
    if (!context) {
        report::Failure("CreateDevice: no OpenGL 3.3 core context for the "
                        "window");
        return D3DERR_NOTAVAILABLE;
    }
    if (!host::MakeCurrent(hostWindow, context) || !LoadGL()) {
        report::Failure("CreateDevice: the OpenGL context could not be made "
                        "current or its functions loaded");
        host::DestroyGLContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
    if (width > (UINT)maxSide || height > (UINT)maxSide) {
        report::Failure("CreateDevice: a %u x %u back buffer is larger than "
                        "the driver allows (%d)",
                        width, height, (int)maxSide);
        host::DestroyGLContext(context);
        return D3DERR_INVALIDCALL;
    }

    Device* device = new (std::nothrow)
        Device(window, context, width, height, shape.depth, shape.opaque,
               shape.interval);
    if (!device) {
        host::DestroyGLContext(context);
        return E_OUTOFMEMORY;
    }
    if (!device->InitGL()) {
        report::Failure("CreateDevice: the OpenGL back buffer or shaders "
                        "could not be set up");
        delete device;
        return D3DERR_NOTAVAILABLE;
    }
    WriteBackShape(shape, params);
    *out = device;
    return D3D_OK;
}

Device::Device(HWND window, host::GLContext* context, UINT width, UINT height,
               bool depth, bool opaque, UINT interval)
    : window_(window),
      context_(context),
      width_(width),
      height_(height),
      depth_(depth),
      opaque_(opaque),
      interval_(interval),
      batchVertex_(kBatchVertexMax),
      batchIndex_(kBatchIndexSpace) {
    SetDefaultStates();
    sLiveDevices.push_back(this);
}

bool Device::InitGL() {
    // What the window's framebuffer holds, once: its formats do not change.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint bits[5] = {};
    const GLenum sizes[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                              sizes[i], &bits[i]);
    // (Asking for a depth buffer the window lacks is an error.)
    GLint depthType = 0;
    if (depth_) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &bits[4]);
        glGetFramebufferAttachmentParameteriv(
            GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
            &depthType);
    }
    // Other bit counts would round colours or depths differently.
    // Without an upper-left clip origin the window would round edges the
    // other way.
    // Every error of the queries is taken off the queue, whatever decides:
    // one left there would fail the device's set-up below.
    bool queried = true;
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) queried = false;
    // A deeper fixed-point depth buffer (GLX offers no 16-bit one) serves
    // when every depth is rounded to 16 bits before it is tested or stored:
    // it then holds and compares exactly the values a 16-bit one would.
    windowDepthRounded_ = depth_ && bits[4] > 16 &&
                          depthType == GL_UNSIGNED_NORMALIZED;
    windowFormat_ = glClipControl && queried && bits[0] == 8 &&
                    bits[1] == 8 && bits[2] == 8 && bits[3] == 8 &&
                    (!depth_ || bits[4] == 16 || windowDepthRounded_);
    onWindow_ = WindowFits();
    if (!onWindow_ && !CreateOffscreen()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target());

    // The batch's vertex array, over storage made once for the largest
    // batch: each batch is written over the start of it (see Flush).
    glGenVertexArrays(1, &batchArray_);
    glBindVertexArray(batchArray_);
    glGenBuffers(1, &batchVertices_);
    glGenBuffers(1, &batchIndices_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices_);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)kBatchVertexMax * sizeof(Vertex),
                 nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 (GLsizeiptr)kBatchIndexMax * sizeof(uint16_t), nullptr,
                 GL_STREAM_DRAW);
    for (GLuint slot : {kAttribPosition, kAttribDiffuse, kAttribTexCoord})
        glEnableVertexAttribArray(slot);
    PointAttributes(0, sizeof(Vertex));
    // Large vertex-buffer draws read their buffer through this one.
    glGenVertexArrays(1, &directArray_);
    glBindVertexArray(directArray_);
    for (GLuint slot : {kAttribPosition, kAttribDiffuse, kAttribTexCoord})
        glEnableVertexAttribArray(slot);

    // Draws that take no vertices (the depth fill) read nothing.
    glGenVertexArrays(1, &fillArray_);

    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    glActiveTexture(GL_TEXTURE0);
    // Direct3D's flat shading takes a triangle's first vertex.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glViewport(0, 0, (GLsizei)width_, (GLsizei)height_);

    WarmUp();
    // Start from opaque black at the far plane, not from whatever the
    // driver leaves in new storage (or the warm-up drew).
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    if (RoundsDepth()) {
        glClear(GL_COLOR_BUFFER_BIT);
        FillDepth(0, nullptr, 1.0f);
    } else {
        glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0));
    }
    host::SetSwapInterval((int)interval_);
    dirty_ = kDirtyAll;
    return glGetError() == GL_NO_ERROR;
}

bool Device::CreateOffscreen() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colourBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, (GLsizei)width_,
                          (GLsizei)height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                              GL_RENDERBUFFER, colourBuffer_);
    if (depth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16,
                              (GLsizei)width_, (GLsizei)height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depthBuffer_);
    }
    const bool complete =
        glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    dirty_ |= kDirtyFramebuffer;
    return complete;
}

// Two devices on one window would share its framebuffer: only the first
// gets it.
bool Device::WindowFits() {
    if (!windowFormat_) return false;
    host::Window* window = win32::HostWindow(window_);
    if (!window) return false;
    int w = 0, h = 0;
    host::GetDrawableSize(window, &w, &h);
    if (w != (int)width_ || h != (int)height_) return false;
    for (const Device* d : sLiveDevices)
        if (d != this && d->window_ == window_ && d->onWindow_) return false;
    return true;
}

void Device::SelectTarget() {
    const bool fits = WindowFits();
    if (fits == onWindow_) return;
    Flush();
    if (!fits && !framebuffer_ && !CreateOffscreen()) return;
    onWindow_ = fits;
    // Another framebuffer, another y direction and winding.
    dirty_ |= kDirtyFramebuffer | kDirtyMatrix | kDirtyRaster | kDirtyProgram;
}

void Device::FlipRows(uint32_t* pixels, int width, int height) {
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + (size_t)top * width,
                         pixels + (size_t)(top + 1) * width,
                         pixels + (size_t)bottom * width);
}

void Device::DestroyGL() {
    for (GLsync& fence : frameFences_) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
    programs_.Destroy();
    program_ = nullptr;
    glDeleteSamplers(1, &sampler_);
    glDeleteVertexArrays(1, &batchArray_);
    glDeleteVertexArrays(1, &directArray_);
    glDeleteVertexArrays(1, &fillArray_);
    glDeleteBuffers(1, &batchVertices_);
    glDeleteBuffers(1, &batchIndices_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colourBuffer_) glDeleteRenderbuffers(1, &colourBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

Device::~Device() {
    // With the window gone the context cannot be made current; its objects
    // go with it.
    if (MakeCurrent()) DestroyGL();
    host::DestroyGLContext(context_);
    sLiveDevices.erase(
        std::find(sLiveDevices.begin(), sLiveDevices.end(), this));
}

bool Device::MakeCurrent() {
    host::Window* window = win32::HostWindow(window_);
    return window && host::MakeCurrent(window, context_);
}

Device* Device::Latest() {
    for (auto it = sLiveDevices.rbegin(); it != sLiveDevices.rend(); ++it)
        if ((*it)->counts_.refs > 0) return *it;
    return nullptr;
}

int Device::LiveCount() { return (int)sLiveDevices.size(); }

// ---- lifetime -------------------------------------------------------------

ULONG Device::AddRef() { return ++counts_.refs; }

ULONG Device::Release() {
    fault::Hit(fault::Op::DeviceRelease);
    if (counts_.refs == 0) return 0;
    const ULONG left = --counts_.refs;
    if (left == 0) {
        // Nobody can draw any more: what is bound is let go, which may free
        // textures and buffers that in turn let go of the device.
        batchIndexCount_ = batchVertexCount_ = 0;
        ++counts_.holds;
        DropBindings();
        --counts_.holds;
        DestroyIfUnreferenced();
    }
    return left;
}

void Device::Hold() { ++counts_.holds; }

void Device::Unhold() {
    if (counts_.holds > 0) --counts_.holds;
    DestroyIfUnreferenced();
}

void Device::DestroyIfUnreferenced() {
    if (counts_.Unreferenced()) delete this;
}

void Device::DropBindings() {
    for (Texture*& texture : textures_) {
        if (texture) {
            Texture* t = texture;
            texture = nullptr;
            t->Unhold();
        }
    }
    if (stream_) {
        VertexBuffer* b = stream_;
        stream_ = nullptr;
        b->Unhold();
    }
}

// ---- back buffer and scene -------------------------------------------------

HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    Flush();
    return D3D_OK;
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect,
                        HWND hDestWindowOverride, const void* pDirtyRegion) {
    // The whole back buffer always goes to the device's own window.
    (void)pSourceRect;
    (void)pDestRect;
    (void)hDestWindowOverride;
    (void)pDirtyRegion;
    Flush();
    // A lost device shows nothing until it has been reset.
    if (loss_ != Loss::kNone) return D3DERR_DEVICELOST;
    host::Window* window = win32::HostWindow(window_);
    if (!window || !host::MakeCurrent(window, context_))
        return D3DERR_DEVICELOST;
    int w = 0, h = 0;
    host::GetDrawableSize(window, &w, &h);
    if (!onWindow_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (glColourMask_ != 0xF) dirty_ |= kDirtyColorMask;
        SetGLColourMask(0xF);
        // Turned the right way up: the window's row 0 is its bottom row.
        const bool sameSize = w == (int)width_ && h == (int)height_;
        glBlitFramebuffer(0, 0, (GLint)width_, (GLint)height_, 0, h, w, 0,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        ++presentCopies_;
    }
    if (keepPresented_ && w > 0 && h > 0) {
        presented_.resize((size_t)w * h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        ReadPixelsArgb(0, 0, w, h, presented_.data());
        FlipRows(presented_.data(), w, h);
        // A window shows opaque pixels, whatever alpha its buffer keeps.
        for (uint32_t& p : presented_) p |= 0xFF000000u;
        presentedWidth_ = w;
        presentedHeight_ = h;
    }
    host::SwapWindow(window);
    FenceFrame();
    if (!onWindow_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Between frames, where nothing drawn is lost: a frame starts with
    // Clear, before its BeginScene.
    SelectTarget();
    return D3D_OK;
}

// A driver that queues work without bound (Mesa's, headless, where no
// swap waits for the display) would let a game that draws more than the
// rasteriser keeps up with grow its queue frame after frame; two frames in
// flight keep the GPU busy while the next one is built.
void Device::FenceFrame() {
    if (!kFencesFrames) return;
    // Waited for in slices of 100 ms, so that no driver sees a timeout it
    // might take for "forever".
    constexpr GLuint64 kWaitSlice = 100000000;
    GLsync& older = frameFences_[nextFence_];
    if (older) {
        while (glClientWaitSync(older, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitSlice) ==
               GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(older);
        older = nullptr;
        ++frameFencesWaited_;
    }
    older = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    nextFence_ ^= 1;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport) {
    if (!pViewport) return D3DERR_INVALIDCALL;
    *pViewport = D3DVIEWPORT9{0, 0, width_, height_, 0.0f, 1.0f};
    return D3D_OK;
}

bool Device::ReadBackBuffer(std::vector<uint32_t>* pixels) {
    Flush();
    if (!MakeCurrent()) return false;
    pixels->resize((size_t)width_ * height_);
    glBindFramebuffer(GL_FRAMEBUFFER, target());
    ReadPixelsArgb(0, 0, (GLsizei)width_, (GLsizei)height_, pixels->data());
    if (bottomUp()) FlipRows(pixels->data(), (int)width_, (int)height_);
    if (opaque_)
        for (uint32_t& p : *pixels) p |= 0xFF000000u;
    return true;
}

bool Device::ReadBackPixel(int x, int y, uint32_t* pixel) {
    if (x < 0 || y < 0 || x >= (int)width_ || y >= (int)height_) return false;
    Flush();
    if (!MakeCurrent()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target());
    ReadPixelsArgb(x, bottomUp() ? (int)height_ - 1 - y : y, 1, 1, pixel);
    if (opaque_) *pixel |= 0xFF000000u;
    return true;
}

// ---- resources ---------------------------------------------------------------

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF,
                                   D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer,
                                   HANDLE* pSharedHandle) {
    if (fault::Hit(fault::Op::CreateVertexBuffer)) {
        if (ppVertexBuffer) *ppVertexBuffer = nullptr;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    if (!ppVertexBuffer || pSharedHandle) return D3DERR_INVALIDCALL;
    VertexBuffer* buffer = nullptr;
    HRESULT hr = VertexBuffer::Create(this, Length, Usage, FVF, Pool, &buffer);
    *ppVertexBuffer = buffer;
    return hr;
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels,
                              DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture9** ppTexture,
                              HANDLE* pSharedHandle) {
    if (fault::Hit(fault::Op::CreateTexture)) {
        if (ppTexture) *ppTexture = nullptr;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    if (!ppTexture || pSharedHandle) return D3DERR_INVALIDCALL;
    Texture* texture = nullptr;
    HRESULT hr = Texture::Create(this, Width, Height, Levels, Usage, Format,
                                 Pool, &texture);
    *ppTexture = texture;
    return hr;
}

}  // namespace kr::d3d9
