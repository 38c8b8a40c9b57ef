// The browser host's parts that need no browser, built natively: key codes
// to DIK codes, the BMP decoder's formats (its contract is shared with the
// SDL host, tests/platform/host_bmp_test.cpp, which runs against it too),
// and glibc's rand sequence checked against glibc itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "host/web/web_host.h"
#include "host/web/web_rand.h"
#include "platform/dinput8.h"

namespace {

TEST(WebKeymap, CodesNameThePhysicalKey) {
    struct Case {
        const char* code;
        uint8_t dik;
    } cases[] = {
        {"KeyA", DIK_A},           {"KeyZ", DIK_Z},
        {"Digit0", DIK_0},         {"Space", DIK_SPACE},
        {"Escape", DIK_ESCAPE},    {"Equal", DIK_EQUALS},
        {"Minus", DIK_MINUS},      {"Enter", DIK_RETURN},
        {"F12", DIK_F12},          {"IntlBackslash", DIK_OEM_102},
        // Keys sent with the 0xE0 prefix carry 0x80.
        {"ArrowLeft", 0xCB},       {"ArrowRight", 0xCD},
        {"ArrowUp", 0xC8},         {"ArrowDown", 0xD0},
        {"NumpadEnter", 0x9C},     {"ControlRight", 0x9D},
        {"AltRight", 0xB8},        {"PageUp", 0xC9},
        {"NumpadDivide", 0xB5},    {"MetaLeft", 0xDB},
        {"OSLeft", 0xDB},
        // Not on a PC keyboard, or not a key at all.
        {"Fn", 0},                 {"", 0},
        {"keya", 0},               {"KeyA ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kr::host::DikFromKeyCode(c.code), c.dik) << c.code;
    EXPECT_EQ(kr::host::DikFromKeyCode(nullptr), 0);
}

// ---- BMP formats beyond 24 bits -----------------------------------------

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

struct BmpLayout {
    int32_t width, height;  // height < 0: rows top first
    uint16_t bitsPerPixel;
    uint32_t compression;
    std::vector<uint32_t> masks;    // after the 40-byte header
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::vector<uint8_t>> rows;  // as stored, unpadded
};

std::vector<uint8_t> Bmp(const BmpLayout& s) {
    std::vector<uint8_t> pixels;
    for (const auto& row : s.rows) {
        pixels.insert(pixels.end(), row.begin(), row.end());
        while (pixels.size() % 4) pixels.push_back(0);
    }
    const uint32_t headers = 14 + 40 + 4 * (uint32_t)(s.masks.size() + s.palette.size());
    std::vector<uint8_t> f = {'B', 'M'};
    Put(f, headers + (uint32_t)pixels.size(), 4);
    Put(f, 0, 4);
    Put(f, headers, 4);
    Put(f, 40, 4);
    Put(f, (uint32_t)s.width, 4);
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

std::vector<uint32_t> Decode(const std::vector<uint8_t>& file, bool* ok) {
    uint32_t* pixels = nullptr;
    uint32_t w = 0, h = 0;
    *ok = kr::host::DecodeBmp(file.data(), file.size(), 8192, &pixels, &w, &h);
    std::vector<uint32_t> out;
    if (*ok) out.assign(pixels, pixels + (size_t)w * h);
    free(pixels);
    return out;
}

TEST(WebBmp, DecodesPalettesAndMaskedPixels) {
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case {
        const char* what;
        BmpLayout layout;
        std::vector<uint32_t> texels;  // rows top first
    } cases[] = {
        {"1 bit, bottom row first", {3, 2, 1, 0, {}, {0x000000, 0xFFFFFF},
          {{0b10100000}, {0b01000000}}},
         {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"4 bits, high nibble first", {3, 1, 4, 0, {}, palette, {{0x12, 0x30}}},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        {"8 bits, top row first", {2, -2, 8, 0, {}, palette, {{1, 2}, {3, 0}}},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000}},
        {"8 bits, index past the palette is black", {1, 1, 8, 0, {}, palette, {{9}}},
         {0xFF000000}},
        {"16 bits, 5-5-5", {2, 1, 16, 0, {}, {}, {{0x00, 0x7C, 0x1F, 0x00}}},
         {0xFFFF0000, 0xFF0000FF}},
        {"16 bits, 5-6-5 masks", {2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {},
          {{0xE0, 0x07, 0x10, 0x84}}},
         {0xFF00FF00, 0xFF848284}},
        {"32 bits, alpha kept", {2, 1, 32, 0, {}, {},
          {{0x30, 0x20, 0x10, 0x80, 0x01, 0x02, 0x03, 0x00}}},
         {0x80102030, 0x00030201}},
        {"32 bits, alpha all zero is opaque", {2, 1, 32, 0, {}, {},
          {{0x30, 0x20, 0x10, 0x00, 0x01, 0x02, 0x03, 0x00}}},
         {0xFF102030, 0xFF030201}},
        {"32 bits, masks without alpha", {1, 1, 32, 3,
          {0x000000FF, 0x0000FF00, 0x00FF0000}, {}, {{0x11, 0x22, 0x33, 0x44}}},
         {0xFF112233}},
        {"32 bits, masks with alpha", {1, 1, 32, 6,
          {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {},
          {{0x11, 0x22, 0x33, 0x44}}},
         {0x44332211}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::vector<uint32_t> texels = Decode(Bmp(c.layout), &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(texels, c.texels) << c.what;
    }
}

TEST(WebBmp, RefusesWhatItDoesNotRead) {
    const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"RLE8", Bmp({1, 1, 8, 1, {}, palette, {{0, 1}}})},
        {"embedded PNG", Bmp({1, 1, 24, 5, {}, {}, {{0, 0, 0}}})},
        {"masks on 24 bits", Bmp({1, 1, 24, 3, {0xFF, 0xFF00, 0xFF0000}, {}, {{0, 0, 0}}})},
        {"mask with a gap", Bmp({1, 1, 32, 3, {0x0F0F, 0xF0000, 0xF00000}, {}, {{0, 0, 0, 0}}})},
        {"2 bits per pixel", Bmp({4, 1, 2, 0, {}, palette, {{0}}})},
    };
    for (const Case& c : cases) {
        bool ok = true;
        Decode(c.file, &ok);
        EXPECT_FALSE(ok) << c.what;
    }
    // A palette cut short by the end of the file.
    std::vector<uint8_t> cut = Bmp({1, 1, 8, 0, {}, {0, 0, 0, 0}, {{0}}});
    cut.resize(14 + 40 + 6);
    bool ok = true;
    Decode(cut, &ok);
    EXPECT_FALSE(ok) << "palette cut short";
}

// ---- glibc's rand -------------------------------------------------------

TEST(WebRand, DrawsWhatGlibcRandDraws) {
    for (unsigned seed : {0u, 1u, 2u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        kr::host::GlibcRandom ours(seed);
        srand(seed);
        for (int i = 0; i < 2000; ++i) {
            const int theirs = rand();
            ASSERT_EQ(ours.Next(), theirs) << "seed " << seed << ", draw " << i;
        }
    }
    // Unseeded, as a game that never calls srand.
    kr::host::GlibcRandom unseeded;
    srand(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(unseeded.Next(), rand());
}

}  // namespace
