/*
 * d3dx9/image_bmp.cpp - the BMP decoder of every target, so that one file
 * gives the same texels, or the same refusal, on Linux, Windows and the
 * web.
 *
 * Reads the core (12-byte) and the later info headers; 1-, 4- and 8-bit
 * palettes, uncompressed or (8 and 4 bits) run-length encoded; 16- and
 * 32-bit pixels with or without bit masks (BI_BITFIELDS, and
 * BI_ALPHABITFIELDS with its alpha mask); 24-bit pixels; rows bottom first
 * or (negative height, uncompressed only) top first. Texels come out as
 * 0xAARRGGBB, rows top first.
 *
 * Refused as unsupported: any other compression (embedded JPEG or PNG
 * included). Refused as not being a valid pixel array: any other depth, a
 * compression that does not fit the depth, a pixel offset that points
 * into the headers, masks or palette (an offset of 0 among them), a
 * palette index past the palette's entries, masks that are not one run of
 * bits, a file cut short anywhere, and RLE codes that leave the image.
 * Unmasked 16-bit pixels are 5-5-5 with the top bit unused; plain 32-bit
 * pixels keep their fourth byte as alpha unless it is zero throughout (the
 * byte is unused there, and such images are opaque). Pixels an RLE image
 * skips take palette entry 0.
 *
 * Every size the header declares is checked against kMaxSide and the
 * file's length before anything is allocated, and every read stays inside
 * the file. Depends on the C library only.
 */
#include <stdlib.h>
#include <string.h>

#include "d3dx9/image.h"

