/*
 * testing/device_controls.cpp - the device test controls of
 * testing/device.h, on the device's own inspection hooks (d3d9/device.h).
 */
#include "testing/device.h"

#include <string.h>

#include "d3d9/device.h"

namespace kr::testing {
namespace {

// CapturedDraws and PendingVertices copy vertices between these two types with memcpy. Only the
// size is checked here (24 bytes: three floats, a 32-bit colour, two floats), so a change to the
// order of the fields in one must be made in the other by hand.
static_assert(sizeof(DrawnVertex) == sizeof(d3d9::Vertex),
              "DrawnVertex mirrors the device's vertex");

// The cast is unchecked, so a non-null pointer must really be a d3d9::Device. With null the result
// is whatever Latest() gives, which callers test before use.
d3d9::Device* Resolve(IDirect3DDevice9* device) {
    return device ? static_cast<d3d9::Device*>(device) : d3d9::Device::Latest();
}

}  // namespace

Image ReadBackBuffer(IDirect3DDevice9* device) {
    Image image;
    d3d9::Device* d = Resolve(device);
    // The size is set only after a successful read; on failure the pixels are cleared too, so the
    // image stays 0 x 0 and its fields agree.
    if (d && d->ReadBackBuffer(&image.pixels)) {
        image.width = (int)d->width();
        image.height = (int)d->height();
    } else {
        image.pixels.clear();
    }
    return image;
}

uint32_t ReadBackBufferPixel(int x, int y, IDirect3DDevice9* device) {
    uint32_t pixel = 0;
    d3d9::Device* d = Resolve(device);
    // A failed read gives 0 as well, so the result alone cannot tell it from a pixel whose value
    // is 0.
    if (!d || !d->ReadBackPixel(x, y, &pixel)) return 0;
    return pixel;
}

void KeepPresentedFrames(bool keep, IDirect3DDevice9* device) {
    if (d3d9::Device* d = Resolve(device)) d->SetKeepPresented(keep);
}

Image LastPresentedFrame(IDirect3DDevice9* device) {
    Image image;
    if (d3d9::Device* d = Resolve(device)) {
        image.width = d->presentedWidth();
        image.height = d->presentedHeight();
        image.pixels = d->presented();
    }
    return image;
}

void CaptureDraws(bool capture, IDirect3DDevice9* device) {
    if (d3d9::Device* d = Resolve(device)) {
        // Cleared on starting only: stopping leaves the list for CapturedDraws to read, while a
        // second start discards it.
        if (capture) d->capturedDraws().clear();
        d->SetCaptureDraws(capture);
    }
}

std::vector<DrawCall> CapturedDraws(IDirect3DDevice9* device) {
    std::vector<DrawCall> calls;
    if (d3d9::Device* d = Resolve(device)) {
        for (const d3d9::CapturedDraw& c : d->capturedDraws()) {
            DrawCall call{c.type, c.primitiveCount,
                          std::vector<DrawnVertex>(c.vertices.size())};
            // An empty vector's data() may be null, which memcpy must not be given even for zero
            // bytes.
            if (!c.vertices.empty())
                memcpy(call.vertices.data(), c.vertices.data(),
                       c.vertices.size() * sizeof(DrawnVertex));
            calls.push_back(std::move(call));
        }
    }
    return calls;
}

std::vector<DrawnVertex> PendingVertices(IDirect3DDevice9* device) {
    std::vector<DrawnVertex> vertices;
    if (d3d9::Device* d = Resolve(device)) {
        // No Flush here, unlike in GLDrawCalls: sending the batch would empty what is being
        // inspected.
        vertices.resize(d->pendingVertexCount());
        if (!vertices.empty())
            memcpy(vertices.data(), d->pendingVertices(),
                   vertices.size() * sizeof(DrawnVertex));
    }
    return vertices;
}

bool PendingDepthIsOne(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    return d && d->pendingDepthIsOne();
}

bool DrawsIntoWindow(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    return d && d->onWindow();
}

uint64_t PresentCopies(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    return d ? d->presentCopies() : 0;
}

int ProgramCount(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    return d ? (int)d->programCount() : 0;
}

uint64_t GLDrawCalls(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    if (!d) return 0;
    // Pending draws count once they reach OpenGL.
    d->Flush();
    return d->glDrawCalls();
}

void ResetGLDrawCalls(IDirect3DDevice9* device) {
    if (d3d9::Device* d = Resolve(device)) {
        // Sends waiting draws before the count restarts; otherwise they would reach OpenGL later
        // and be counted in the new tally.
        d->Flush();
        d->ResetGLDrawCalls();
    }
}

void LoseDevice(IDirect3DDevice9* device) {
    if (d3d9::Device* d = Resolve(device)) d->Lose();
}

void EndDeviceLoss(IDirect3DDevice9* device) {
    if (d3d9::Device* d = Resolve(device)) d->EndLoss();
}

int FrameFencesHeld(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    return d ? d->frameFencesHeld() : 0;
}

uint64_t FrameFencesWaited(IDirect3DDevice9* device) {
    d3d9::Device* d = Resolve(device);
    return d ? d->frameFencesWaited() : 0;
}

// These three counts are static and need no device, so they can still be asked after the last one
// is released.
int LiveDevices() { return d3d9::Device::LiveCount(); }
int LiveTextures() { return d3d9::Texture::LiveCount(); }
int LiveVertexBuffers() { return d3d9::VertexBuffer::LiveCount(); }

}  // namespace kr::testing
