// The device after start-up (projection, view, world, the default states,
// the font), the scene bracket, blend and texture modes and their reports.
#include <gtest/gtest.h>
#include <string.h>

#include "KRGraphics.h"
#include "graphics/gfx_support.h"
#include "support/child.h"
#include "support/device_states.h"
#include "testing/device.h"

using kr::test::InFreshProcess;
using kr::test::RenderState;
using kr::test::RunInChild;
using kr::test::SamplerState;

namespace {

// Compares the floats exactly, so the expected matrix must come from the same D3DX call with the
// same arguments. A mismatch is reported with its row and column, and the other elements are still
// compared.
void ExpectSameMatrix(const D3DMATRIX& actual, const D3DMATRIX& expected) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(actual.m[r][c], expected.m[r][c]) << r << "," << c;
}

}  // namespace

TEST(GfxInit, SetsProjectionViewWorldAndFont) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        D3DMATRIX m;
        D3DXMATRIX expected;

        // 800 / 600 rounds to the float 1.3333334.
        gKRD3DDevice->GetTransform(D3DTS_PROJECTION, &m);
        // The angle is 90 degrees in radians. Half of it has a tangent of 1, so a plane 60 units
        // from the eye shows 60 units up and down and 60 x 4/3 = 80 to either side, which ToPixel
        // counts on.
        D3DXMatrixPerspectiveFovRH(&expected, 1.5707964f, 1.3333334f, 1.0f,
                                   1000.0f);
        ExpectSameMatrix(m, expected);
        // _11 is _22 divided by the aspect, so this quotient gives the aspect back and checks it
        // without relying on the D3DX helper.
        EXPECT_EQ(m._22 / m._11, 1.3333334f);

        // The zoom is the eye's distance from the plane z = 0, so this is the camera at (0, 0)
        // with the start-up zoom of 60.
        const D3DXVECTOR3 eye = {0.0f, 0.0f, 60.0f}, at = {0.0f, 0.0f, 0.0f},
                          up = {0.0f, 1.0f, 0.0f};
        gKRD3DDevice->GetTransform(D3DTS_VIEW, &m);
        D3DXMatrixLookAtRH(&expected, &eye, &at, &up);
        ExpectSameMatrix(m, expected);

        gKRD3DDevice->GetTransform(D3DTS_WORLD, &m);
        D3DXMatrixTranslation(&expected, 0.0f, 0.0f, 0.0f);
        ExpectSameMatrix(m, expected);

        ASSERT_NE(gKRFont, nullptr);
        D3DXFONT_DESCA desc;
        ASSERT_EQ(gKRFont->GetDescA(&desc), D3D_OK);
        EXPECT_EQ(desc.Height, 16);
        EXPECT_EQ(desc.Weight, static_cast<UINT>(FW_NORMAL));
        EXPECT_EQ(desc.CharSet, DEFAULT_CHARSET);
        EXPECT_EQ(desc.OutputPrecision, OUT_TT_PRECIS);
        EXPECT_STREQ(desc.FaceName, "Terminal");

        EXPECT_EQ(sTriNum, 0u);
        EXPECT_EQ(sTriFlag, 0);
        EXPECT_EQ(KRGfxGetBlendMode(), KR_GFX_BM_NONE);
    });
}

TEST(GfxInit, SetsTheDefaultStatesAndLeavesDepthAsTheDeviceHasIt) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        kr::test::ExpectStartUpStates();
    });
}

TEST(GfxScene, StartClearsToOpaqueBlackAtDepthOne) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxSetBlendMode(KR_GFX_BM_NONE);
        // At z = 0 and zoom 60 the window shows x from -80 to 80 and y from -60 to 60, so this
        // quad fills it.
        KRGfxQuad(-80, -60, 0, 0xFFFF0000, 80, -60, 0, 0xFFFF0000,
                  80, 60, 0, 0xFFFF0000, -80, 60, 0, 0xFFFF0000);
        // Without this check the black found later would prove nothing, since it could be left
        // from the first clear.
        ASSERT_EQ(kr::test::Pixel(400, 300), 0xFFFF0000u);
        KRGfxEnd();
        KRGfxStart();
        const kr::test::PixelPos points[] = {{0, 0}, {799, 0}, {400, 300},
                                             {0, 599}, {799, 599}};
        for (const auto& p : points)
            EXPECT_EQ(kr::test::Pixel(p.x, p.y), 0xFF000000u) << p.x << "," << p.y;
        // Depth 1: a shape at the far side of the plane still shows.
        KRGfxTri(-200, -200, -900, 0xFF00FF00, 200, -200, -900, 0xFF00FF00,
                 0, 200, -900, 0xFF00FF00);
        // The eye is at z = 60, so the triangle is 960 units away, still inside the far plane at
        // 1000. Its depth is close to 1, and a buffer cleared to 0.9, say, would reject it.
        EXPECT_EQ(kr::test::Pixel(400, 300), 0xFF00FF00u);
    });
}