namespace kr::image {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3,
                   kAlphaBitFields = 6;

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

bool DepthFits(const Header& h) {
    const uint32_t bpp = h.bitsPerPixel;
    switch (h.compression) {
        case kRgb:
            return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 ||
                   bpp == 24 || bpp == 32;
        case kRle8:
            return bpp == 8;
        case kRle4:
            return bpp == 4;
        default:  // the masked ones
            return bpp == 16 || bpp == 32;
    }
}

// The header, masks and palette, with every size checked; the pixel
// array itself is checked by its reader.
Status ReadHeader(const uint8_t* p, size_t size, Header* h) {
    if (size < 14 + 4) return Status::kCorrupt;
    const uint32_t offset = ReadLE(p + 10, 4);
    const uint32_t infoSize = ReadLE(p + 14, 4);
    uint64_t afterInfo = 14 + (uint64_t)infoSize;
    int64_t width = 0, height = 0;
    if (infoSize == 12) {
        if (size < 14 + 12) return Status::kCorrupt;
        width = ReadLE(p + 18, 2);
        height = ReadLE(p + 20, 2);
        h->bitsPerPixel = ReadLE(p + 24, 2);
        h->paletteEntrySize = 3;
        if (h->bitsPerPixel > 24) return Status::kCorrupt;
    } else {
        if (infoSize < 40 || afterInfo > size) return Status::kCorrupt;
        width = (int32_t)ReadLE(p + 18, 4);
        height = (int32_t)ReadLE(p + 22, 4);
        if (width < 0) return Status::kCorrupt;
        h->topDown = height < 0;
        if (height < 0) height = -height;
        h->bitsPerPixel = ReadLE(p + 28, 2);
        h->compression = ReadLE(p + 30, 4);
        h->paletteCount = ReadLE(p + 46, 4);
        if (h->compression == kBitFields || h->compression == kAlphaBitFields) {
            const bool alpha = h->compression == kAlphaBitFields;
            // Masks follow a 40-byte header; later headers hold them.
            const uint64_t at = infoSize >= 52 ? 14 + 40 : afterInfo;
            const uint64_t end = at + (alpha || infoSize >= 56 ? 16 : 12);
            if (end > size) return Status::kCorrupt;
            if (!ReadMasks(p + at, alpha || infoSize >= 56, h))
                return Status::kCorrupt;
            if (infoSize == 40) afterInfo = end;
            h->masked = true;
        } else if (h->compression != kRgb && h->compression != kRle8 &&
                   h->compression != kRle4) {
            // A well-formed header may name a compression this decoder
            // does not read: the file is not damaged, only unreadable here.
            return Status::kUnsupportedCompression;
        }
        // Run-length rows are stored bottom first only.
        if (h->topDown && h->compression != kRgb && !h->masked)
            return Status::kCorrupt;
    }
    if (width == 0 || height == 0) return Status::kEmpty;
    if (width > kMaxSide || height > kMaxSide) return Status::kTooLarge;
    h->width = (uint32_t)width;
    h->height = (uint32_t)height;
    if (!DepthFits(*h)) return Status::kCorrupt;

    const uint32_t bpp = h->bitsPerPixel;
    if (bpp <= 8) {
        const uint32_t most = 1u << bpp;
        if (h->paletteCount == 0 || h->paletteCount > most)
            h->paletteCount = most;
        h->paletteStart = afterInfo;
        afterInfo += (uint64_t)h->paletteCount * h->paletteEntrySize;
        if (afterInfo > size) return Status::kCorrupt;
    }
    if (!h->masked && bpp == 16) {  // 5-5-5, as Windows has it
        h->red.Set(0x7C00);
        h->green.Set(0x03E0);
        h->blue.Set(0x001F);
        h->masked = true;
    }
    // The pixels follow what comes before them; an offset of 0, or one
    // into the headers, names no pixel array.
    if (offset < afterInfo || offset > size) return Status::kCorrupt;
    h->pixelStart = offset;
    return Status::kOk;
}

uint64_t RowStride(const Header& h) {
    return ((uint64_t)h.width * h.bitsPerPixel + 31) / 32 * 4;
}

uint32_t PaletteEntry(const uint8_t* file, const Header& h, uint32_t index) {
    const uint8_t* e =
        file + h.paletteStart + (uint64_t)index * h.paletteEntrySize;
    return 0xFF000000u | (uint32_t)e[2] << 16 | (uint32_t)e[1] << 8 | e[0];
}

// One uncompressed pixel's palette index or colour; false for an index
// past the palette.
bool Texel(const uint8_t* file, const Header& h, const uint8_t* row,
           uint32_t x, uint32_t* texel) {
    uint32_t index = 0;
    switch (h.bitsPerPixel) {
        case 1:
            index = (row[x / 8] >> (7 - x % 8)) & 1u;
            break;
        case 4:
            index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15u;
            break;
        case 8:
            index = row[x];
            break;
        case 24: {
            const uint8_t* p = row + (size_t)x * 3;
            *texel = 0xFF000000u | (uint32_t)p[2] << 16 |
                     (uint32_t)p[1] << 8 | p[0];
            return true;
        }
        default: {
            const uint32_t pixel = h.bitsPerPixel == 16
                                       ? ReadLE(row + (size_t)x * 2, 2)
                                       : ReadLE(row + (size_t)x * 4, 4);
            if (!h.masked) {  // 32-bit BGRA bytes are 0xAARRGGBB already
                *texel = pixel;
                return true;
            }
            const uint32_t a = h.alpha.max ? h.alpha.Of(pixel) : 0xFF;
            *texel = a << 24 | h.red.Of(pixel) << 16 |
                     h.green.Of(pixel) << 8 | h.blue.Of(pixel);
            return true;
        }
    }
    if (index >= h.paletteCount) return false;
    *texel = PaletteEntry(file, h, index);
    return true;
}

Status ReadRows(const uint8_t* file, size_t size, const Header& h,
                uint32_t* out) {
    const uint64_t stride = RowStride(h);
    // A file cut short anywhere, row padding included, is refused.
    if (h.pixelStart + stride * h.height > size) return Status::kCorrupt;
    bool anyAlpha = false;
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint32_t stored = h.topDown ? y : h.height - 1 - y;
        const uint8_t* row = file + h.pixelStart + stride * stored;
        uint32_t* texels = out + (size_t)y * h.width;
        for (uint32_t x = 0; x < h.width; ++x) {
            if (!Texel(file, h, row, x, &texels[x])) return Status::kCorrupt;
            anyAlpha = anyAlpha || (texels[x] >> 24) != 0;
        }
    }
    // Plain 32-bit rows leave the fourth byte unused, usually zero.
    if (h.bitsPerPixel == 32 && !h.masked && !anyAlpha)
        for (size_t i = 0; i < (size_t)h.width * h.height; ++i)
            out[i] |= 0xFF000000u;
    return Status::kOk;
}

