// Text: placed in pixels whatever the camera and transform, cut at the
// window's edges, continued after a line break, device states untouched,
// and the report for a null string.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KRGraphics.h"
#include "graphics/gfx_support.h"
#include "support/child.h"
#include "testing/device.h"

using kr::test::InFreshProcess;

namespace {

// Both are opaque: the top byte is alpha, then red, green and blue. LitBox counts every pixel that
// differs from kBlack as lit.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
// Code page 437's full block: every pixel of its 8 x 16 cell is set.
const char* const kBlock = "\xdb";

// Half open, so a width is right - left: {10, 20, 18, 36} is one cell of 8 x 16.
struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

// The smallest box holding every pixel that is not black, or an empty one.
Box LitBox(const kr::testing::Image& image) {
    // Starts inside out, so the first lit pixel sets all four edges. An image that is black
    // throughout returns it unchanged, with left greater than right.
    Box b = {image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != kBlack) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                // The + 1 turns the last lit column into an exclusive edge: a pixel lit at x = 17
                // gives right = 18.
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

}  // namespace

// The second view differs from the first in camera, zoom and position, yet the bounds expected are
// the same. Text that went through any of these transforms would leave its cell.
TEST(GfxPrint, WhiteTextLandsAtItsPixelWhateverTheCamera) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        struct View {
            float camX, camY, zoom, worldX, worldY;
        } const views[] = {{0, 0, 60, 0, 0}, {50, -30, 10, 100, 100}};
        for (const View& v : views) {
            SCOPED_TRACE(v.zoom);
            KRGfxSetCamPosition(v.camX, v.camY);
            KRGfxSetCamZoom(v.zoom);
            KRGfxSetPosition(v.worldX, v.worldY);
            // Each pass relies on a black back buffer here, or the letter of the pass before would
            // count as lit too.
            KRGfxStart();
            KRGfxPrint(10, 20, kWhite, "A");
            const auto image = kr::testing::ReadBackBuffer(gKRD3DDevice);
            // A letter does not fill its cell and its shape is not assumed, so the box is only
            // bounded by the cell, not compared with it.
            const Box b = LitBox(image);
            // Inside the glyph's cell at (10, 20), and white.
            EXPECT_GE(b.left, 10);
            EXPECT_GE(b.top, 20);
            EXPECT_LE(b.right, 18);
            EXPECT_LE(b.bottom, 36);
            // Needed beside the four bounds: for an image with nothing lit the box is {width,
            // height, 0, 0}, which passes all of them.
            EXPECT_LT(b.left, b.right);
            // LitBox accepts any colour but black, so the colour asked for is looked up
            // separately, anywhere in the 8 x 16 cell.
            bool white = false;
            for (int y = 20; y < 36; ++y)
                for (int x = 10; x < 18; ++x) white = white || image.At(x, y) == kWhite;
            EXPECT_TRUE(white);
        }
    });
}

TEST(GfxPrint, FullCellsPlaceTheTextAndCutItAtTheEdges) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // The lit boxes follow from the cell size. Two lines from y = 20 end at 20 + 2 * 16 = 52,
        // and two cells from x = 10 end at 10 + 2 * 8 = 26. Six cells from 780 would reach 828 but
        // stop at 799, and one from 590 would reach 606 but stops at 599.
        struct Case {
            const char* name;
            int x, y;
            std::string text;
            Box lit;
        } const cases[] = {
            {"one cell", 10, 20, kBlock, {10, 20, 18, 36}},
            // A new line starts again at x, 16 rows down.
            {"line break", 10, 20, std::string(kBlock) + "\n" + kBlock,
             {10, 20, 18, 52}},
            {"two cells", 10, 20, std::string(kBlock) + kBlock, {10, 20, 26, 36}},
            // The rectangle ends one short of the window: cut, not wrapped.
            {"right edge", 780, 100, std::string(6, '\xdb'), {780, 100, 799, 116}},
            {"bottom edge", 100, 590, kBlock, {100, 590, 108, 599}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            KRGfxStart();
            KRGfxPrint(c.x, c.y, kWhite, c.text.c_str());
            const auto image = kr::testing::ReadBackBuffer(gKRD3DDevice);
            const Box b = LitBox(image);
            EXPECT_EQ(b.left, c.lit.left);
            EXPECT_EQ(b.top, c.lit.top);
            EXPECT_EQ(b.right, c.lit.right);
            EXPECT_EQ(b.bottom, c.lit.bottom);
        }
        // After a line break, nothing beside the first cell on the second line.
        KRGfxStart();
        // A box knows only the outermost pixels, so single ones are read as well. The second
        // line's cell covers x 10 to 17 and y 36 to 51: (13, 40) is inside it and (21, 40) one
        // cell to its right.
        KRGfxPrint(10, 20, kWhite, (std::string(kBlock) + "\n" + kBlock).c_str());
        EXPECT_EQ(kr::test::Pixel(13, 40), kWhite);
        EXPECT_EQ(kr::test::Pixel(21, 40), kBlack);
    });
}

