/*
 * host/host_bmp.cpp - BMP decoding through SDL's own loader, for D3DX's
 * image files.
 *
 * SDL_LoadBMP allocates the whole image as soon as it has read the header,
 * so the declared width and height are read here first and a size of 0 or
 * above the caller's limit is refused before SDL sees the file. What SDL
 * decodes is converted to 0xAARRGGBB texels, rows top first. Malformed
 * input makes SDL fail, never crash; such files are refused.
 */
#include <stdlib.h>
#include <string.h>

#include "host/host_internal.h"

namespace kr::host {
namespace {

uint32_t ReadLE(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The declared size, from the file header (14 bytes) and the start of the
// info header that follows it: the 12-byte core header has 16-bit sizes,
// every later one 32-bit signed sizes (a negative height means rows top
// first).
bool DeclaredSize(const uint8_t* p, size_t size, uint32_t* width,
                  uint32_t* height) {
    if (size < 14 + 4 || p[0] != 'B' || p[1] != 'M') return false;
    const uint32_t infoSize = ReadLE(p + 14, 4);
    if (infoSize == 12) {
        if (size < 14 + 12) return false;
        *width = ReadLE(p + 18, 2);
        *height = ReadLE(p + 20, 2);
        return true;
    }
    if (infoSize < 40 || size < 14 + 40) return false;
    const int32_t w = (int32_t)ReadLE(p + 18, 4);
    const int32_t h = (int32_t)ReadLE(p + 22, 4);
    if (w <= 0 || h == 0 || h == INT32_MIN) return false;
    *width = (uint32_t)w;
    *height = (uint32_t)(h < 0 ? -h : h);
    return true;
}

}  // namespace

bool DecodeBmp(const void* data, size_t size, uint32_t maxSide,
               uint32_t** pixels, uint32_t* width, uint32_t* height) {
    if (data == nullptr || pixels == nullptr || width == nullptr ||
        height == nullptr || size > (size_t)INT32_MAX)
        return false;
    uint32_t w = 0, h = 0;
    if (!DeclaredSize(static_cast<const uint8_t*>(data), size, &w, &h))
        return false;
    if (w == 0 || h == 0 || w > maxSide || h > maxSide) return false;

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
