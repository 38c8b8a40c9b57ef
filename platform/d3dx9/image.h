/*
 * d3dx9/image.h - image files in memory: decode PNG, JPEG and BMP to
 * 0xAARRGGBB texels, encode PNG, read a file with a size cap.
 *
 * The format is chosen by the data's first bytes (PNG signature, JPEG SOI
 * FF D8 FF, "BM"), never by a file name. Every decoder refuses a declared
 * width or height of 0 or over kMaxSide before allocating the texels, and
 * no input makes it crash or allocate without bound; the fuzz target in
 * fuzz/ drives Decode with arbitrary bytes.
 *
 * Depends on libspng and libjpeg-turbo; BMP is decoded by our own code
 * (image_bmp.cpp), the same on every target. File access is the one part
 * that differs: file_posix.cpp or file_win32.cpp, chosen by the build.
 * Knows nothing of devices or textures: texture_file.cpp puts the texels
 * into a texture and takes them out again, and reports why a file did not
 * load or save. The decoders report nothing themselves (the fuzz target
 * builds them alone).
 */
#ifndef KR_PLATFORM_D3DX9_IMAGE_H
#define KR_PLATFORM_D3DX9_IMAGE_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace kr::image {

// The largest side of a texture; larger images are refused, not scaled.
constexpr uint32_t kMaxSide = 8192;
// Image files bigger than this are not read at all: the largest texture as
// uncompressed 32-bit texels, with room for headers and palettes.
constexpr size_t kMaxFileBytes =
    (size_t)kMaxSide * kMaxSide * 4 + (size_t{64} << 10);

enum class Format { kUnknown, kPng, kJpeg, kBmp };

enum class Status {
    kOk,
    kNotFound,       // the file cannot be opened
    kReadError,      // opened, but reading failed (an I/O error)
    kFileTooLarge,   // over kMaxFileBytes
    kUnknownFormat,  // not PNG, JPEG or BMP by its first bytes
    kTooLarge,       // declared width or height over kMaxSide
    kEmpty,          // declared width or height of 0
    kCorrupt,        // malformed or truncated data
    kNoMemory,
    kWriteError,  // the output file could not be written
    kNotRegularFile,  // a folder, FIFO, device, ...: neither read nor replaced
    kUnsupportedCompression,  // a BMP compression the decoder does not read
};

// Decoded texels, rows top first, no gaps between rows. Owns its memory.
class Image {
public:
    Image() = default;
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const uint32_t* pixels() const { return pixels_; }
    uint32_t* pixels() { return pixels_; }
    uint32_t At(uint32_t x, uint32_t y) const {
        return pixels_[(size_t)y * width_ + x];
    }

    // Takes ownership of a malloc'd block of width x height texels.
    void Adopt(uint32_t* pixels, uint32_t width, uint32_t height);
    // Allocates width x height texels (contents undefined); false when
    // memory is short. Sides must already be checked against kMaxSide.
    bool Allocate(uint32_t width, uint32_t height);
    void Reset();

private:
    uint32_t* pixels_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

Format Sniff(const void* data, size_t size);

// Decodes a whole image file held in memory. On failure *out is empty.
Status Decode(const void* data, size_t size, Image* out);

// Reads a whole regular file; refuses anything else, and a file over
// kMaxFileBytes, before reading a byte. Never blocks on a FIFO. When the
// system refused (kNotFound, kReadError) and reason is given, *reason
// becomes the system's cause in words ("not found", "permission denied",
// ...), a static text; otherwise it is left alone.
Status ReadFile(const char* path, std::vector<uint8_t>* bytes,
                const char** reason = nullptr);
// Replaces the file at path (through symlinks on POSIX) by bytes,
// atomically: a temporary file beside it, under the one name the target
// has for that (file_names.h), is synced and renamed over it, so a crash
// leaves at most that file, which the next save takes over. A target the
// process may not write, or that is not a regular file, is refused
// untouched (kWriteError, kNotRegularFile); its mode, owner and group are
// kept. Where the folder refuses new files, or a new file could not get
// the target's owner, the target is written in place instead, which is
// not atomic. On failure the file is as it was. A kWriteError sets
// *reason, when given, as ReadFile does ("not found" for a missing
// folder, "permission denied", "no space left", ...).
Status WriteFile(const char* path, const std::vector<uint8_t>& bytes,
                 const char** reason = nullptr);

// Encodes 0xAARRGGBB texels as an 8-bit RGBA PNG. Rows are pitchBytes
// apart (at least width x 4), top first. With opaque set the top byte is
// ignored and written as 0xFF (X8R8G8B8 texels).
Status EncodePng(const void* texels, uint32_t width, uint32_t height,
                 size_t pitchBytes, std::vector<uint8_t>* png,
                 bool opaque = false);

// The decoders behind Decode, each for data Sniff has already recognised.
Status DecodePng(const void* data, size_t size, Image* out);
Status DecodeJpeg(const void* data, size_t size, Image* out);
Status DecodeBmp(const void* data, size_t size, Image* out);

const char* StatusName(Status status);

}  // namespace kr::image

#endif  // KR_PLATFORM_D3DX9_IMAGE_H
