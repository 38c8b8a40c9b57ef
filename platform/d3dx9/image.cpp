/*
 * d3dx9/image.cpp - the image module's front: texel storage, recognising a
 * format by its first bytes, BMP through the host, and file reading and
 * writing with a size cap.
 *
 * PNG and JPEG have their own files (image_png.cpp, image_jpeg.cpp). BMP
 * decoding belongs to the host (the only code that may use SDL); its header
 * is still checked here so that a BMP reports the same reasons for refusal
 * as the other formats.
 */
#include "d3dx9/image.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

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

// ---- Files ----

Status ReadFile(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (!path) return Status::kNotFound;
    FILE* file = fopen(path, "rb");
    if (!file) return Status::kNotFound;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        if ((uint64_t)info.st_size > kMaxFileBytes) {
            fclose(file);
            return Status::kFileTooLarge;
        }
        bytes->reserve((size_t)info.st_size);
    }
    // Read in chunks rather than trusting the size: the file may be a pipe,
    // or change while it is read. The cap holds either way.
    Status status = Status::kOk;
    uint8_t chunk[64 * 1024];
    for (;;) {
        size_t got = fread(chunk, 1, sizeof chunk, file);
        if (got > kMaxFileBytes - bytes->size()) {
            status = Status::kFileTooLarge;
            break;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (ferror(file)) status = Status::kReadError;
            break;
        }
    }
    fclose(file);
    if (status != Status::kOk) {
        bytes->clear();
        bytes->shrink_to_fit();
    }
    return status;
}

Status WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    if (!path) return Status::kWriteError;
    FILE* file = fopen(path, "wb");
    if (!file) return Status::kWriteError;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = (fclose(file) == 0) && written;
    if (!written) {
        // A half-written image is worse than none.
        int saved = errno;
        remove(path);
        errno = saved;
        return Status::kWriteError;
    }
    return Status::kOk;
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
    }
    return "?";
}

}  // namespace kr::image
