/*
 * d3dx9/image.cpp - the image module's front: texel storage and
 * recognising a format by its first bytes.
 *
 * Each format has its own decoder (image_png.cpp, image_jpeg.cpp,
 * image_bmp.cpp), and files their own seam (file_posix.cpp on POSIX,
 * file_win32.cpp on Windows, the build chooses).
 */
#include "d3dx9/image.h"

#include <stdlib.h>
#include <string.h>

#include <utility>


namespace kr::image {

// ---- Image ----

Image::~Image() {
    // Blocks come from malloc in Allocate or are handed to Adopt, so they must be released with
    // free; an empty image holds null, which free ignores.
    free(pixels_);
}

// The source is left as an empty 0 x 0 image, so its destructor cannot free the block a second
// time.
Image::Image(Image&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Image& Image::operator=(Image&& other) noexcept {
    // Without this test, moving an image onto itself would free its own texels and then keep
    // nothing.
    if (this != &other) {
        free(pixels_);
        pixels_ = std::exchange(other.pixels_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

// Takes ownership of the block, which must come from malloc and must not be the one already held,
// since that is freed first.
void Image::Adopt(uint32_t* pixels, uint32_t width, uint32_t height) {
    free(pixels_);
    pixels_ = pixels;
    width_ = width;
    height_ = height;
}

// On success the texels are uninitialised and the caller fills them; 128 x 256 takes 131072 bytes.
// On failure the image stays empty, its former texels already gone.
bool Image::Allocate(uint32_t width, uint32_t height) {
    Reset();
    // Both sides are at most kMaxSide, so the product cannot overflow.
    void* block = malloc((size_t)width * height * sizeof(uint32_t));
    if (!block) return false;
    Adopt(static_cast<uint32_t*>(block), width, height);
    return true;
}

void Image::Reset() {
    Adopt(nullptr, 0, 0);
}

// ---- Recognising and decoding ----

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The start-of-image marker FF D8, plus the FF that opens the next marker.
const uint8_t kJpegSoi[3] = {0xFF, 0xD8, 0xFF};

bool StartsWith(const void* data, size_t size, const uint8_t* prefix,
                size_t length) {
    // The size test comes first so that memcmp never reads past the end of short data.
    return size >= length && memcmp(data, prefix, length) == 0;
}

}  // namespace

// The three signatures differ in their first byte, so the order of the tests does not matter. Only
// the prefix is checked: the two bytes "BM" alone give kBmp.
Format Sniff(const void* data, size_t size) {
    if (!data) return Format::kUnknown;
    if (StartsWith(data, size, kPngSignature, sizeof kPngSignature))
        return Format::kPng;
    if (StartsWith(data, size, kJpegSoi, sizeof kJpegSoi)) return Format::kJpeg;
    if (StartsWith(data, size, reinterpret_cast<const uint8_t*>("BM"), 2))
        return Format::kBmp;
    return Format::kUnknown;
}

Status Decode(const void* data, size_t size, Image* out) {
    // Frees the old texels before decoding, so data must not point into them.
    out->Reset();
    Status status = Status::kUnknownFormat;
    switch (Sniff(data, size)) {
        case Format::kPng:
            status = DecodePng(data, size, out);
            break;
        case Format::kJpeg:
            status = DecodeJpeg(data, size, out);
            break;
        case Format::kBmp:
            status = DecodeBmp(data, size, out);
            break;
        case Format::kUnknown:
            break;
    }
    // A decoder may fail after allocating; the caller then still gets an empty image, not a
    // partial one.
    if (status != Status::kOk) out->Reset();
    return status;
}

const char* StatusName(Status status) {
    switch (status) {
        case Status::kOk:
            return "ok";
        case Status::kNotFound:
            return "not found";
        case Status::kReadError:
            return "read error";
        case Status::kFileTooLarge:
            return "file too large";
        case Status::kUnknownFormat:
            return "unknown format";
        case Status::kTooLarge:
            return "too large";
        case Status::kEmpty:
            return "empty";
        case Status::kCorrupt:
            return "corrupt";
        case Status::kNoMemory:
            return "no memory";
        case Status::kWriteError:
            return "write error";
        case Status::kNotRegularFile:
            return "not a regular file";
        case Status::kUnsupportedCompression:
            return "unsupported compression";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

}  // namespace kr::image
