/*
 * d3d9/external_gl.cpp - other platform modules drawing with OpenGL into
 * the device's back buffer (see d3d9_internal.h).
 */
#include "d3d9/d3d9_internal.h"
#include "d3d9/device.h"

namespace kr::d3d9 {

bool BeginExternalGL(IDirect3DDevice9* device, int* width, int* height) {
    auto* d = static_cast<Device*>(device);
    d->Flush();
    if (!d->MakeCurrent()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer());
    if (width) *width = (int)d->width();
    if (height) *height = (int)d->height();
    return true;
}

void EndExternalGL(IDirect3DDevice9* device) {
    static_cast<Device*>(device)->InvalidateGLState();
}

unsigned TextureName(IDirect3DTexture9* texture) {
    return static_cast<Texture*>(texture)->Prepare();
}

}  // namespace kr::d3d9
