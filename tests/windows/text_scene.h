/*
 * windows/text_scene.h - one frame that the Linux build and the Windows
 * build must draw alike, text included, and the reference picture both are
 * compared with (tests/data/text_scene.png).
 *
 * The scene fills the back buffer with a flat colour (a box larger than
 * the view, so no edge of it is rasterised) and prints text in each way
 * KRGfxPrint places it: plain, with a line break, cut by the rectangle's
 * right and bottom edges and by the left edge of the buffer, at half alpha
 * over the background, and glyphs of the upper half of code page 437.
 * Compares with the reference through the image module, which is the same
 * code on both targets. Used by tests/platform/d3dx9_text_scene_test.cpp
 * (Linux) and tests/windows/graphics/device_test.cpp (Windows).
 */
#ifndef KR_TESTS_WINDOWS_TEXT_SCENE_H
#define KR_TESTS_WINDOWS_TEXT_SCENE_H

#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "KRGraphics.h"
#include "d3dx9/image.h"

namespace kr::test {

constexpr int kTextSceneWidth = 320;
constexpr int kTextSceneHeight = 240;

inline void DrawTextScene() {
    KRGfxTextureSet(nullptr);
    KRGfxBox(0.0f, 0.0f, 0.0f, 400.0f, 400.0f, 0.0f, 0xFF203040u, 0xFF203040u);
    KRGfxPrint(4, 4, 0xFFFFFFFFu, "Krondel 1.04: the quick brown fox");
    KRGfxPrint(10, 30, 0xFFFF8000u, "two\nlines");
    KRGfxPrint(250, 70, 0xFF00FF00u, "cut at the right edge");
    KRGfxPrint(-4, 100, 0xFF4080FFu, "left edge");
    KRGfxPrint(20, 130, 0x80FFFFFFu, "half alpha");
    KRGfxPrint(20, 160, 0xFFFFFF00u, "\x01\x03\xB0\xB1\xB2\xC9\xCD\xBB\xDB\xE1\xF7");
    KRGfxPrint(40, 230, 0xFFFF4040u, "bottom edge");
}

// The reference picture's path in the source tree (KR_SOURCE_DIR).
inline std::string TextScenePath() {
    const char* root = getenv("KR_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/data/text_scene.png";
}

// Checks a frame of the scene against the reference picture. A frame that
// differs is written to text_scene_drawn.png in the working folder; with
// KR_WRITE_TEXT_SCENE set, the frame becomes the reference instead.
inline void ExpectTextScene(const std::vector<uint32_t>& pixels, int width,
                            int height) {
    ASSERT_EQ(width, kTextSceneWidth);
    ASSERT_EQ(height, kTextSceneHeight);
    std::vector<uint8_t> drawn;
    ASSERT_EQ(kr::image::EncodePng(pixels.data(), (uint32_t)width,
                                   (uint32_t)height, (size_t)width * 4, &drawn,
                                   true),
              kr::image::Status::kOk);
    if (getenv("KR_WRITE_TEXT_SCENE")) {
        ASSERT_EQ(kr::image::WriteFile(TextScenePath().c_str(), drawn),
                  kr::image::Status::kOk);
        return;
    }
    std::vector<uint8_t> file;
    ASSERT_EQ(kr::image::ReadFile(TextScenePath().c_str(), &file),
              kr::image::Status::kOk)
        << TextScenePath();
    kr::image::Image reference;
    ASSERT_EQ(kr::image::Decode(file.data(), file.size(), &reference),
              kr::image::Status::kOk);
    ASSERT_EQ(reference.width(), (uint32_t)width);
    ASSERT_EQ(reference.height(), (uint32_t)height);
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[(size_t)y * width + x] | 0xFF000000u) !=
                reference.At((uint32_t)x, (uint32_t)y)) {
                if (differ++ == 0) firstX = x, firstY = y;
            }
    if (differ) kr::image::WriteFile("text_scene_drawn.png", drawn);
    EXPECT_EQ(differ, 0) << "pixels differ from the reference, the first at ("
                         << firstX << ", " << firstY
                         << "); the frame is in text_scene_drawn.png";
}

}  // namespace kr::test

#endif  // KR_TESTS_WINDOWS_TEXT_SCENE_H
