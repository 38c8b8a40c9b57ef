/*
 * d3d9/texture.h - IDirect3DTexture9: one-level A8R8G8B8 (or X8R8G8B8)
 * textures up to 8192 texels on a side.
 *
 * The texels live in system memory (rows padded to 64 bytes, so a width
 * that is not a multiple of 16 gives a pitch above width x 4) and reach an
 * OpenGL texture the next time the device draws with them after an unlock.
 * The system copy stays: a read-only lock, and saving to a file, read it.
 * Every pool may be locked, and keeps its texels across a Reset, which
 * only D3DPOOL_DEFAULT textures stop (dynamic ones cannot be managed).
 *
 * Depends on: gl_api.h, lifetime.h, the device (device.h).
 */
#ifndef KR_PLATFORM_D3D9_TEXTURE_H
#define KR_PLATFORM_D3D9_TEXTURE_H

#include <stdint.h>

#include "d3d9/gl_api.h"
#include "d3d9/lifetime.h"
#include "platform/d3d9.h"

namespace kr::d3d9 {

class Device;

constexpr UINT kMaxTextureSide = 8192;

class Texture final : public DeviceChild<IDirect3DTexture9, Texture> {
public:
    static HRESULT Create(Device* device, UINT width, UINT height, UINT levels,
                          DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          Texture** out);

    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;


    // The OpenGL texture with the latest texels, made or updated now; 0 when
    // memory runs out. The device's context must be current.
    GLuint Prepare();

    static int LiveCount();

private:
    Texture(Device* device, UINT width, UINT height, DWORD usage,
            D3DFORMAT format, D3DPOOL pool);
    ~Texture();
    friend class DeviceChild<IDirect3DTexture9, Texture>;
    bool EnsureTexels();

    UINT width_, height_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    UINT pitch_;
    uint8_t* texels_ = nullptr;  // pitch_ x height_, made on first need
    GLuint name_ = 0;
    bool locked_ = false;
    bool uploadPending_ = false;
    RECT dirty_ = {};  // texels changed since the last upload
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_TEXTURE_H
