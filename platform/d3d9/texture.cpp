/*
 * d3d9/texture.cpp - IDirect3DTexture9 (see texture.h).
 *
 * Depends on: texture.h, device.h, gl_api.h, fault/fault.h.
 */
#include "d3d9/texture.h"

#include <stdlib.h>

#include <algorithm>
#include <new>

#include "d3d9/device.h"
#include "fault/fault.h"

namespace kr::d3d9 {
namespace {

int sLiveTextures = 0;

// Rows start on 64-byte boundaries.
UINT PitchOf(UINT width) { return (width * 4 + 63) & ~63u; }

}  // namespace

HRESULT Texture::Create(Device* device, UINT width, UINT height, UINT levels,
                        DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        Texture** out) {
    *out = nullptr;
    if (width == 0 || height == 0 || width > kMaxTextureSide ||
        height > kMaxTextureSide)
        return D3DERR_INVALIDCALL;
    // One level only; 0 ("a full chain") means that one level here.
    if (levels > 1) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;
    if ((DWORD)pool > 3 /* D3DPOOL_SCRATCH */) return D3DERR_INVALIDCALL;
    // Direct3D 9 keeps no managed copy of a texture the driver may move.
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    Texture* texture =
        new (std::nothrow) Texture(device, width, height, usage, format, pool);
    if (!texture) return E_OUTOFMEMORY;
    *out = texture;
    return D3D_OK;
}

Texture::Texture(Device* device, UINT width, UINT height, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool)
    : DeviceChild(device),
      width_(width),
      height_(height),
      usage_(usage),
      format_(format),
      pool_(pool),
      pitch_(PitchOf(width)) {
    if (pool_ == D3DPOOL_DEFAULT) device_->CountDefaultPool(+1);
    ++sLiveTextures;
}

Texture::~Texture() {
    if (pool_ == D3DPOOL_DEFAULT) device_->CountDefaultPool(-1);
    device_->ForgetTexture(this);
    if (name_ && device_->MakeCurrent()) glDeleteTextures(1, &name_);
    free(texels_);
    --sLiveTextures;
}

int Texture::LiveCount() { return sLiveTextures; }

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
    if (Level != 0 || !pDesc) return D3DERR_INVALIDCALL;
    pDesc->Format = format_;
    pDesc->Usage = usage_;
    pDesc->Pool = pool_;
    pDesc->Width = width_;
    pDesc->Height = height_;
    return D3D_OK;
}

// Zero-filled, so texels nobody has written read as transparent black. After a failed allocation
// texels_ stays null and the next call tries again.
bool Texture::EnsureTexels() {
    if (!texels_)
        texels_ = static_cast<uint8_t*>(calloc((size_t)pitch_ * height_, 1));
    return texels_ != nullptr;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect,
                          const RECT* pRect, DWORD Flags) {
    if (fault::Hit(fault::Op::TextureLockRect)) return D3DERR_INVALIDCALL;
    if (Level != 0 || !pLockedRect || locked_) return D3DERR_INVALIDCALL;
    // Right and bottom are exclusive, so the full rectangle ends at width_ and height_ and an
    // empty one is refused below.
    RECT r = {0, 0, (LONG)width_, (LONG)height_};
    if (pRect) {
        if (pRect->left < 0 || pRect->top < 0 || pRect->right > (LONG)width_ ||
            pRect->bottom > (LONG)height_ || pRect->left >= pRect->right ||
            pRect->top >= pRect->bottom)
            return D3DERR_INVALIDCALL;
        r = *pRect;
    }
    if (!EnsureTexels()) return E_OUTOFMEMORY;
    // A read-only lock changes nothing a draw could see, so it neither flushes nor marks texels
    // for upload.
    if (!(Flags & D3DLOCK_READONLY)) {
        // Draws already made must sample the texels as they were.
        device_->Flush();
        if (uploadPending_) {
            // Grows one bounding box: (0,0,16,16) and (32,32,48,48) become (0,0,48,48). The
            // untouched texels between are sent again from the system copy, with the values they
            // had.
            dirty_.left = std::min(dirty_.left, r.left);
            dirty_.top = std::min(dirty_.top, r.top);
            dirty_.right = std::max(dirty_.right, r.right);
            dirty_.bottom = std::max(dirty_.bottom, r.bottom);
        } else {
            // dirty_ is not cleared by an upload, so with nothing pending it holds an old range
            // and is replaced, not merged.
            dirty_ = r;
        }
        uploadPending_ = true;
    }
    pLockedRect->Pitch = (INT)pitch_;
    // For width 10 the pitch is 64, so a lock at left 3, top 2 starts at byte 2 x 64 + 3 x 4 =
    // 140.
    pLockedRect->pBits = texels_ + (size_t)r.top * pitch_ + (size_t)r.left * 4;
    locked_ = true;
    return D3D_OK;
}

// Uploads nothing: the range was marked by LockRect, and Prepare sends it.
HRESULT Texture::UnlockRect(UINT Level) {
    if (Level != 0 || !locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

// The early return binds nothing, so a caller must bind the returned name itself.
GLuint Texture::Prepare() {
    if (name_ && !uploadPending_) return name_;
    if (!EnsureTexels()) return 0;
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in texels, not bytes: width 10 has a 64-byte pitch, hence 16. Without it OpenGL
    // would take rows as 10 texels long and skew the image.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, (GLint)(pitch_ / 4));
    // 0xAARRGGBB texels are B, G, R, A bytes in little-endian memory.
    if (format_ == D3DFMT_X8R8G8B8 && !kHasTextureSwizzle) {
        // The fourth byte is unused in this format: it goes up as opaque.
        if (name_)
            FillAlpha(texels_, pitch_, dirty_.left, dirty_.top, dirty_.right,
                      dirty_.bottom);
        else
            FillAlpha(texels_, pitch_, 0, 0, (long)width_, (long)height_);
    }
    // The first upload sends the whole image whatever dirty_ says, which also covers a texture
    // that was never locked.
    if (!name_) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        // With the level range cut to 0, the texture is complete without mipmaps, even under a
        // mipmapping filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (format_ == D3DFMT_X8R8G8B8 && kHasTextureSwizzle)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)width_,
                     (GLsizei)height_, 0, kTexelFormat, kTexelType,
                     texels_);
    } else {
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty_.left, dirty_.top,
                        dirty_.right - dirty_.left, dirty_.bottom - dirty_.top,
                        kTexelFormat, kTexelType,
                        texels_ + (size_t)dirty_.top * pitch_ +
                            (size_t)dirty_.left * 4);
    }
    // Unpack state belongs to the context, so a row length left set would garble later uploads of
    // other images.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Drawing with a texture that is still locked uploads what is there so
    // far; the rest of the lock's writes must go up after the unlock too.
    uploadPending_ = locked_;
    return name_;
}

}  // namespace kr::d3d9