TEST(GfxPrint, LeavesEveryDeviceStateAsItFoundIt) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // States a game would have set: none of the defaults.
        const uint32_t texels[1] = {0xFF123456};
        KRGfxTexture* t = KRGfxTextureLoadFromMemory(texels, 1, 1);
        ASSERT_NE(t, nullptr);
        // With a texture of its own bound, the snapshot's last entry is not null, and another
        // texture left bound by the print would change it.
        KRGfxTextureSet(t);
        KRGfxSetBlendMode(KR_GFX_BM_ADD);
        KRGfxSetTextureMode(KR_GFX_TM_LINEAR);
        KRGfxSetCamPosition(3, 4);
        KRGfxSetPosition(5, 6);
        KRGfxPoint(0, 0, 0, kWhite);  // the vertex format

        // Flattens the states into one list in a fixed order, so that a single comparison covers
        // them all and the index of a difference leads back to the state.
        auto snapshot = [] {
            std::vector<DWORD> s;
            for (DWORD i = 0; i < KR_D3DRS_COUNT; ++i) {
                // Set to 0 first, so that a number for which the device writes no value gives the
                // same entry in both snapshots.
                DWORD v = 0;
                gKRD3DDevice->GetRenderState(static_cast<D3DRENDERSTATETYPE>(i), &v);
                s.push_back(v);
            }
            for (DWORD i = 0; i < KR_D3DTSS_COUNT; ++i) {
                DWORD v = 0;
                gKRD3DDevice->GetTextureStageState(
                    0, static_cast<D3DTEXTURESTAGESTATETYPE>(i), &v);
                s.push_back(v);
            }
            for (DWORD i = 0; i < KR_D3DSAMP_COUNT; ++i) {
                DWORD v = 0;
                gKRD3DDevice->GetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(i),
                                              &v);
                s.push_back(v);
            }
            for (D3DTRANSFORMSTATETYPE ts : {D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_WORLD}) {
                D3DMATRIX m;
                gKRD3DDevice->GetTransform(ts, &m);
                // Compared as bits, not as floats: 16 floats of 4 bytes fill the 16 DWORDs
                // exactly.
                DWORD bits[16];
                memcpy(bits, &m, sizeof bits);
                s.insert(s.end(), bits, bits + 16);
            }
            DWORD fvf = 0;
            gKRD3DDevice->GetFVF(&fvf);
            s.push_back(fvf);
            IDirect3DBaseTexture9* bound = nullptr;
            gKRD3DDevice->GetTexture(0, &bound);
            s.push_back(static_cast<DWORD>(reinterpret_cast<uintptr_t>(bound)));
            // GetTexture adds a reference. Without this release each snapshot would keep the
            // texture alive after its unload.
            if (bound) bound->Release();
            return s;
        };
        const auto before = snapshot();
        // Two lines, so that the line break is covered as well.
        KRGfxPrint(10, 20, kWhite, "states\nstay");
        EXPECT_EQ(snapshot(), before);
        KRGfxTextureSet(nullptr);
        KRGfxTextureUnload(t);
    });
}

TEST(GfxPrint, NullStringEndsTheProgram) {
    // Run in a child, because the report ends the process. Graphics is not started there, so the
    // check has to come before any use of the device.
    auto r = kr::test::RunInChild([] { KRGfxPrint(10, 20, kWhite, nullptr); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1);
    // The expected text stops before the line number, which may change with the source.
    EXPECT_TRUE(kr::test::HasPrefix(r.out, "KR_ASSERT: pStr\nLine: ")) << r.out;
    EXPECT_TRUE(kr::test::Contains(r.out, "\nFunc: KRGfxPrint\n")) << r.out;
    EXPECT_TRUE(kr::test::Contains(r.out, "KRGfxText.cpp\n")) << r.out;
}