// RLE8 and RLE4: pairs of (count, index) runs, or an escape (0, code):
// 0 ends the row, 1 the image, 2 moves right and up by the next two bytes,
// and 3 or more gives that many indices as they are, padded to 16 bits.
// In RLE4 a run alternates the two nibbles of its byte.
Status ReadRunLengthRows(const uint8_t* file, size_t size, const Header& h,
                         uint32_t* out) {
    const bool four = h.compression == kRle4;
    const uint32_t background = PaletteEntry(file, h, 0);
    for (size_t i = 0; i < (size_t)h.width * h.height; ++i)
        out[i] = background;
    uint64_t at = h.pixelStart;
    uint32_t x = 0, y = 0;  // y counts stored rows, bottom first
    auto put = [&](uint32_t index) {
        if (x >= h.width || y >= h.height || index >= h.paletteCount)
            return false;
        out[(size_t)(h.height - 1 - y) * h.width + x] =
            PaletteEntry(file, h, index);
        ++x;
        return true;
    };
    while (true) {
        if (at + 2 > size) return Status::kCorrupt;
        const uint32_t count = file[at], value = file[at + 1];
        at += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t index =
                    four ? (i % 2 ? value & 15u : value >> 4) : value;
                if (!put(index)) return Status::kCorrupt;
            }
            continue;
        }
        if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of image
            return Status::kOk;
        } else if (value == 2) {  // delta
            if (at + 2 > size) return Status::kCorrupt;
            x += file[at];
            y += file[at + 1];
            at += 2;
            if (x > h.width || y > h.height) return Status::kCorrupt;
        } else {  // absolute
            const uint64_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > size) return Status::kCorrupt;
            for (uint32_t i = 0; i < value; ++i) {
                const uint32_t index =
                    four ? (i % 2 ? file[at + i / 2] & 15u : file[at + i / 2] >> 4)
                         : file[at + i];
                if (!put(index)) return Status::kCorrupt;
            }
            at += (bytes + 1) / 2 * 2;
        }
        // Past the top row only the end of the image may follow.
        if (y > h.height) return Status::kCorrupt;
    }
}

}  // namespace

Status DecodeBmp(const void* data, size_t size, Image* out) {
    out->Reset();
    if (!data || size < 2 || memcmp(data, "BM", 2) != 0)
        return Status::kCorrupt;
    const uint8_t* file = static_cast<const uint8_t*>(data);
    Header h;
    Status status = ReadHeader(file, size, &h);
    if (status != Status::kOk) return status;
    // Uncompressed rows must all be in the file before memory is taken for
    // them; a run-length image as small as a few bytes may still be valid.
    if (h.compression != kRle8 && h.compression != kRle4 &&
        h.pixelStart + RowStride(h) * h.height > size)
        return Status::kCorrupt;
    if (!out->Allocate(h.width, h.height)) return Status::kNoMemory;
    status = h.compression == kRle8 || h.compression == kRle4
                 ? ReadRunLengthRows(file, size, h, out->pixels())
                 : ReadRows(file, size, h, out->pixels());
    if (status != Status::kOk) out->Reset();
    return status;
}

}  // namespace kr::image
