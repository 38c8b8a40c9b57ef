/*
 * host/sdl/sdl_bmp.cpp - BMP decoding through SDL's own loader, for D3DX's
 * image files.
 *
 * SDL_LoadBMP allocates the whole image as soon as it has read the header,
 * so the declared width and height are read here first and a size of 0 or
 * above the caller's limit is refused before SDL sees the file, and so is
 * an uncompressed image whose rows the file is too short to hold. (An RLE
 * image can be that small: its codes may skip to the end.) What SDL
 * decodes is converted to 0xAARRGGBB texels, rows top first. Malformed
 * input makes SDL fail, never crash; such files are refused.
 */
#include <stdlib.h>
#include <string.h>

#include "host/sdl/sdl_host.h"

namespace kr::host {
namespace {

uint32_t ReadLE(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// What a BMP declares, from the file header (14 bytes) and the start of
// the info header that follows it: the 12-byte core header has 16-bit
// sizes and no compression, every later one 32-bit signed sizes (a
// negative height means rows top first) and a compression field.
struct Declared {
    uint32_t width, height;
    uint32_t bitsPerPixel;
    uint32_t compression;
    uint64_t pixelStart;  // where the rows begin
};

constexpr uint32_t kRle8 = 1, kRle4 = 2;

bool ReadDeclared(const uint8_t* p, size_t size, Declared* d) {
    if (size < 14 + 4 || p[0] != 'B' || p[1] != 'M') return false;
    const uint32_t offset = ReadLE(p + 10, 4);
    const uint32_t infoSize = ReadLE(p + 14, 4);
    // With no offset given the rows follow the header (SDL's reading).
    d->pixelStart = offset ? offset : (uint64_t)14 + infoSize;
    if (infoSize == 12) {
        if (size < 14 + 12) return false;
        d->width = ReadLE(p + 18, 2);
        d->height = ReadLE(p + 20, 2);
        d->bitsPerPixel = ReadLE(p + 24, 2);
        d->compression = 0;
        return true;
    }
    if (infoSize < 40 || size < 14 + 40) return false;
    const int32_t w = (int32_t)ReadLE(p + 18, 4);
    const int32_t h = (int32_t)ReadLE(p + 22, 4);
    if (w <= 0 || h == 0 || h == INT32_MIN) return false;
    d->width = (uint32_t)w;
    d->height = (uint32_t)(h < 0 ? -h : h);
    d->bitsPerPixel = ReadLE(p + 28, 2);
    d->compression = ReadLE(p + 30, 4);
    return true;
}

// Whether the file is long enough for the rows it declares, each padded
// to 4 bytes (SDL reads the last row's padding too).
bool HoldsItsRows(const Declared& d, size_t size) {
    if (d.compression == kRle8 || d.compression == kRle4) return true;
    if (d.bitsPerPixel == 0 || d.bitsPerPixel > 32) return false;
    const uint64_t stride = ((uint64_t)d.width * d.bitsPerPixel + 31) / 32 * 4;
    return d.pixelStart + stride * d.height <= size;
}

}  // namespace

bool DecodeBmp(const void* data, size_t size, uint32_t maxSide,
               uint32_t** pixels, uint32_t* width, uint32_t* height) {
    if (data == nullptr || pixels == nullptr || width == nullptr ||
        height == nullptr || size > (size_t)INT32_MAX)
        return false;
    Declared declared;
    if (!ReadDeclared(static_cast<const uint8_t*>(data), size, &declared))
        return false;
    const uint32_t w = declared.width, h = declared.height;
    if (w == 0 || h == 0 || w > maxSide || h > maxSide) return false;
    if (!HoldsItsRows(declared, size)) return false;

    SDL_RWops* stream = SDL_RWFromConstMem(data, (int)size);
    if (stream == nullptr) return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
    if (loaded == nullptr) return false;
    // SDL reads the same header; a mismatch means a file we misread.
    if ((uint32_t)loaded->w != w || (uint32_t)loaded->h != h) {
        SDL_FreeSurface(loaded);
        return false;
    }
    SDL_Surface* argb =
        SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return false;

    uint32_t* out = static_cast<uint32_t*>(malloc((size_t)w * h * 4));
    bool ok = out != nullptr && SDL_LockSurface(argb) == 0;
    if (ok) {
        const uint8_t* row = static_cast<const uint8_t*>(argb->pixels);
        for (uint32_t y = 0; y < h; ++y, row += argb->pitch)
            memcpy(out + (size_t)y * w, row, (size_t)w * 4);
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    if (!ok) {
        free(out);
        return false;
    }
    *pixels = out;
    *width = w;
    *height = h;
    return true;
}

}  // namespace kr::host
