/*
 * host/web/web_bmp.cpp - the browser host's own BMP decoder, for D3DX's
 * image files (the web build has no SDL to decode them).
 *
 * Reads what image programs write: the core (12-byte) and the later info
 * headers, 1-, 4- and 8-bit palettes, 16- and 32-bit pixels with or without
 * bit masks, 24-bit pixels; rows bottom first or (negative height) top
 * first. Compressed files (RLE, embedded JPEG or PNG) are refused. Every
 * size the header declares is checked against the caller's limit and the
 * file's length before anything is allocated, and every read stays inside
 * the file. Texels come out as 0xAARRGGBB, rows top first; 32-bit pixels
 * whose alpha bytes are all zero are opaque (the byte is unused there).
 *
 * Depends on the C library only: no browser call, so it also builds and is
 * tested natively.
 */
#include <stdlib.h>
#include <string.h>

#include "host/host.h"

namespace kr::host {
namespace {

constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

uint32_t ReadLE(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// One channel of a pixel under a contiguous bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // the largest value under the mask; 0 = no channel

    bool Set(uint32_t m) {
        mask = m;
        shift = 0;
        max = 0;
        if (m == 0) return true;
        while (!(m & 1u)) {
            m >>= 1;
            ++shift;
        }
        max = m;
        return (m & (m + 1)) == 0;  // one run of ones
    }
    uint32_t Of(uint32_t pixel) const {
        if (max == 0) return 0;
        const uint64_t v = (pixel & mask) >> shift;
        return (uint32_t)((v * 255 + max / 2) / max);
    }
};

struct Header {
    uint32_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = kRgb;
    uint64_t pixelStart = 0;
    uint64_t paletteStart = 0;
    uint32_t paletteEntrySize = 4;
    uint32_t paletteCount = 0;
    Channel red, green, blue, alpha;
    bool masked = false;
};

bool ReadMasks(const uint8_t* p, bool withAlpha, Header* h) {
    return h->red.Set(ReadLE(p, 4)) && h->green.Set(ReadLE(p + 4, 4)) &&
           h->blue.Set(ReadLE(p + 8, 4)) &&
           h->alpha.Set(withAlpha ? ReadLE(p + 12, 4) : 0);
}

bool ReadHeader(const uint8_t* p, size_t size, uint32_t maxSide, Header* h) {
    if (size < 14 + 4 || p[0] != 'B' || p[1] != 'M') return false;
    const uint32_t offset = ReadLE(p + 10, 4);
    const uint32_t infoSize = ReadLE(p + 14, 4);
    uint64_t afterInfo = 14 + (uint64_t)infoSize;
    if (infoSize == 12) {
        if (size < 14 + 12) return false;
        h->width = ReadLE(p + 18, 2);
        h->height = ReadLE(p + 20, 2);
        h->bitsPerPixel = ReadLE(p + 24, 2);
        h->paletteEntrySize = 3;
    } else {
        if (infoSize < 40 || afterInfo > size) return false;
        const int32_t w = (int32_t)ReadLE(p + 18, 4);
        const int32_t ht = (int32_t)ReadLE(p + 22, 4);
        if (w <= 0 || ht == 0 || ht == INT32_MIN) return false;
        h->width = (uint32_t)w;
        h->height = (uint32_t)(ht < 0 ? -ht : ht);
        h->topDown = ht < 0;
        h->bitsPerPixel = ReadLE(p + 28, 2);
        h->compression = ReadLE(p + 30, 4);
        h->paletteCount = ReadLE(p + 46, 4);
        if (h->compression == kBitFields || h->compression == kAlphaBitFields) {
            const bool alpha = h->compression == kAlphaBitFields;
            // Masks follow a 40-byte header; later headers hold them.
            const uint64_t at = infoSize >= 52 ? 14 + 40 : afterInfo;
            const uint64_t end = at + (alpha || infoSize >= 56 ? 16 : 12);
            if (end > size) return false;
            if (!ReadMasks(p + at, alpha || infoSize >= 56, h)) return false;
            if (infoSize == 40) afterInfo = end;
            h->masked = true;
        } else if (h->compression != kRgb) {
            return false;  // RLE, JPEG or PNG inside
        }
    }
    if (h->width == 0 || h->height == 0 || h->width > maxSide ||
        h->height > maxSide)
        return false;
    const uint32_t bpp = h->bitsPerPixel;
    if (h->masked ? !(bpp == 16 || bpp == 32)
                  : !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 ||
                      bpp == 24 || bpp == 32))
        return false;
    if (bpp <= 8) {
        const uint32_t most = 1u << bpp;
        if (h->paletteCount == 0 || h->paletteCount > most)
            h->paletteCount = most;
        h->paletteStart = afterInfo;
        afterInfo += (uint64_t)h->paletteCount * h->paletteEntrySize;
        if (afterInfo > size) return false;
    }
    if (!h->masked && bpp == 16) {  // 5-5-5, as Windows has it
        h->red.Set(0x7C00);
        h->green.Set(0x03E0);
        h->blue.Set(0x001F);
        h->masked = true;
    }
    // With no offset given the rows follow the header and palette.
    h->pixelStart = offset ? offset : afterInfo;
    return true;
}

uint64_t RowStride(const Header& h) {
    return ((uint64_t)h.width * h.bitsPerPixel + 31) / 32 * 4;
}

// Whether the file holds every row, padding included: a file cut short
// anywhere is refused.
bool HoldsItsRows(const Header& h, size_t size) {
    return h.pixelStart + RowStride(h) * h.height <= size;
}

uint32_t PaletteEntry(const uint8_t* file, const Header& h, uint32_t index) {
    if (index >= h.paletteCount) return 0xFF000000u;  // black, as no entry
    const uint8_t* e = file + h.paletteStart + (uint64_t)index * h.paletteEntrySize;
    return 0xFF000000u | (uint32_t)e[2] << 16 | (uint32_t)e[1] << 8 | e[0];
}

uint32_t Texel(const uint8_t* file, const Header& h, const uint8_t* row,
               uint32_t x) {
    switch (h.bitsPerPixel) {
        case 1: return PaletteEntry(file, h, (row[x / 8] >> (7 - x % 8)) & 1u);
        case 4: return PaletteEntry(file, h, (row[x / 2] >> (x % 2 ? 0 : 4)) & 15u);
        case 8: return PaletteEntry(file, h, row[x]);
        case 24: {
            const uint8_t* p = row + (size_t)x * 3;
            return 0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
        }
        default: break;
    }
    const uint32_t pixel = h.bitsPerPixel == 16 ? ReadLE(row + (size_t)x * 2, 2)
                                                : ReadLE(row + (size_t)x * 4, 4);
    if (!h.masked) return pixel;  // 32-bit BGRA bytes are 0xAARRGGBB already
    const uint32_t a = h.alpha.max ? h.alpha.Of(pixel) : 0xFF;
    return a << 24 | h.red.Of(pixel) << 16 | h.green.Of(pixel) << 8 |
           h.blue.Of(pixel);
}

}  // namespace

