/*
 * gfx_support.h - what the graphics tests share: start-up in a fresh
 * process, the mapping from world units to back-buffer pixels, pixel
 * read-back and captured draw calls.
 *
 * Every test that needs the device runs in a forked child that starts the
 * library from its state at load (system/fresh_process.h), so no test sees
 * another's states, textures or camera.
 */
#ifndef KR_TESTS_GRAPHICS_GFX_SUPPORT_H
#define KR_TESTS_GRAPHICS_GFX_SUPPORT_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <vector>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "graphics/KRGraphicsState.h"
#include "system/fresh_process.h"

namespace kr::test {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Starts the library on an 800 x 600 window and begins a scene.
inline void StartGraphics() {
    ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, kWidth, kHeight, nullptr), 1);
    KRGfxStart();
}

// With the camera at (cx, cy) and zoom z, the window shows z x 4/3 world
// units either side horizontally and z vertically: this is the pixel of a
// world point (column, row; row 0 at the top).
struct PixelPos {
    int x, y;
};
inline PixelPos ToPixel(float x, float y, float cx = 0.0f, float cy = 0.0f,
                        float zoom = 60.0f) {
    const double unitsPerPixel = 2.0 * zoom / kHeight;
    return {static_cast<int>((x - cx) / unitsPerPixel + kWidth / 2.0),
            static_cast<int>(kHeight / 2.0 - (y - cy) / unitsPerPixel)};
}

// The back buffer's texel 0xAARRGGBB at (x, y), row 0 at the top.
uint32_t Pixel(int x, int y);
inline uint32_t PixelAtWorld(float x, float y) {
    const PixelPos p = ToPixel(x, y);
    return Pixel(p.x, p.y);
}

// Each channel within tolerance of the expected colour.
::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected,
                                      int tolerance);

// One draw call as the device received it.
struct CapturedDraw {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    std::vector<KRGfxVertex> vertices;
};
// Starts capturing draw calls; StopCapture returns what was drawn since.
void StartCapture();
std::vector<CapturedDraw> StopCapture();

}  // namespace kr::test

#endif  // KR_TESTS_GRAPHICS_GFX_SUPPORT_H
