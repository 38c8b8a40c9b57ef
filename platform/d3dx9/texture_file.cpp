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
 *
 * A file that does not load or save is reported (report/report.h) with
 * its path and the reason, in the words of the README's table: the
 * system's cause, "not a regular file", "larger than the cap", "corrupt
 * PNG", ... The results stay as they were.
 */
#include <stdio.h>
#include <string.h>

#include <vector>

#include "d3dx9/image.h"
#include "fault/fault.h"
#include "platform/d3dx9.h"
#include "report/report.h"

namespace {

using kr::image::Format;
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
        case Status::kUnsupportedCompression:
            return D3DXERR_INVALIDDATA;
    }
    return E_FAIL;
}

const char* FormatName(Format format) {
    switch (format) {
        case Format::kPng:
            return "PNG";
        case Format::kJpeg:
            return "JPEG";
        case Format::kBmp:
            return "BMP";
        case Format::kUnknown:
            break;
    }
    return "image";
}

// Why a file did not load or save. systemCause: what the file seam said
// the system refused, if anything; format: what the file's first bytes
// name (a save writes PNG).
const char* Reason(Status status, Format format, const char* systemCause) {
    static char text[64];
    switch (status) {
        case Status::kNotFound:
        case Status::kReadError:
        case Status::kWriteError:
            if (systemCause) return systemCause;
            return status == Status::kNotFound ? "not found"
                   : status == Status::kReadError ? "read error"
                                                  : "write error";
        case Status::kNotRegularFile:
            return "not a regular file";
        case Status::kFileTooLarge:
        case Status::kTooLarge:
            return "larger than the cap";
        case Status::kUnknownFormat:
            // The JPEG decoder refuses so a colour space it cannot turn
            // into texels; anything else is not an image file it knows.
            if (format == Format::kJpeg) return "unsupported JPEG colour space";
            return "not a PNG, JPEG or BMP file";
        case Status::kEmpty:
            snprintf(text, sizeof text, "%s of width or height 0",
                     FormatName(format));
            return text;
        case Status::kCorrupt:
            snprintf(text, sizeof text, "corrupt %s", FormatName(format));
            return text;
        case Status::kUnsupportedCompression:
            snprintf(text, sizeof text, "unsupported %s compression",
                     FormatName(format));
            return text;
        case Status::kNoMemory:
            return "out of memory";
        case Status::kOk:
            break;
    }
    return kr::image::StatusName(status);
}

// A refused load; its result as before.
HRESULT LoadRefused(const char* path, Status status, Format format,
                    const char* systemCause) {
    kr::report::Failure("D3DXCreateTextureFromFileA: \"%s\": %s", path,
                        Reason(status, format, systemCause));
    return ToHresult(status);
}

// A refused save; its result as given.
HRESULT SaveRefused(const char* path, HRESULT hr, const char* reason) {
    kr::report::Failure("D3DXSaveTextureToFileA: \"%s\": %s", path, reason);
    return hr;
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
    const char* systemCause = nullptr;
    Status status = kr::image::ReadFile(pSrcFile, &bytes, &systemCause);
    if (status != Status::kOk)
        return LoadRefused(pSrcFile, status, Format::kUnknown, systemCause);
    kr::image::Image image;
    status = kr::image::Decode(bytes.data(), bytes.size(), &image);
    if (status != Status::kOk)
        return LoadRefused(pSrcFile, status,
                           kr::image::Sniff(bytes.data(), bytes.size()),
                           nullptr);
    // The file's bytes are no longer needed; free them before the texture
    // takes its share of memory.
    std::vector<uint8_t>().swap(bytes);

    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = pDevice->CreateTexture(image.width(), image.height(), 1, 0,
                                        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture, nullptr);
    if (hr < 0 || !texture) {
        if (hr >= 0) hr = E_FAIL;
        kr::report::Failure("D3DXCreateTextureFromFileA: \"%s\": "
                            "CreateTexture (%u x %u): %s",
                            pSrcFile, image.width(), image.height(),
                            kr::report::ResultName(hr));
        return hr;
    }
    hr = FillTexture(texture, image);
    if (hr < 0) {
        kr::report::Failure("D3DXCreateTextureFromFileA: \"%s\": "
                            "LockRect: %s",
                            pSrcFile, kr::report::ResultName(hr));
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
    if (!pDestFile) return D3DERR_INVALIDCALL;
    if (!pSrcTexture || DestFormat != D3DXIFF_PNG)
        return SaveRefused(pDestFile, D3DERR_INVALIDCALL,
                           pSrcTexture ? "only D3DXIFF_PNG is written"
                                       : "no texture");
    auto* texture = static_cast<IDirect3DTexture9*>(pSrcTexture);

    D3DSURFACE_DESC desc = {};
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    if (hr < 0) return SaveRefused(pDestFile, hr, "GetLevelDesc failed");
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)
        return SaveRefused(pDestFile, D3DERR_INVALIDCALL,
                           "texels neither A8R8G8B8 nor X8R8G8B8");
    D3DLOCKED_RECT locked = {};
    hr = texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (hr < 0) return SaveRefused(pDestFile, hr, "LockRect failed");

    std::vector<uint8_t> png;
    // X8R8G8B8's top byte may hold anything; the file says opaque.
    Status status = kr::image::EncodePng(locked.pBits, desc.Width, desc.Height,
                                         (size_t)locked.Pitch, &png,
                                         desc.Format == D3DFMT_X8R8G8B8);
    texture->UnlockRect(0);
    if (status != Status::kOk)
        return SaveRefused(pDestFile, ToHresult(status),
                           status == Status::kNoMemory ? "out of memory"
                                                       : "PNG encoding failed");
    const char* systemCause = nullptr;
    status = kr::image::WriteFile(pDestFile, png, &systemCause);
    if (status != Status::kOk)
        return SaveRefused(pDestFile, ToHresult(status),
                           Reason(status, Format::kPng, systemCause));
    return D3D_OK;
}