TEST(GfxScene, BracketAndExitWithoutADeviceDoNothing) {
    // The library is not started here, so there is no device. The text is printed after the last
    // call, so it shows that all four returned.
    auto r = RunInChild([] {
        KRGfxStart();
        KRGfxEnd();
        KRGfxExit();
        KRGfxExit();
        printf("ok");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "ok");
}

TEST(GfxExit, ReleasesAllThreeAndIsHarmlessTwice) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxExit();
        EXPECT_EQ(gKRD3DDevice, nullptr);
        EXPECT_EQ(gKRD3D, nullptr);
        EXPECT_EQ(gKRFont, nullptr);
        // The pointers are null from here on: a second exit must not release again, and the scene
        // bracket must skip its work.
        KRGfxExit();
        KRGfxStart();
        KRGfxEnd();
    });
}

TEST(GfxBlendMode, SetsTheStatesOfEachModeAndKeepsFactorsForNone) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // The steps run in order on one device, and the second depends on the first: the factors
        // expected after NONE are those ADD has set.
        struct Step {
            KRGfxBlendMode mode;
            DWORD enable, src, dest;
        } const steps[] = {
            {KR_GFX_BM_ADD, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
            // None turns blending off and leaves the factors of ADD.
            {KR_GFX_BM_NONE, 0, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
            {KR_GFX_BM_BLEND, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
            {KR_GFX_BM_BLEND, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.mode);
            KRGfxSetBlendMode(s.mode);
            EXPECT_EQ(KRGfxGetBlendMode(), s.mode);
            EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), s.enable);
            EXPECT_EQ(RenderState(D3DRS_SRCBLEND), s.src);
            EXPECT_EQ(RenderState(D3DRS_DESTBLEND), s.dest);
            EXPECT_EQ(RenderState(D3DRS_BLENDOP), static_cast<DWORD>(D3DBLENDOP_ADD));
        }
        // Applied also when the mode is the stored one already.
        gKRD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        // The state was switched off on the device directly, while the library's stored mode is
        // still BLEND. A setter that returned early on an unchanged mode would leave blending off.
        KRGfxSetBlendMode(KR_GFX_BM_BLEND);
        EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), 1u);
    });
}

TEST(GfxBlendMode, OutOfRangeEndsTheProgram) {
    // One past the last mode, one below the first and one far above. Each needs its own child
    // because the call ends the process.
    for (KRGfxBlendMode mode : {KRGfxBlendMode{KR_GFX_BM_NUM}, -1, 1000}) {
        SCOPED_TRACE(mode);
        auto r = RunInChild([&] { KRGfxSetBlendMode(mode); });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 1);
        // The prefix stops before the line number, and the file check below looks for the end of
        // the path alone, so neither edits to the source nor its directory matter here.
        EXPECT_TRUE(kr::test::HasPrefix(
            r.out,
            "KR_ASSERT_PARM: (KR_GFX_BM_NONE <= blendMode) && "
            "(blendMode < KR_GFX_BM_NUM)\nLine: "))
            << r.out;
        EXPECT_TRUE(kr::test::Contains(r.out, "\nFunc: KRGfxSetBlendMode\n"));
        EXPECT_TRUE(kr::test::Contains(r.out, "KRGraphics.cpp\n"));
    }
}

