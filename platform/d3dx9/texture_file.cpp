/*
 * d3dx9/texture_file.cpp - D3DXCreateTextureFromFileA and
 * D3DXSaveTextureToFileA: image files to and from device textures.
 *
 * Loading reads the file (image.h decides the format by content), creates a
 * one-level A8R8G8B8 managed texture of the image's size and copies the
 * rows in, honouring the lock's pitch. Saving locks level 0 read-only
 * (the stand-in device keeps a system-memory copy of every texture; on
 * Direct3D 9 the managed and dynamic textures that D3DX and the library
 * make are lockable) and writes an 8-bit RGBA PNG, opaque for X8R8G8B8.
 * D3DXIFF_PNG is the only format written, whatever the path's extension;
 * any other format is refused with D3DERR_INVALIDCALL. A target the
 * process may not write is refused with E_FAIL, untouched.
 *
 * Every texture in this layer is an IDirect3DTexture9 (there are no cube or
 * volume textures), which is what the save takes its base texture for.
 */
#include <string.h>

#include <vector>

#include "d3dx9/image.h"
#include "fault/fault.h"
#include "platform/d3dx9.h"

namespace {

using kr::image::Status;

HRESULT ToHresult(Status status) {
    switch (status) {
        case Status::kOk:
            return D3D_OK;
        case Status::kNotFound:
            return D3DERR_NOTFOUND;
        case Status::kNoMemory:
            return E_OUTOFMEMORY;
        case Status::kReadError:
        case Status::kWriteError:
            return E_FAIL;
        case Status::kNotRegularFile:
            return D3DERR_INVALIDCALL;
        case Status::kFileTooLarge:
        case Status::kUnknownFormat:
        case Status::kTooLarge:
        case Status::kEmpty:
        case Status::kCorrupt:
            return D3DXERR_INVALIDDATA;
    }
    return E_FAIL;
}

HRESULT FillTexture(IDirect3DTexture9* texture, const kr::image::Image& image) {
    D3DLOCKED_RECT locked = {};
    HRESULT hr = texture->LockRect(0, &locked, nullptr, 0);
    if (hr < 0) return hr;
    size_t rowBytes = (size_t)image.width() * sizeof(uint32_t);
    for (uint32_t y = 0; y < image.height(); ++y)
        memcpy(static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
               image.pixels() + (size_t)y * image.width(), rowBytes);
    texture->UnlockRect(0);
    return D3D_OK;
}

}  // namespace

extern "C" HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* pDevice,
                                              LPCSTR pSrcFile,
                                              IDirect3DTexture9** ppTexture) {
    if (ppTexture) *ppTexture = nullptr;
    if (kr::fault::Hit(kr::fault::Op::CreateTextureFromFile)) return E_FAIL;
    if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;

    std::vector<uint8_t> bytes;
    Status status = kr::image::ReadFile(pSrcFile, &bytes);
    if (status != Status::kOk) return ToHresult(status);
    kr::image::Image image;
    status = kr::image::Decode(bytes.data(), bytes.size(), &image);
    if (status != Status::kOk) return ToHresult(status);
    // The file's bytes are no longer needed; free them before the texture
    // takes its share of memory.
    std::vector<uint8_t>().swap(bytes);

    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = pDevice->CreateTexture(image.width(), image.height(), 1, 0,
                                        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture, nullptr);
    if (hr < 0 || !texture) return hr < 0 ? hr : E_FAIL;
    hr = FillTexture(texture, image);
    if (hr < 0) {
        texture->Release();
        return hr;
    }
    *ppTexture = texture;
    return D3D_OK;
}

extern "C" HRESULT D3DXSaveTextureToFileA(LPCSTR pDestFile,
                                          D3DXIMAGE_FILEFORMAT DestFormat,
                                          IDirect3DBaseTexture9* pSrcTexture,
                                          const PALETTEENTRY* pSrcPalette) {
    (void)pSrcPalette;  // A8R8G8B8 has no palette
    if (!pDestFile || !pSrcTexture || DestFormat != D3DXIFF_PNG)
        return D3DERR_INVALIDCALL;
    auto* texture = static_cast<IDirect3DTexture9*>(pSrcTexture);

    D3DSURFACE_DESC desc = {};
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    if (hr < 0) return hr;
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked = {};
    hr = texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (hr < 0) return hr;

    std::vector<uint8_t> png;
    // X8R8G8B8's top byte may hold anything; the file says opaque.
    Status status = kr::image::EncodePng(locked.pBits, desc.Width, desc.Height,
                                         (size_t)locked.Pitch, &png,
                                         desc.Format == D3DFMT_X8R8G8B8);
    texture->UnlockRect(0);
    if (status != Status::kOk) return ToHresult(status);
    return ToHresult(kr::image::WriteFile(pDestFile, png));
}
