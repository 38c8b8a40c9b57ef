// Pixel read-back and draw capture for the graphics tests, on the device's
// test controls.
#include "graphics/gfx_support.h"

#include <stdlib.h>
#include <string.h>

#include <sstream>

#include "testing/device.h"

namespace kr::test {

uint32_t Pixel(int x, int y) {
    return kr::testing::ReadBackBufferPixel(x, y, gKRD3DDevice);
}

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected,
                                      int tolerance) {
    // Channels are compared one byte at a time, from blue up to alpha. As whole numbers 0x0100 and
    // 0x00FF differ by 1, yet their blue differs by 255.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (abs(a - e) > tolerance) {
            std::ostringstream text;
            text << std::hex << "0x" << actual << " is not within " << std::dec
                 << tolerance << " of 0x" << std::hex << expected;
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

void StartCapture() { kr::testing::CaptureDraws(true, gKRD3DDevice); }

std::vector<CapturedDraw> StopCapture() {
    // The calls are copied out before capture is switched off, so the result does not depend on
    // the device keeping them afterwards.
    const auto calls = kr::testing::CapturedDraws(gKRD3DDevice);
    kr::testing::CaptureDraws(false, gKRD3DDevice);
    std::vector<CapturedDraw> draws;
    for (const auto& call : calls) {
        CapturedDraw d{call.type, call.primitiveCount, {}};
        d.vertices.resize(call.vertices.size());
        // The block copy below needs both vertex types to have the same size.
        static_assert(sizeof(KRGfxVertex) == sizeof(kr::testing::DrawnVertex),
                      "one layout");
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!call.vertices.empty())
            memcpy(d.vertices.data(), call.vertices.data(),
                   call.vertices.size() * sizeof(KRGfxVertex));
        draws.push_back(std::move(d));
    }
    return draws;
}

}  // namespace kr::test
