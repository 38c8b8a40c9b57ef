// BMP decoding through the host: texel layout and order, the size limit
// applied before decoding, and malformed files refused without harm.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "host/host.h"

namespace {

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

// A 24-bit uncompressed BMP of rows given top first as 0xRRGGBB.
std::vector<uint8_t> Bmp24(const std::vector<std::vector<uint32_t>>& rows,
                           bool topDown = false) {
    const int32_t h = (int32_t)rows.size();
    const int32_t w = (int32_t)rows[0].size();
    const uint32_t stride = ((uint32_t)w * 3 + 3) & ~3u;
    std::vector<uint8_t> f;
    f.push_back('B');
    f.push_back('M');
    Put(f, 14 + 40 + stride * (uint32_t)h, 4);
    Put(f, 0, 4);
    Put(f, 14 + 40, 4);
    Put(f, 40, 4);
    Put(f, (uint32_t)w, 4);
    Put(f, (uint32_t)(topDown ? -h : h), 4);
    Put(f, 1, 2);   // planes
    Put(f, 24, 2);  // bits per pixel
    Put(f, 0, 4);   // BI_RGB
    Put(f, stride * (uint32_t)h, 4);
    Put(f, 2835, 4);
    Put(f, 2835, 4);
    Put(f, 0, 4);
    Put(f, 0, 4);
    for (int32_t r = 0; r < h; ++r) {
        const auto& row = rows[(size_t)(topDown ? r : h - 1 - r)];
        for (uint32_t c : row) Put(f, c, 3);  // B, G, R
        for (uint32_t p = (uint32_t)w * 3; p < stride; ++p) f.push_back(0);
    }
    return f;
}

// The same file with another size in its header (the data unchanged).
std::vector<uint8_t> Declaring(std::vector<uint8_t> file, int32_t w, int32_t h) {
    for (int i = 0; i < 4; ++i) {
        file[18 + i] = (uint8_t)((uint32_t)w >> (8 * i));
        file[22 + i] = (uint8_t)((uint32_t)h >> (8 * i));
    }
    return file;
}

struct Decoded {
    bool ok = false;
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> texels;
};

Decoded Decode(const std::vector<uint8_t>& file, uint32_t maxSide = 8192) {
    Decoded d;
    uint32_t* pixels = nullptr;
    d.ok = kr::host::DecodeBmp(file.data(), file.size(), maxSide, &pixels, &d.w,
                               &d.h);
    if (d.ok) {
        d.texels.assign(pixels, pixels + (size_t)d.w * d.h);
        free(pixels);
    } else {
        EXPECT_EQ(pixels, nullptr);
    }
    return d;
}

// Three columns so that rows carry padding (9 bytes, stored as 12).
const std::vector<std::vector<uint32_t>> kImage = {
    {0xFF0000, 0x00FF00, 0x0000FF},
    {0x123456, 0xFFFFFF, 0x000000},
};
const std::vector<uint32_t> kExpected = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000,
};

TEST(HostBmp, DecodesToOpaqueArgbRowsTopFirst) {
    for (bool topDown : {false, true}) {
        Decoded d = Decode(Bmp24(kImage, topDown));
        ASSERT_TRUE(d.ok) << "top down " << topDown;
        EXPECT_EQ(d.w, 3u);
        EXPECT_EQ(d.h, 2u);
        EXPECT_EQ(d.texels, kExpected) << "top down " << topDown;
    }
}

TEST(HostBmp, SizeLimitIsInclusiveAndAppliesToBothSides) {
    std::vector<std::vector<uint32_t>> wide(1, std::vector<uint32_t>(9, 0x808080));
    std::vector<std::vector<uint32_t>> tall(9, std::vector<uint32_t>(1, 0x808080));
    EXPECT_TRUE(Decode(Bmp24(wide), 9).ok);
    EXPECT_FALSE(Decode(Bmp24(wide), 8).ok);
    EXPECT_TRUE(Decode(Bmp24(tall), 9).ok);
    EXPECT_FALSE(Decode(Bmp24(tall), 8).ok);
    EXPECT_FALSE(Decode(Bmp24(tall, true), 8).ok) << "top-down height";
}

TEST(HostBmp, RefusesDeclaredSizesBeforeDecoding) {
    // The header claims far more than the file holds; refusing must not
    // depend on reading (or allocating) that much.
    struct Case {
        const char* what;
        int32_t w, h;
    } cases[] = {
        {"zero width", 0, 2},           {"zero height", 3, 0},
        {"huge width", 100000, 2},      {"huge height", 3, 100000},
        {"huge top-down", 3, -100000},  {"negative width", -3, 2},
        {"both huge", 0x7FFFFFFF, 0x7FFFFFFF},
        {"most negative height", 3, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(Declaring(Bmp24(kImage), c.w, c.h)).ok) << c.what;
}

// The same file with another data offset or bit depth in its header.
std::vector<uint8_t> WithField(std::vector<uint8_t> file, size_t at, uint32_t v,
                               size_t bytes) {
    if (at + bytes > file.size()) ADD_FAILURE() << "no field at " << at;
    for (size_t i = 0; i < bytes && at + i < file.size(); ++i)
        file[at + i] = (uint8_t)(v >> (8 * i));
    return file;
}

TEST(HostBmp, UncompressedRowsMustFitInTheFile) {
    // Checked before SDL allocates the image: each of these declares more
    // rows than its bytes hold.
    const std::vector<uint8_t> good = Bmp24(kImage);
    std::vector<uint8_t> unpadded(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"whole", good, true},
        {"last row's padding missing", unpadded, false},
        {"rows start past the end", WithField(good, 10, 1000, 4), false},
        {"8192 x 8192 in 118 bytes", Declaring(WithField(good, 10, 54, 4),
                                                8192, 8192), false},
        {"1-bit rows of 8192 texels", Declaring(WithField(good, 28, 1, 2),
                                                 8192, 2), false},
        {"bit depth 0", WithField(good, 28, 0, 2), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes).ok, c.ok) << c.what;
}

TEST(HostBmp, MalformedFilesAreRefused) {
    std::vector<uint8_t> good = Bmp24(kImage);
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'P';
    std::vector<uint8_t> badInfo = good;
    badInfo[14] = 13;  // no such header size
    std::vector<uint8_t> badDepth = good;
    badDepth[28] = 7;  // 7 bits per pixel
    std::vector<uint8_t> moreRows = Declaring(Bmp24(kImage), 3, 50);  // data for 2
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},          {"magic only", {'B', 'M'}},
        {"bad magic", badMagic}, {"bad info header", badInfo},
        {"bad depth", badDepth}, {"rows missing", moreRows},
    };
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes).ok) << c.what;
    uint32_t* pixels = nullptr;
    uint32_t w, h;
    EXPECT_FALSE(kr::host::DecodeBmp(nullptr, 10, 8192, &pixels, &w, &h));
}

TEST(HostBmp, EveryTruncationIsRefusedCleanly) {
    // Cut a valid file at every length: none may be read past its end (the
    // sanitizer build watches), and only the whole file decodes.
    const std::vector<uint8_t> good = Bmp24(kImage);
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + (long)n);
        EXPECT_FALSE(Decode(cut).ok) << n << " of " << good.size();
    }
    EXPECT_TRUE(Decode(good).ok);
}

}  // namespace
