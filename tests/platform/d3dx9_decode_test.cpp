// The image module's decoders and encoder without a device, the same on
// every target (this file is built for Windows too): every file of the
// committed corpus (tests/data/images, made by its make-corpus script)
// decodes to the right texels or is refused for the right reason; a file
// cut at any length is refused cleanly; the format is chosen by the first
// bytes; PNG encoding round-trips. Run under the sanitizers, the malformed
// files also show that refusal is clean.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "d3dx9/image.h"
#include "d3dx9_corpus.h"
#include "jpeg_writer.h"

namespace {

using kr::image::Format;
using kr::image::Image;
using kr::image::Status;

using kr::test::ReadCorpus;

Status DecodeCorpus(const std::string& name, Image* image) {
    std::vector<uint8_t> bytes = ReadCorpus(name);
    return kr::image::Decode(bytes.data(), bytes.size(), image);
}

std::string Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Channel-wise comparison; JPEG's colour conversion may be off by a little.
::testing::AssertionResult TexelNear(uint32_t actual, uint32_t expected,
                                     int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (int)(actual >> shift & 0xFF),
            e = (int)(expected >> shift & 0xFF);
        if (abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << "texel " << Hex(actual) << ", expected " << Hex(expected)
                   << " within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

struct Texel {
    uint32_t x, y, argb;
};

TEST(ImageDecode, ValidFilesGiveTheirTexelsTopRowFirst) {
    const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
    // Pictures that several files hold.
    const std::vector<Texel> rgba2x2 = {
        {0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, 0x80FFFFFF}};
    const std::vector<Texel> rle6x2 = {
        {0, 0, kRed},   {2, 0, kRed},  {3, 0, kGreen}, {4, 0, kBlue},
        {5, 0, kBlack}, {0, 1, kBlue}, {5, 1, kBlue}};
    struct Case {
        const char* file;
        uint32_t width, height;
        int tolerance;
        std::vector<Texel> texels;
    } cases[] = {
        {"rgba8_2x2.png",
         2,
         2,
         0,
         rgba2x2},
        // Named like a JPEG: the content decides.
        {"png_content.jpg",
         2,
         2,
         0,
         rgba2x2},
        {"palette_trns_4x1.png",
         4,
         1,
         0,
         {{0, 0, kRed},
          {1, 0, 0x8000FF00},
          {2, 0, 0x000000FF},
          {3, 0, kWhite}}},
        // 16-bit samples keep their high byte; interlacing is undone.
        {"rgb16_adam7_3x3.png",
         3,
         3,
         0,
         {{0, 0, kRed},
          {1, 0, kGreen},
          {2, 0, kBlue},
          {0, 1, kWhite},
          {1, 1, kBlack},
          {2, 1, 0xFF808080},
          {0, 2, 0xFFFFFF00},
          {1, 2, 0xFF00FFFF},
          {2, 2, 0xFFFF00FF}}},
        {"gray8_8192x1.png",
         8192,
         1,
         0,
         {{0, 0, 0xFF404040}, {8191, 0, 0xFF404040}}},
        {"ycc_16x16.jpg",
         16,
         16,
         3,
         {{3, 3, kRed}, {12, 3, kGreen}, {3, 12, kBlue}, {12, 12, kWhite}}},
        {"progressive_16x16.jpg",
         16,
         16,
         3,
         {{0, 0, kRed}, {15, 0, kGreen}, {0, 15, kBlue}, {15, 15, kWhite}}},
        {"gray_16x16.jpg",
         16,
         16,
         0,
         {{0, 7, kBlack},
          {8, 7, 0xFF404040},
          {7, 8, 0xFF808080},
          {15, 15, kWhite}}},
        {"rgb24_2x3.bmp",
         2,
         3,
         0,
         {{0, 0, kRed},
          {1, 0, kGreen},
          {0, 1, kBlue},
          {1, 1, kWhite},
          {0, 2, kBlack},
          {1, 2, 0xFF808080}}},
        // Ancillary chunks of every sort, a bad CRC and a zTXt of 32 MiB
        // inflated change nothing.
        {"ancillary_2x2.png",
         2,
         2,
         0,
         rgba2x2},
        {"ztxt_bomb_2x2.png",
         2,
         2,
         0,
         rgba2x2},
        // Far shorter than their rows would be uncompressed.
        {"rle8_6x2.bmp",
         6,
         2,
         0,
         rle6x2},
        {"rle4_6x2.bmp",
         6,
         2,
         0,
         rle6x2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        ASSERT_EQ(DecodeCorpus(c.file, &image), Status::kOk);
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        for (const Texel& t : c.texels)
            EXPECT_TRUE(TexelNear(image.At(t.x, t.y), t.argb, c.tolerance))
                << "at (" << t.x << ", " << t.y << ")";
    }
}

TEST(ImageDecode, MalformedFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        Status status;
    } cases[] = {
        {"empty.bin", Status::kUnknownFormat},
        {"text.bin", Status::kUnknownFormat},
        {"truncated.png", Status::kCorrupt},
        {"bad_crc.png", Status::kCorrupt},
        {"huge.png", Status::kTooLarge},
        {"wide_8193x1.png", Status::kTooLarge},
        {"zero_width.png", Status::kEmpty},
        {"bad_depth.png", Status::kCorrupt},
        {"signature_only.png", Status::kCorrupt},
        {"truncated_rgb16_adam7.png", Status::kCorrupt},
        {"bomb_8192x8192.png", Status::kCorrupt},
        {"truncated.jpg", Status::kCorrupt},
        {"huge.jpg", Status::kTooLarge},
        // A JPEG height of 0 means "given later" (DNL), which is refused
        // as damage rather than as an empty image.
        {"zero_height.jpg", Status::kCorrupt},
        {"cmyk_8x8.jpg", Status::kUnknownFormat},
        {"truncated.bmp", Status::kCorrupt},
        {"huge.bmp", Status::kTooLarge},
        {"zero_width.bmp", Status::kEmpty},
        {"bad_header.bmp", Status::kCorrupt},
        {"exif_bomb.png", Status::kCorrupt},
        {"rows_missing_8192.bmp", Status::kCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        EXPECT_EQ(DecodeCorpus(c.file, &image), c.status)
            << kr::image::StatusName(c.status);
        EXPECT_EQ(image.pixels(), nullptr);
        EXPECT_EQ(image.width(), 0u);
    }
}

TEST(ImageDecode, EveryPrefixOfAValidFileFailsOrDecodesCleanly) {
    // Truncation at every byte, for each format: the decoders must never
    // read past the data they were given (the sanitizers watch).
    for (const char* file :
         {"rgba8_2x2.png", "progressive_16x16.jpg", "rgb24_2x3.bmp"}) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> bytes = ReadCorpus(file);
        for (size_t length = 0; length < bytes.size(); ++length) {
            // An exact-size copy, so that reading one byte too far is caught.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
            Image image;
            Status status =
                kr::image::Decode(prefix.data(), prefix.size(), &image);
            if (status != Status::kOk) {
                EXPECT_EQ(image.pixels(), nullptr);
            }
        }
    }
}

TEST(ImageDecode, FormatIsChosenByTheFirstBytes) {
    struct Case {
        std::string bytes;
        Format format;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1A\n", 8), Format::kPng},
        {std::string("\x89PNG\r\n\x1A", 7), Format::kUnknown},
        {"\xFF\xD8\xFF", Format::kJpeg},
        {"\xFF\xD8", Format::kUnknown},
        {"BM", Format::kBmp},
        {"bm", Format::kUnknown},
        {"GIF89a", Format::kUnknown},
        {"", Format::kUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kr::image::Sniff(c.bytes.data(), c.bytes.size()), c.format)
            << testing::PrintToString(c.bytes);
}

TEST(ImageEncode, PngRoundTripsTexelsFromPaddedRows) {
    // Three texels per row, rows 20 bytes apart; the padding must not leak
    // into the file.
    const uint32_t kWidth = 3, kHeight = 2, kPitchWords = 5;
    const uint32_t texels[kHeight][kPitchWords] = {
        {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xDEADBEEF, 0xDEADBEEF},
        {0xFF123456, 0x01FFFFFF, 0xFE000000, 0xDEADBEEF, 0xDEADBEEF},
    };
    std::vector<uint8_t> png;
    ASSERT_EQ(
        kr::image::EncodePng(texels, kWidth, kHeight, kPitchWords * 4, &png),
        Status::kOk);
    ASSERT_EQ(kr::image::Sniff(png.data(), png.size()), Format::kPng);
    Image image;
    ASSERT_EQ(kr::image::Decode(png.data(), png.size(), &image), Status::kOk);
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            EXPECT_EQ(image.At(x, y), texels[y][x]) << x << ", " << y;
}

TEST(ImageEncode, RefusesSizesNoTextureHas) {
    uint32_t texel = 0;
    std::vector<uint8_t> png;
    EXPECT_EQ(kr::image::EncodePng(&texel, 0, 1, 4, &png), Status::kEmpty);
    EXPECT_EQ(kr::image::EncodePng(&texel, 8193, 1, 8193 * 4, &png),
              Status::kTooLarge);
    EXPECT_EQ(kr::image::EncodePng(&texel, 2, 1, 4, &png), Status::kCorrupt);
    EXPECT_TRUE(png.empty());
}

}  // namespace

// Progressive files of flat grey whose work lies in how often their scans
// walk the image, not in their bytes (a few hundred KiB at most): the
// largest image with many scans is refused, the same scans over a smaller
// image and the largest image with the usual scans load.
TEST(ImageDecode, ScansThatWalkTheLargestImageOverAndOverAreRefused) {
    using kr::test::BitByBitScans;
    using kr::test::FlatProgressiveJpeg;
    struct Case {
        const char* what;
        uint16_t side;
        int components;
        std::vector<kr::test::JpegScan> scans;
        Status status;
    } cases[] = {
        {"8192 x 8192 grey, 253 scans", 8192, 1, BitByBitScans(1, 4), Status::kCorrupt},
        {"8192 x 8192 grey, 316 scans", 8192, 1, BitByBitScans(1, 5), Status::kCorrupt},
        {"8192 x 8192 colour, 190 scans", 8192, 3, BitByBitScans(3, 1), Status::kCorrupt},
        {"1024 x 1024 grey, 253 scans", 1024, 1, BitByBitScans(1, 4), Status::kOk},
        {"8192 x 8192 colour, the usual 10 scans", 8192, 3, kr::test::UsualColourScans(),
         Status::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file =
            FlatProgressiveJpeg(c.side, c.side, c.components, c.scans);
        Image image;
        ASSERT_EQ(kr::image::Decode(file.data(), file.size(), &image), c.status)
            << kr::image::StatusName(c.status);
        if (c.status != Status::kOk) {
            EXPECT_EQ(image.pixels(), nullptr);
            continue;
        }
        ASSERT_EQ(image.width(), c.side);
        for (uint32_t at : {0u, c.side / 2u, c.side - 1u})
            EXPECT_TRUE(TexelNear(image.At(at, at), 0xFF808080, 1)) << "at " << at;
    }
}
