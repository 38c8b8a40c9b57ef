/*
 * d3dx9/image.cpp - the image module's front: texel storage, recognising a
 * format by its first bytes, and BMP through the host.
 *
 * PNG and JPEG have their own files (image_png.cpp, image_jpeg.cpp), and
 * so have reading and writing files (image_file.cpp). BMP
 * decoding belongs to the host (the only code that may use SDL); its header
 * is still checked here so that a BMP reports the same reasons for refusal
 * as the other formats.
 */
#include "d3dx9/image.h"

#include <stdlib.h>
#include <string.h>

#include <utility>

#include "host/host.h"

namespace kr::image {

// ---- Image ----

Image::~Image() {
    free(pixels_);
}

Image::Image(Image&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        free(pixels_);
        pixels_ = std::exchange(other.pixels_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Image::Adopt(uint32_t* pixels, uint32_t width, uint32_t height) {
    free(pixels_);
    pixels_ = pixels;
    width_ = width;
    height_ = height;
}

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
const uint8_t kJpegSoi[3] = {0xFF, 0xD8, 0xFF};

bool StartsWith(const void* data, size_t size, const uint8_t* prefix,
                size_t length) {
    return size >= length && memcmp(data, prefix, length) == 0;
}

uint32_t ReadLe16(const uint8_t* p) {
    return p[0] | (uint32_t)p[1] << 8;
}
uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
           (uint32_t)p[3] << 24;
}

// The size a BMP declares: a 14-byte file header, then the info header
// whose first field is its own length. The core header (12 bytes) has
// 16-bit sides; every later one has signed 32-bit sides, a negative
// height meaning rows top first.
Status CheckBmpHeader(const uint8_t* bytes, size_t size) {
    if (size < 18) return Status::kCorrupt;
    uint32_t infoSize = ReadLe32(bytes + 14);
    uint64_t width, height;
    if (infoSize == 12) {
        if (size < 14 + 12) return Status::kCorrupt;
        width = ReadLe16(bytes + 18);
        height = ReadLe16(bytes + 20);
    } else if (infoSize >= 40) {
        if (size < 14 + 40) return Status::kCorrupt;
        int64_t w = (int32_t)ReadLe32(bytes + 18);
        int64_t h = (int32_t)ReadLe32(bytes + 22);
        width = (uint64_t)(w < 0 ? -w : w);
        height = (uint64_t)(h < 0 ? -h : h);
    } else {
        return Status::kCorrupt;
    }
    if (width == 0 || height == 0) return Status::kEmpty;
    if (width > kMaxSide || height > kMaxSide) return Status::kTooLarge;
    return Status::kOk;
}

Status DecodeBmp(const void* data, size_t size, Image* out) {
    Status header = CheckBmpHeader(static_cast<const uint8_t*>(data), size);
    if (header != Status::kOk) return header;
    uint32_t* pixels = nullptr;
    uint32_t width = 0, height = 0;
    if (!kr::host::DecodeBmp(data, size, kMaxSide, &pixels, &width, &height))
        return Status::kCorrupt;
    out->Adopt(pixels, width, height);
    return Status::kOk;
}

}  // namespace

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
    }
    return "?";
}

}  // namespace kr::image