TEST(GfxTextureMode, SelectsTheFiltersAndReportsOtherValues) {
    const std::string out = InFreshProcess([] {
        kr::test::StartGraphics();
        struct Step {
            // A plain integer, so that unsupported values can be passed. Those steps expect the
            // filter of the step before them, so the order matters.
            int32_t mode;
            DWORD filter;  // expected on all three filters afterwards
        } const steps[] = {
            {KR_GFX_TM_LINEAR, D3DTEXF_LINEAR},
            {2, D3DTEXF_LINEAR},  // unsupported: unchanged
            {KR_GFX_TM_POINT, D3DTEXF_POINT},
            {-1, D3DTEXF_POINT},  // unsupported: unchanged
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.mode);
            KRGfxSetTextureMode(s.mode);
            EXPECT_EQ(SamplerState(D3DSAMP_MINFILTER), s.filter);
            EXPECT_EQ(SamplerState(D3DSAMP_MAGFILTER), s.filter);
            EXPECT_EQ(SamplerState(D3DSAMP_MIPFILTER), s.filter);
        }
        printf("end\n");
    });
    // Two reports, each one line, and the program went on after both.
    const std::string report = "Unsupported texture mode!\n";
    const size_t first = out.find(report);
    ASSERT_NE(first, std::string::npos) << out;
    const size_t second = out.find(report, first + report.size());
    ASSERT_NE(second, std::string::npos) << out;
    // A third report would mean that a supported mode was reported too.
    EXPECT_EQ(out.find(report, second + report.size()), std::string::npos);
    EXPECT_NE(out.find("end\n", second), std::string::npos);
}

TEST(GfxReset, AbandonsTheListUnderConstructionOnly) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxSetBlendMode(KR_GFX_BM_ADD);
        KRGfxTriStart();
        // One triangle is in the list when it is abandoned, so a reset that cleared the flag but
        // not the count would show.
        KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 0, 0, 0, 1,
                    0xFFFFFFFF, 0, 0);
        KRGfxReset();
        EXPECT_EQ(sTriNum, 0u);
        EXPECT_EQ(sTriFlag, 0);
        EXPECT_EQ(KRGfxGetBlendMode(), KR_GFX_BM_ADD);
        KRGfxTriStart();  // would end the program if the list were kept
        EXPECT_EQ(sTriFlag, 1);
        KRGfxReset();
    });
}

// Software drivers compile each program on first use, which made the first
// frame many times slower than the next: the programs a frame of the
// library's drawing needs exist once start-up is done.
TEST(GfxInit, TheLibrarysDrawingCompilesNothingNew) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const int built = kr::testing::ProgramCount(gKRD3DDevice);
        // A count of 0 before and after the frame would pass the comparison at the end without
        // proving anything.
        EXPECT_GT(built, 0);
        const uint32_t texels[4] = {0xFFFFFFFF, 0x80FF0000, 0x8000FF00, 0xFF0000FF};
        KRGfxTexture* texture = KRGfxTextureLoadFromMemory(texels, 2, 2);
        ASSERT_NE(texture, nullptr);
        KRGfxTriStart();
        KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 10, 0, 0xFFFFFFFF, 1, 0, 0, 10,
                    0xFFFFFFFF, 0, 1);
        KRGfxTriList* list = KRGfxTriEnd();
        ASSERT_NE(list, nullptr);
        // Covers the three blend modes with untextured shapes, and with the textured list under
        // both filters, six textured draws in all.
        for (int mode : {KR_GFX_BM_NONE, KR_GFX_BM_BLEND, KR_GFX_BM_ADD}) {
            KRGfxSetBlendMode(mode);
            KRGfxTri(0, 0, 0, 0xFFFF0000, 5, 0, 0, 0xFFFF0000, 0, 5, 0, 0xFFFF0000);
            KRGfxLine(0, 0, 0, 0xFF00FF00, 5, 5, 0, 0xFF00FF00);
            KRGfxPoint(1, 1, 0, 0xFFFFFFFF);
            KRGfxTextureSet(texture);
            for (int filter : {KR_GFX_TM_POINT, KR_GFX_TM_LINEAR}) {
                KRGfxSetTextureMode(filter);
                KRGfxSetPosition(3, 4);
                KRGfxTriDraw(list);
            }
            // Unbound again so that the shapes of the next round are drawn without a texture, as
            // in the first.
            KRGfxTextureSet(nullptr);
        }
        KRGfxPrint(10, 10, 0xFFFFFFFF, "text");
        KRGfxEnd();
        EXPECT_EQ(kr::testing::ProgramCount(gKRD3DDevice), built);
        KRGfxTriFree(list);
        KRGfxTextureUnload(texture);
    });
}
