// The BMP decoder that every target shares: each layout it reads and the
// texels it gives, each file it refuses and the reason, the size limits
// applied before anything is allocated, and truncated files refused
// without a read past their end (the sanitizer build watches).
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "d3dx9/image.h"

namespace {

using kr::image::Status;

// Appends the low bytes of v, least significant first, the order BMP fields use: Put(out,
// 0x123456, 3) adds 56 34 12. Keep bytes at 4 or less, since a shift by 32 or more is undefined
// for a uint32_t.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

// A BMP with a 40-byte info header; masks and palette follow it, then
// the rows as stored (bottom first unless the height is negative), each
// padded to 4 bytes unless the layout is run-length encoded.
struct BmpLayout {
    // Written to the header as they are and not checked against rows, so a case can state a size
    // its pixels do not match.
    int32_t width, height;
    uint16_t bitsPerPixel;
    uint32_t compression;
    // Red, green, blue, then alpha when there is a fourth. Bmp writes them whatever the
    // compression is, so a case has to pair them with kBitFields or kAlphaBitFields itself.
    std::vector<uint32_t> masks;
    // Put stores an entry low byte first, which gives the file order blue, green, red, zero.
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    // Rows are given without padding, which Bmp adds. For the RLE layouts they are simply joined
    // into one stream of codes, so where one vector ends means nothing; the row ends are codes in
    // the data.
    std::vector<std::vector<uint8_t>> rows;
};

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3,
                   kPng = 5, kAlphaBitFields = 6;

// Builds the pixel bytes first because the header states their length and where they start.
// Nothing is validated, so the same function makes both good files and files that must be refused.
std::vector<uint8_t> Bmp(const BmpLayout& s) {
    std::vector<uint8_t> pixels;
    for (const auto& row : s.rows) {
        pixels.insert(pixels.end(), row.begin(), row.end());
        // Padding the whole buffer pads the current row, as the rows before it already ended on a
        // multiple of 4: with 9-byte rows the size goes 9 to 12, then 21 to 24. RLE data must be
        // left alone, since two added zeros would read as a row end.
        if (s.compression != kRle8 && s.compression != kRle4)
            while (pixels.size() % 4) pixels.push_back(0);
    }
    // The pixels follow directly after the masks and palette. For Bmp24(kImage) this is 54, and
    // with 24 bytes of pixels the file has 78; four palette entries move the start to 70.
    const uint32_t headers =
        14 + 40 + 4 * (uint32_t)(s.masks.size() + s.palette.size());
    std::vector<uint8_t> f = {'B', 'M'};
    Put(f, headers + (uint32_t)pixels.size(), 4);
    Put(f, 0, 4);
    Put(f, headers, 4);  // where the pixels start
    // The info header starts here, at offset 14. The tests patch fields by fixed offset (pixel
    // start 10, header size 14, width 18, height 22, bits 28, compression 30), so the order and
    // widths of these writes must not change.
    Put(f, 40, 4);
    Put(f, (uint32_t)s.width, 4);
    // A negative height keeps its two's complement bits, so -2 is stored as FE FF FF FF.
    Put(f, (uint32_t)s.height, 4);
    Put(f, 1, 2);
    Put(f, s.bitsPerPixel, 2);
    Put(f, s.compression, 4);
    Put(f, (uint32_t)pixels.size(), 4);
    Put(f, 2835, 4);
    Put(f, 2835, 4);
    Put(f, (uint32_t)s.palette.size(), 4);
    Put(f, 0, 4);
    for (uint32_t m : s.masks) Put(f, m, 4);
    for (uint32_t c : s.palette) Put(f, c, 4);
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

// A 24-bit file of rows given top first as 0xRRGGBB.
std::vector<uint8_t> Bmp24(const std::vector<std::vector<uint32_t>>& rows,
                           bool topDown = false) {
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long.
    BmpLayout layout = {(int32_t)rows[0].size(),
                        topDown ? -(int32_t)rows.size() : (int32_t)rows.size(),
                        24, kRgb, {}, {}, {}};
    for (size_t r = 0; r < rows.size(); ++r) {
        // The stored order is the reverse of the given one unless topDown is set: for two rows,
        // the first stored is rows[1]. Both variants therefore hold the same picture.
        const auto& row = rows[topDown ? r : rows.size() - 1 - r];
        std::vector<uint8_t> stored;
        for (uint32_t c : row) Put(stored, c, 3);  // B, G, R
        layout.rows.push_back(stored);
    }
    return Bmp(layout);
}

// The same file with a field of its header changed.
std::vector<uint8_t> WithField(std::vector<uint8_t> file, size_t at,
                               uint32_t v, size_t bytes) {
    // A wrong offset is a mistake in the test, so it is reported; the failure does not stop the
    // function, and the loop's own bound keeps the write inside the file.
    if (at + bytes > file.size()) ADD_FAILURE() << "no field at " << at;
    for (size_t i = 0; i < bytes && at + i < file.size(); ++i)
        file[at + i] = (uint8_t)(v >> (8 * i));
    return file;
}
// Changes only the stated size. The pixels and the other length fields stay, so the header then
// claims more or less than the file holds.
std::vector<uint8_t> Declaring(std::vector<uint8_t> file, int32_t w,
                               int32_t h) {
    return WithField(WithField(file, 18, (uint32_t)w, 4), 22, (uint32_t)h, 4);
}

struct Decoded {
    Status status = Status::kCorrupt;
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> texels;
};

// Copies the result out, because the image and its pixels end with this function. A refusal must
// also leave the image without pixels, which is checked here for every case that goes through this
// helper.
Decoded Decode(const std::vector<uint8_t>& file) {
    kr::image::Image image;
    Decoded d;
    d.status = kr::image::DecodeBmp(file.data(), file.size(), &image);
    if (d.status == Status::kOk)
        d.texels.assign(image.pixels(),
                        image.pixels() + (size_t)image.width() * image.height());
    else
        EXPECT_EQ(image.pixels(), nullptr);
    d.w = image.width();
    d.h = image.height();
    return d;
}

// Three columns so that 24-bit rows carry padding (9 bytes, stored as 12).
const std::vector<std::vector<uint32_t>> kImage = {
    {0xFF0000, 0x00FF00, 0x0000FF},
    {0x123456, 0xFFFFFF, 0x000000},
};
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// Two RLE8 rows, bottom first: runs and a row end; a skip, a run and the
// image end.
const std::vector<std::vector<uint8_t>> kRle8Rows = {
    {2, 1, 1, 3, 1, 2, 0, 0}, {0, 2, 3, 0, 1, 3, 0, 1}};

// Expected texels are 0xAARRGGBB. Narrow channels are scaled to the full range: in the 5-6-5 case
// the bytes 10 84 are 0x8410, so red and blue are 16 of 31 and give 0x84, while green is 32 of 63
// and gives 0x82. The two 32-bit cases without masks show that zero alpha is judged over the whole
// image: one texel with alpha 0x80 keeps its neighbour's 0, but if all are 0 they become 0xFF.
TEST(Bmp, EveryLayoutGivesItsTexelsTopRowFirst) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint32_t w, h;
        std::vector<uint32_t> texels;  // rows top first
    } cases[] = {
        {"24 bits, bottom row first", Bmp24(kImage), 3, 2,
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000}},
        {"24 bits, top row first", Bmp24(kImage, true), 3, 2,
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000}},
        {"1 bit", Bmp({3, 2, 1, kRgb, {}, {0x000000, 0xFFFFFF},
                       {{0b10100000}, {0b01000000}}}), 3, 2,
         {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"4 bits, high nibble first", Bmp({3, 1, 4, kRgb, {}, kPalette, {{0x12, 0x30}}}),
         3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        {"8 bits, top row first", Bmp({2, -2, 8, kRgb, {}, kPalette, {{1, 2}, {3, 0}}}),
         2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000}},
        {"8 bits, a full palette", Bmp({1, 1, 8, kRgb, {},
                                                std::vector<uint32_t>(256, 0x102030), {{200}}}),
         1, 1, {0xFF102030}},
        {"16 bits, 5-5-5 with the top bit unused",
         Bmp({2, 1, 16, kRgb, {}, {}, {{0x00, 0xFC, 0x1F, 0x00}}}), 2, 1,
         {0xFFFF0000, 0xFF0000FF}},
        {"16 bits, 5-6-5 masks", Bmp({2, 1, 16, kBitFields, {0xF800, 0x07E0, 0x001F}, {},
                                      {{0xE0, 0x07, 0x10, 0x84}}}), 2, 1,
         {0xFF00FF00, 0xFF848284}},
        {"16 bits, 4-4-4-4 with its alpha mask",
         Bmp({1, 1, 16, kAlphaBitFields, {0x0F00, 0x00F0, 0x000F, 0xF000}, {},
              {{0x34, 0x82}}}), 1, 1, {0x88223344}},
        {"32 bits, alpha kept", Bmp({2, 1, 32, kRgb, {}, {},
                                     {{0x30, 0x20, 0x10, 0x80, 0x01, 0x02, 0x03, 0x00}}}),
         2, 1, {0x80102030, 0x00030201}},
        {"32 bits, alpha all zero is opaque",
         Bmp({2, 1, 32, kRgb, {}, {}, {{0x30, 0x20, 0x10, 0x00, 0x01, 0x02, 0x03, 0x00}}}),
         2, 1, {0xFF102030, 0xFF030201}},
        {"32 bits, masks without alpha",
         Bmp({1, 1, 32, kBitFields, {0x000000FF, 0x0000FF00, 0x00FF0000}, {},
              {{0x11, 0x22, 0x33, 0x44}}}), 1, 1, {0xFF112233}},
        {"32 bits, masks with alpha",
         Bmp({1, 1, 32, kAlphaBitFields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
              {}, {{0x11, 0x22, 0x33, 0x44}}}), 1, 1, {0x44332211}},
        // Runs, a row end, a skip (the skipped pixels take entry 0) and the
        // image end; absolute spans padded to 16 bits.
        {"RLE8", Bmp({4, 2, 8, kRle8, {}, kPalette, kRle8Rows}), 4, 2,
         {0xFF000000, 0xFF000000, 0xFF000000, 0xFF0000FF,
          0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00}},
        {"RLE8, absolute span", Bmp({3, 1, 8, kRle8, {}, kPalette, {{0, 3, 1, 2, 3, 0, 0, 1}}}),
         3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        {"RLE4", Bmp({4, 1, 4, kRle4, {}, kPalette, {{0, 3, 0x12, 0x30, 1, 0x30, 0, 1}}}),
         4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF}},
    };
    // Checks do not stop at the first failure, so what is attached to each to tell which layout
    // broke.
    for (const Case& c : cases) {
        Decoded d = Decode(c.file);
        EXPECT_EQ(d.status, Status::kOk) << c.what;
        EXPECT_EQ(d.w, c.w) << c.what;
        EXPECT_EQ(d.h, c.h) << c.what;
        EXPECT_EQ(d.texels, c.texels) << c.what;
    }
}