bool DecodeBmp(const void* data, size_t size, uint32_t maxSide,
               uint32_t** pixels, uint32_t* width, uint32_t* height) {
    if (data == nullptr || pixels == nullptr || width == nullptr ||
        height == nullptr)
        return false;
    const uint8_t* file = static_cast<const uint8_t*>(data);
    Header h;
    if (!ReadHeader(file, size, maxSide, &h) || !HoldsItsRows(h, size))
        return false;
    uint32_t* out = static_cast<uint32_t*>(malloc((size_t)h.width * h.height * 4));
    if (out == nullptr) return false;
    const uint64_t stride = RowStride(h);
    bool anyAlpha = false;
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint32_t stored = h.topDown ? y : h.height - 1 - y;
        const uint8_t* row = file + h.pixelStart + stride * stored;
        uint32_t* texels = out + (size_t)y * h.width;
        for (uint32_t x = 0; x < h.width; ++x) {
            texels[x] = Texel(file, h, row, x);
            anyAlpha = anyAlpha || (texels[x] >> 24) != 0;
        }
    }
    // Plain 32-bit rows leave the fourth byte unused, usually zero.
    if (h.bitsPerPixel == 32 && !h.masked && !anyAlpha)
        for (size_t i = 0; i < (size_t)h.width * h.height; ++i)
            out[i] |= 0xFF000000u;
    *pixels = out;
    *width = h.width;
    *height = h.height;
    return true;
}

}  // namespace kr::host
