/*
 * d3dx9/image_png.cpp - PNG decoding and encoding through libspng.
 *
 * Decoding reads the sides from the IHDR chunk and refuses them before
 * libspng allocates anything. libspng is then fed the file through a
 * filter that leaves out every ancillary chunk but tRNS: text, profiles,
 * Exif and the rest are never shown, so none of them can cost memory or
 * time however large it claims or inflates to, and an image carrying them
 * still loads. libspng's own limits (sides, chunk sizes, cached chunk
 * data) stand behind that as a second line. Every PNG colour type and
 * depth decodes to 8-bit RGBA with tRNS applied (16-bit samples keep
 * their high byte), then to 0xAARRGGBB. No gamma or colour management.
 * Encoding writes 8-bit RGBA, not interlaced.
 */
#include <spng.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "d3dx9/image.h"

namespace kr::image {
namespace {

// What libspng may hold of chunks other than the image data (IDAT is not
// counted). The filter below passes only PLTE and tRNS, a few hundred
// bytes; libspng refuses a chunk limit above the cache limit.
constexpr size_t kChunkLimit = size_t{1} << 20;

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

uint32_t ReadBe32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 |
           p[3];
}

// The signature (8 bytes) is followed by IHDR: length 13, type, width,
// height, five one-byte fields, CRC.
constexpr size_t kIhdrEnd = 8 + 4 + 4 + 13 + 4;

Status CheckIhdr(const uint8_t* bytes, size_t size) {
    if (size < kIhdrEnd) return Status::kCorrupt;
    if (ReadBe32(bytes + 8) != 13 || memcmp(bytes + 12, "IHDR", 4) != 0)
        return Status::kCorrupt;
    uint32_t width = ReadBe32(bytes + 16);
    uint32_t height = ReadBe32(bytes + 20);
    if (width == 0 || height == 0) return Status::kEmpty;
    if (width > kMaxSide || height > kMaxSide) return Status::kTooLarge;
    return Status::kOk;
}

// RGBA bytes to 0xAARRGGBB, in place: each texel is read whole before it
// is overwritten.
void RgbaToArgb(uint32_t* texels, size_t count) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(texels);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes + i * 4;
        texels[i] = (uint32_t)p[3] << 24 | (uint32_t)p[0] << 16 |
                    (uint32_t)p[1] << 8 | p[2];
    }
}

// The file as libspng reads it: the signature, then the chunks, less the
// ancillary ones that decoding has no use for. A chunk is left out only
// when it is whole; a cut-short one is passed on for libspng to refuse.
struct ChunkFilter {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    uint64_t passing = 8;  // bytes still to pass of the current piece
};

bool Needed(const uint8_t* type) {
    // Bit 5 of the first letter marks an ancillary chunk.
    return (type[0] & 0x20) == 0 || memcmp(type, "tRNS", 4) == 0;
}

// At a chunk boundary, steps over unneeded chunks to the next piece.
void NextPiece(ChunkFilter* f) {
    while (f->passing == 0 && f->pos < f->size) {
        size_t left = f->size - f->pos;
        const uint8_t* chunk = f->data + f->pos;
        if (left < 8) {
            f->passing = left;
            return;
        }
        // Length, type, data, CRC.
        uint64_t whole = (uint64_t)ReadBe32(chunk) + 12;
        if (!Needed(chunk + 4) && whole <= left) {
            f->pos += (size_t)whole;
            continue;
        }
        f->passing = whole;
    }
}

int ReadFiltered(spng_ctx*, void* user, void* destination, size_t length) {
    auto* f = static_cast<ChunkFilter*>(user);
    auto* out = static_cast<uint8_t*>(destination);
    while (length > 0) {
        NextPiece(f);
        uint64_t n = f->passing;
        if (n > length) n = length;
        if (n > f->size - f->pos) n = f->size - f->pos;
        if (n == 0) return SPNG_IO_EOF;
        memcpy(out, f->data + f->pos, (size_t)n);
        out += n;
        f->pos += (size_t)n;
        f->passing -= n;
        length -= (size_t)n;
    }
    return 0;
}

}  // namespace

Status DecodePng(const void* data, size_t size, Image* out) {
    Status header = CheckIhdr(static_cast<const uint8_t*>(data), size);
    if (header != Status::kOk) return header;

    Context ctx(spng_ctx_new(0));
    if (!ctx) return Status::kNoMemory;
    ChunkFilter filter{static_cast<const uint8_t*>(data), size};
    // Without its limits libspng is not given the file at all.
    if (spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide) != 0 ||
        spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit) != 0 ||
        spng_set_png_stream(ctx.get(), ReadFiltered, &filter) != 0)
        return Status::kNoMemory;

    struct spng_ihdr ihdr;
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return Status::kCorrupt;
    size_t length = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &length) != 0)
        return Status::kCorrupt;
    // Never trust the library's figure blindly either: it must be exactly
    // the texels of the sides already checked.
    if (length != (size_t)ihdr.width * ihdr.height * 4 ||
        ihdr.width > kMaxSide || ihdr.height > kMaxSide)
        return Status::kCorrupt;

    if (!out->Allocate(ihdr.width, ihdr.height)) return Status::kNoMemory;
    if (spng_decode_image(ctx.get(), out->pixels(), length, SPNG_FMT_RGBA8,
                          SPNG_DECODE_TRNS) != 0)
        return Status::kCorrupt;
    // The image is complete once its last row is in, but the stream is
    // not checked to its end (the last IDAT's CRC, the chunks after it,
    // IEND) until the rest is read.
    if (spng_decode_chunks(ctx.get()) != 0) return Status::kCorrupt;
    RgbaToArgb(out->pixels(), (size_t)ihdr.width * ihdr.height);
    return Status::kOk;
}

Status EncodePng(const void* texels, uint32_t width, uint32_t height,
                 size_t pitchBytes, std::vector<uint8_t>* png, bool opaque) {
    png->clear();
    if (width == 0 || height == 0) return Status::kEmpty;
    if (width > kMaxSide || height > kMaxSide) return Status::kTooLarge;
    if (!texels || pitchBytes < (size_t)width * 4) return Status::kCorrupt;

    size_t rowBytes = (size_t)width * 4;
    std::unique_ptr<uint8_t, decltype(&free)> rgba(
        static_cast<uint8_t*>(malloc(rowBytes * height)), &free);
    if (!rgba) return Status::kNoMemory;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row =
            static_cast<const uint8_t*>(texels) + y * pitchBytes;
        uint8_t* dst = rgba.get() + y * rowBytes;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t argb;
            memcpy(&argb, row + (size_t)x * 4, 4);
            dst[x * 4 + 0] = (uint8_t)(argb >> 16);
            dst[x * 4 + 1] = (uint8_t)(argb >> 8);
            dst[x * 4 + 2] = (uint8_t)argb;
            dst[x * 4 + 3] = opaque ? 0xFF : (uint8_t)(argb >> 24);
        }
    }

    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return Status::kNoMemory;
    if (spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0)
        return Status::kNoMemory;
    struct spng_ihdr ihdr = {};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_ihdr(ctx.get(), &ihdr) != 0) return Status::kCorrupt;
    int error = spng_encode_image(ctx.get(), rgba.get(), rowBytes * height,
                                  SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (error != 0)
        return error == SPNG_EMEM ? Status::kNoMemory : Status::kCorrupt;

    size_t length = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    if (!buffer) return Status::kNoMemory;
    png->assign(static_cast<uint8_t*>(buffer),
                static_cast<uint8_t*>(buffer) + length);
    free(buffer);
    return Status::kOk;
}

}  // namespace kr::image