// The size cases also fix which reason wins. 8193 is too large although its rows are missing as
// well, while 8192 x 8192 is within the limit and fails only for lack of data. A negative width is
// corrupt, but a negative height is a legal top-first image measured by its magnitude; INT32_MIN
// has no positive counterpart in 32 bits and must still come out as too large.
TEST(Bmp, WhatIsNotAValidPixelArrayIsRefusedWithItsReason) {
    const std::vector<uint8_t> good = Bmp24(kImage);
    const std::vector<uint32_t> two = {0x000000, 0xFFFFFF};
    // Four entries fill offsets 54 to 69; cutting at 60 leaves one and a half, while the header
    // still counts four.
    std::vector<uint8_t> shortPalette = Bmp({1, 1, 8, kRgb, {}, {0, 0, 0, 0}, {{0}}});
    shortPalette.resize(14 + 40 + 6);
    // Each stored row is 9 bytes of texels and 3 of padding, so this drops padding alone: every
    // texel is present and the file is still refused.
    std::vector<uint8_t> unpadded(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        Status status;
    } cases[] = {
        {"empty", {}, Status::kCorrupt},
        {"magic only", {'B', 'M'}, Status::kCorrupt},
        {"no such info header size", WithField(good, 14, 13, 4), Status::kCorrupt},
        {"7 bits per pixel", WithField(good, 28, 7, 2), Status::kCorrupt},
        {"0 bits per pixel", WithField(good, 28, 0, 2), Status::kCorrupt},
        {"2 bits per pixel", Bmp({4, 1, 2, kRgb, {}, two, {{0}}}), Status::kCorrupt},
        {"embedded PNG", Bmp({1, 1, 24, kPng, {}, {}, {{0, 0, 0}}}),
         Status::kUnsupportedCompression},
        {"compression 99", WithField(good, 30, 99, 4),
         Status::kUnsupportedCompression},
        {"RLE8 on 24 bits", WithField(good, 30, kRle8, 4), Status::kCorrupt},
        {"masks on 24 bits", Bmp({1, 1, 24, kBitFields, {0xFF, 0xFF00, 0xFF0000}, {},
                                  {{0, 0, 0}}}), Status::kCorrupt},
        {"mask with a gap", Bmp({1, 1, 32, kBitFields, {0x0F0F, 0xF0000, 0xF00000}, {},
                                 {{0, 0, 0, 0}}}), Status::kCorrupt},
        {"pixel offset 0", WithField(good, 10, 0, 4), Status::kCorrupt},
        {"pixel offset into the header", WithField(good, 10, 30, 4), Status::kCorrupt},
        {"pixel offset into the palette",
         WithField(Bmp({1, 1, 8, kRgb, {}, kPalette, {{0}}}), 10, 14 + 40 + 8, 4),
         Status::kCorrupt},
        {"pixel offset past the end", WithField(good, 10, 1000, 4), Status::kCorrupt},
        {"index past the palette", Bmp({2, 1, 8, kRgb, {}, kPalette, {{1, 9}}}),
         Status::kCorrupt},
        {"RLE index past the palette", Bmp({1, 1, 8, kRle8, {}, kPalette, {{1, 7, 0, 1}}}),
         Status::kCorrupt},
        {"RLE run past the row", Bmp({2, 1, 8, kRle8, {}, kPalette, {{3, 1, 0, 1}}}),
         Status::kCorrupt},
        {"RLE without its end", Bmp({2, 1, 8, kRle8, {}, kPalette, {{2, 1}}}),
         Status::kCorrupt},
        {"RLE rows top first", Bmp({2, -1, 8, kRle8, {}, kPalette, {{2, 1, 0, 1}}}),
         Status::kCorrupt},
        {"palette cut short", shortPalette, Status::kCorrupt},
        {"last row's padding missing", unpadded, Status::kCorrupt},
        {"more rows than the file holds", Declaring(good, 3, 50), Status::kCorrupt},
        {"8192 x 8192 in a few bytes", Declaring(good, 8192, 8192), Status::kCorrupt},
        {"zero width", Declaring(good, 0, 2), Status::kEmpty},
        {"zero height", Declaring(good, 3, 0), Status::kEmpty},
        {"negative width", Declaring(good, -3, 2), Status::kCorrupt},
        {"8193 wide", Declaring(good, 8193, 2), Status::kTooLarge},
        {"8193 high, top first", Declaring(good, 3, -8193), Status::kTooLarge},
        {"most negative height", Declaring(good, 3, INT32_MIN), Status::kTooLarge},
        {"both huge", Declaring(good, 0x7FFFFFFF, 0x7FFFFFFF), Status::kTooLarge},
    };
    // The second Decode runs only when the check fails, to name the status that was actually
    // returned.
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.file).status, c.status)
            << c.what << ": " << kr::image::StatusName(Decode(c.file).status);
    kr::image::Image image;
    // Called directly because a vector cannot pair a null pointer with a length of 10.
    EXPECT_EQ(kr::image::DecodeBmp(nullptr, 10, &image), Status::kCorrupt);
}

