// The camera and the visible area it publishes, the view matrix it sets,
// and the world transforms KRGfxSetPosition and KRGfxSetTransform, read
// back from the device and seen in pixels.
#include <gtest/gtest.h>

#include "KRGraphics.h"
#include "KRMtx33.h"
#include "graphics/gfx_support.h"
#include "support/child.h"

using kr::test::InFreshProcess;

namespace {

struct Area {
    float minX, maxX, minY, maxY;
};

void ExpectArea(const Area& e) {
    EXPECT_EQ(gKRWinMinX, e.minX);
    EXPECT_EQ(gKRWinMaxX, e.maxX);
    EXPECT_EQ(gKRWinMinY, e.minY);
    EXPECT_EQ(gKRWinMaxY, e.maxY);
    EXPECT_EQ(KRGfxGetWinMinX(), gKRWinMinX);
    EXPECT_EQ(KRGfxGetWinMaxX(), gKRWinMaxX);
    EXPECT_EQ(KRGfxGetWinMinY(), gKRWinMinY);
    EXPECT_EQ(KRGfxGetWinMaxY(), gKRWinMaxY);
}

void ExpectWorld(const D3DMATRIX& expected) {
    D3DMATRIX m;
    gKRD3DDevice->GetTransform(D3DTS_WORLD, &m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected.m[r][c]) << r << "," << c;
}

// A 4 x 4 square of colour centred on the origin of the world transform.
void Square(uint32_t colour) {
    KRGfxQuad(-2, -2, 0, colour, 2, -2, 0, colour, 2, 2, 0, colour, -2, 2, 0,
              colour);
}

}  // namespace

TEST(GfxVisibleArea, IsZeroUntilStartUp) {
    auto r = kr::test::RunInChild([] {
        printf("%g %g %g %g %g", gKRWinMinX, gKRWinMaxX, gKRWinMinY, gKRWinMaxY,
               KRGfxGetCamZoom());
    });
    EXPECT_EQ(r.out, "0 0 0 0 60");
}

TEST(GfxVisibleArea, FollowsTheCameraOnAnEightHundredBySixHundredWindow) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        ExpectArea({-80.0f, 80.0f, -60.0f, 60.0f});

        KRGfxSetCamPosition(10.0f, 5.0f);
        ExpectArea({-70.0f, 90.0f, -55.0f, 65.0f});
        float x = 0, y = 0;
        KRGfxGetCamPosition(&x, &y);
        EXPECT_EQ(x, 10.0f);
        EXPECT_EQ(y, 5.0f);

        KRGfxSetCamPosition(0.0f, 0.0f);
        KRGfxSetCamZoom(30.0f);
        EXPECT_EQ(KRGfxGetCamZoom(), 30.0f);
        ExpectArea({-40.0f, 40.0f, -30.0f, 30.0f});

        // Any zoom is used as given, even one that turns the area inside out.
        KRGfxSetCamZoom(-15.0f);
        ExpectArea({20.0f, -20.0f, 15.0f, -15.0f});
        KRGfxSetCamZoom(0.0f);
        ExpectArea({0.0f, 0.0f, 0.0f, 0.0f});
    });
}

TEST(GfxVisibleArea, HalfWidthFollowsTheWindowsAspect) {
    InFreshProcess([] {
        ASSERT_EQ(KRSysInit(nullptr, SW_SHOW, 1280, 720, nullptr), 1);
        ExpectArea({-106.666664f, 106.666664f, -60.0f, 60.0f});
        KRGfxSetCamPosition(100.0f, 0.0f);
        ExpectArea({-6.666664f, 206.666664f, -60.0f, 60.0f});
    });
}

TEST(GfxCamera, SetBeforeStartUpIsKeptAndGivenToTheDevice) {
    // Without a device the camera is only stored (and the visible area
    // follows it); start-up then views the world through it.
    InFreshProcess([] {
        KRGfxSetCamPosition(10.0f, 5.0f);
        KRGfxSetCamZoom(30.0f);
        kr::test::StartGraphics();
        ExpectArea({-30.0f, 50.0f, -25.0f, 35.0f});
        KRGfxSetPosition(10.0f, 5.0f);
        Square(0xFFFF0000);
        EXPECT_EQ(kr::test::Pixel(400, 300), 0xFFFF0000u);
    });
}

TEST(GfxCamera, SetsTheViewFromPositionAndZoom) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxSetCamPosition(10.0f, 5.0f);
        KRGfxSetCamZoom(30.0f);
        const D3DXVECTOR3 eye = {10.0f, 5.0f, 30.0f}, at = {10.0f, 5.0f, 0.0f},
                          up = {0.0f, 1.0f, 0.0f};
        D3DXMATRIX expected;
        D3DXMatrixLookAtRH(&expected, &eye, &at, &up);
        D3DMATRIX view;
        gKRD3DDevice->GetTransform(D3DTS_VIEW, &view);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(view.m[r][c], expected.m[r][c]);

        // Seen in pixels: what stands at the camera position is at the centre.
        KRGfxSetPosition(10.0f, 5.0f);
        Square(0xFFFF0000);
        EXPECT_EQ(kr::test::Pixel(400, 300), 0xFFFF0000u);
    });
}

TEST(GfxTransform, MapsTheMatrixTransposedIntoTheDevice) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRMtx33 m = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
        KRGfxSetTransform(&m);
        D3DMATRIX expected = {{{1, 4, 0, 0, 2, 5, 0, 0, 0, 0, 1, 0, 3, 6, 0, 1}}};
        ExpectWorld(expected);
        // The bottom row is not read.
        m.m[2][0] = 0;
        m.m[2][1] = 0;
        m.m[2][2] = 1;
        KRGfxSetTransform(&m);
        ExpectWorld(expected);

        // A translation replaces the whole transform.
        KRGfxSetPosition(3.0f, -4.0f);
        D3DMATRIX moved = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -4, 0, 1}}};
        ExpectWorld(moved);
        // The identity is the same as no translation.
        const KRMtx33 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        KRGfxSetTransform(&identity);
        D3DXMATRIX none;
        D3DXMatrixTranslation(&none, 0, 0, 0);
        ExpectWorld(none);
    });
}

TEST(GfxTransform, PositionAndQuarterTurnMoveWhatIsDrawn) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxSetPosition(20.0f, 10.0f);
        Square(0xFF00FF00);
        EXPECT_EQ(kr::test::PixelAtWorld(20.0f, 10.0f), 0xFF00FF00u);
        EXPECT_EQ(kr::test::PixelAtWorld(0.0f, 0.0f), 0xFF000000u);

        // A quarter turn counter-clockwise, then 10 up: a square drawn at
        // (30, 0) lands at (0, 40).
        KRGfxStart();
        const KRMtx33 turn = {{{0, -1, 0}, {1, 0, 10}, {0, 0, 1}}};
        KRGfxSetTransform(&turn);
        KRGfxQuad(28, -2, 0, 0xFF0000FF, 32, -2, 0, 0xFF0000FF, 32, 2, 0,
                  0xFF0000FF, 28, 2, 0, 0xFF0000FF);
        EXPECT_EQ(kr::test::PixelAtWorld(0.0f, 40.0f), 0xFF0000FFu);
        EXPECT_EQ(kr::test::PixelAtWorld(30.0f, 0.0f), 0xFF000000u);
    });
}