// The limit is inclusive: 8192 loads here, and 8193 is refused above. The last texel is compared
// to show that the row was read to its end.
TEST(Bmp, TheLargestSideIsReadInFull) {
    std::vector<std::vector<uint32_t>> wide(1, std::vector<uint32_t>(8192, 0x808080));
    Decoded d = Decode(Bmp24(wide, true));
    EXPECT_EQ(d.status, Status::kOk);
    EXPECT_EQ(d.w, 8192u);
    EXPECT_EQ(d.texels.back(), 0xFF808080u);
}

// Even the shortest cut has to fail. Losing one byte takes padding from the 24-bit file and half
// of the image end code from the RLE8 one.
TEST(Bmp, EveryTruncationIsRefusedCleanly) {
    for (const std::vector<uint8_t>& good :
         {Bmp24(kImage), Bmp({4, 2, 8, kRle8, {}, kPalette, kRle8Rows})}) {
        for (size_t n = 0; n < good.size(); ++n) {
            // A separate copy of n bytes, so that a read past the cut leaves the allocation and
            // the sanitizer sees it; passing a shorter length over good would hide it.
            std::vector<uint8_t> cut(good.begin(), good.begin() + (long)n);
            EXPECT_NE(Decode(cut).status, Status::kOk) << n << " of " << good.size();
        }
        // The uncut file must load, or the refusals above would prove nothing about truncation.
        EXPECT_EQ(Decode(good).status, Status::kOk);
    }
}

}  // namespace
