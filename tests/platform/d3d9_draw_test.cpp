// Drawing: where pixels land (pixel centres, y down, the clip volume, the
// transforms), culling, depth, blending, texture stage 0, every primitive
// type, and what the batching hands OpenGL.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "d3d9_fixture.h"

namespace {

using kr::test::kFvf;
using kr::test::SameColour;
using kr::test::Vtx;
using D3D9Draw = kr::test::D3D9Test;

// Draws small shapes on a 64 by 48 target and checks the pixels that come back, the vertices
// recorded for a draw, or the number of OpenGL draws it took. PlainStates prepares the state,
// ClearTo the target, and Px and Quad place shapes by pixel; a read-back then shows the result.
// States last from one table row to the next, so the tests set again whatever a row depends on.
// Some tests build a device of their own to start from untouched defaults.
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                   kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Callers change single elements of the result. With row vectors a translation belongs in the
// fourth row, _41 to _43, while the fourth column feeds w.
D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

TEST_F(D3D9Draw, PointsLightThePixelWhoseCentreTheyHit) {
    PlainStates();
    // This vertex is 20 bytes, not the 24 of Vtx, so the stride passed to the draw has to change
    // along with the FVF.
    struct Rhw {  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE: back-buffer pixels
        float x, y, z, rhw;
        uint32_t colour;
    };
    // Three corners and one inner pixel. An error of half a pixel would push a corner point off
    // the target or into a neighbour.
    const int spots[][2] = {{0, 0}, {kW - 1, kH - 1}, {10, 20}, {kW - 1, 0}};
    for (bool pretransformed : {false, true}) {
        SCOPED_TRACE(pretransformed ? "XYZRHW" : "XYZ");
        for (const auto& s : spots) {
            ClearTo(kBlack);
            if (pretransformed) {
                device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
                // Pretransformed positions are pixel coordinates as they stand, while the other
                // branch needs Px to turn the same pixel into a position for the transforms.
                const Rhw p = {(float)s[0], (float)s[1], 0.5f, 1.0f, kWhite};
                device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &p, sizeof p);
            } else {
                device_->SetFVF(kFvf);
                const Vtx p = Px((float)s[0], (float)s[1], kWhite);
                device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &p, sizeof p);
            }
            kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
            // Counting the lit pixels catches a point that spills into a neighbour or misses
            // altogether; the check after it settles whether the one lit pixel is the right one.
            int lit = 0;
            for (uint32_t p : image.pixels) lit += p == kWhite;
            EXPECT_EQ(lit, 1) << s[0] << ", " << s[1];
            EXPECT_TRUE(SameColour(image.At(s[0], s[1]), kWhite)) << s[0] << ", " << s[1];
        }
    }
}

TEST_F(D3D9Draw, CullingFollowsTheWindingSeenOnScreen) {
    // With y down, (10,10) (50,10) (10,40) runs clockwise on screen.
    const Vtx clockwise[3] = {Px(10, 10, kRed), Px(50, 10, kRed), Px(10, 40, kRed)};
    // Swapping two corners reverses the winding and leaves the covered area the same, so one
    // sample pixel serves both triangles.
    const Vtx counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        DWORD cull;  // 0: left at the device's default
        bool clockwiseShows, counterShows;
    } cases[] = {{0, true, false},
                 {D3DCULL_NONE, true, true},
                 {D3DCULL_CW, false, true},
                 {D3DCULL_CCW, true, false}};
    for (const Case& c : cases) {
        // A fresh device each time, so that "not set" is the default.
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(MakeDevice(kW, kH, true, &device), D3D_OK);
        // The fixture's state helper is not used on this device, so the test sets just what it
        // needs: the vertex format, and diffuse as the colour source. The cull mode stays
        // untouched for the first row.
        device->SetFVF(kFvf);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        // A zero skips the call, so that row must behave like D3DCULL_CCW, the default.
        if (c.cull) device->SetRenderState(D3DRS_CULLMODE, c.cull);
        for (int winding = 0; winding < 2; ++winding) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1,
                                    winding == 0 ? clockwise : counter, sizeof(Vtx));
            const bool shows = winding == 0 ? c.clockwiseShows : c.counterShows;
            EXPECT_TRUE(SameColour(kr::testing::ReadBackBufferPixel(15, 15, device),
                                   shows ? kRed : kBlack))
                << "cull " << c.cull << (winding == 0 ? " clockwise" : " counter");
        }
        device->Release();
    }
}

TEST_F(D3D9Draw, StripsAndFansKeepTheirWindingInEveryTriangle) {
    // A strip of four triangles and a fan of three, each triangle facing
    // the same way on screen: with the opposite winding culled all show.
    PlainStates();
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Corners alternate between bottom and top. The first triangle, (2,20) (2,4) (18,20), is
    // clockwise as given, but the next three corners, (2,4) (18,20) (18,4), run the other way.
    // Every second triangle therefore has to be turned round, or culling would remove it.
    const Vtx strip[6] = {Px(2, 20, kRed),  Px(2, 4, kRed),  Px(18, 20, kRed),
                          Px(18, 4, kRed), Px(34, 20, kRed), Px(34, 4, kRed)};
    // The first vertex is the centre, shared by three triangles: above, to the right and below.
    // Five vertices give three triangles, and the left side stays open because the last corner is
    // not joined back to the first.
    const Vtx fan[5] = {Px(48, 36, kGreen), Px(40, 28, kGreen), Px(56, 28, kGreen),
                        Px(56, 44, kGreen), Px(40, 44, kGreen)};
    ClearTo(kBlack);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 4, strip, sizeof(Vtx));
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 3, fan, sizeof(Vtx));
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    // One point inside each triangle.
    const int stripPoints[][2] = {{5, 16}, {14, 7}, {21, 16}, {30, 7}};
    for (const auto& p : stripPoints)
        EXPECT_TRUE(SameColour(image.At(p[0], p[1]), kRed)) << p[0] << ", " << p[1];
    const int fanPoints[][2] = {{48, 30}, {54, 36}, {48, 42}};
    for (const auto& p : fanPoints)
        EXPECT_TRUE(SameColour(image.At(p[0], p[1]), kGreen)) << p[0] << ", " << p[1];
    EXPECT_TRUE(SameColour(image.At(42, 36), kBlack));  // the fan's open side
}

TEST_F(D3D9Draw, TransformsActOnRowVectorsAsWorldViewProjection) {
    PlainStates();
    // World moves x by 0.5, view halves x, projection moves y by 0.5: the
    // origin ends at clip (0.25, 0.5), pixel (40, 12). Any other order or
    // column vectors would put it elsewhere.
    D3DMATRIX world = Identity(), view = Identity(), projection = Identity();
    // Starting at x 0, the world adds 0.5 and the view halves it to 0.25, which is pixel (0.25 +
    // 1) / 2 * 64 = 40. With world and view swapped x would stay 0.5 and land on pixel 48.
    world._41 = 0.5f;
    view._11 = 0.5f;
    projection._42 = 0.5f;
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    ClearTo(kBlack);
    // At the origin the translations alone give the point its place, so a translation read from
    // the wrong row or column would leave it elsewhere.
    const Vtx origin = {0, 0, 0.5f, kWhite, 0, 0};
    device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &origin, sizeof origin);
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_TRUE(SameColour(image.At(40, 12), kWhite));
    int lit = 0;
    for (uint32_t p : image.pixels) lit += p != kBlack;
    // One lit pixel in the whole image also rules out a second copy of the point somewhere else.
    EXPECT_EQ(lit, 1);
}

TEST_F(D3D9Draw, DepthOutsideZeroToOneIsClipped) {
    PlainStates();
    // With the depth test off, only clipping can remove the square.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    struct Case {
        float z;
        // Both ends of the range belong to it, so 0 and 1 still show. The row with -0.25 matters
        // because OpenGL's usual clip range starts at -1 and would let it through.
        bool shows;
    } cases[] = {{-0.25f, false}, {0.0f, true}, {0.5f, true}, {1.0f, true}, {1.25f, false}};
    for (const Case& c : cases) {
        ClearTo(kBlack);
        Quad(8, 8, 40, 40, kRed, c.z);
        EXPECT_TRUE(SameColour(Pixel(20, 20), c.shows ? kRed : kBlack)) << c.z;
    }
}

TEST_F(D3D9Draw, DepthTestAndWriteDecideWhichShapeShows) {
    struct Case {
        const char* what;
        // The near square has depth 0.2 and the far one 0.8, both below the cleared 1.0. That is
        // why D3DCMP_GREATER rejects the two of them and leaves the background.
        DWORD zenable, zwrite, zfunc;
        uint32_t expected;  // where near red (drawn first) and far blue overlap
    } cases[] = {
        {"defaults: the nearer hides the later farther", D3DZB_TRUE, TRUE, D3DCMP_LESSEQUAL, kRed},
        {"no z-buffering: the later wins", D3DZB_FALSE, TRUE, D3DCMP_LESSEQUAL, kBlue},
        {"no depth writes: the later wins", D3DZB_TRUE, FALSE, D3DCMP_LESSEQUAL, kBlue},
        {"greater: neither passes the cleared far plane", D3DZB_TRUE, TRUE, D3DCMP_GREATER, kBlack},
    };
    PlainStates();
    for (const Case& c : cases) {
        // The three states are set for each row, since a value from the row before would otherwise
        // carry over.
        device_->SetRenderState(D3DRS_ZENABLE, c.zenable);
        device_->SetRenderState(D3DRS_ZWRITEENABLE, c.zwrite);
        device_->SetRenderState(D3DRS_ZFUNC, c.zfunc);
        ClearTo(kBlack);
        Quad(8, 8, 40, 40, kRed, 0.2f);
        Quad(20, 20, 56, 44, kBlue, 0.8f);
        kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
        EXPECT_TRUE(SameColour(image.At(30, 30), c.expected)) << c.what;
        // Pixel (50, 40) lies in the blue square alone, so it must be blue whichever square wins
        // the overlap. In the row expecting black neither square is drawn, and the check does not
        // apply.
        if (c.expected != kBlack) {
            EXPECT_TRUE(SameColour(image.At(50, 40), kBlue)) << c.what;
        }
    }
}

TEST_F(D3D9Draw, BlendingMixesWithWhatIsThere) {
    // In channels the source is alpha 128, red 255, green 128, blue 0, and the background alpha
    // 255, red 32, green 64, blue 128.
    const uint32_t background = 0xFF204080, source = 0x80FF8000;  // alpha 128
    struct Case {
        const char* what;
        DWORD enable, src, dest, op;
        // For the alpha blend, red is 255 * 128/255 + 32 * 127/255, about 144 or 0x90. In the
        // additive row alpha saturates at 0xFF. Reverse subtract takes the source from the
        // background: red 32 - 255 stops at 0, blue stays 128 and alpha is 255 - 128 = 0x7F.
        uint32_t expected;
    } cases[] = {
        {"off: replaces, alpha too", FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
         D3DBLENDOP_ADD, 0x80FF8000},
        {"alpha blend", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD,
         0xBF906040},
        {"additive", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFFA08080},
        {"reverse subtract", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT,
         0x7F000080},
        {"destination colour", TRUE, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD,
         0x80202000},
    };
    PlainStates();
    for (const Case& c : cases) {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, c.enable);
        device_->SetRenderState(D3DRS_SRCBLEND, c.src);
        device_->SetRenderState(D3DRS_DESTBLEND, c.dest);
        device_->SetRenderState(D3DRS_BLENDOP, c.op);
        ClearTo(background);
        Quad(8, 8, 40, 40, source);
        // The tolerance of 2 leaves room for rounding in the blend.
        EXPECT_TRUE(SameColour(Pixel(20, 20), c.expected, 2)) << c.what;
        // A pixel outside the square has to keep the cleared colour, so the expected mix cannot
        // come from the clear.
        EXPECT_TRUE(SameColour(Pixel(50, 44), background)) << c.what;
    }
}

TEST_F(D3D9Draw, TextureStageZeroCombinesTextureAndDiffuse) {
    const uint32_t texel = 0x80FF8040, diffuse = 0xC0804020;
    IDirect3DTexture9* texture = nullptr;
    // With a single texel, texture coordinates and filtering have no influence on the colour that
    // is sampled.
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = texel;
    texture->UnlockRect(0);
    struct Case {
        const char* what;
        bool textured;
        // A zero is given for an argument that the chosen operation does not read, such as the
        // second one under D3DTOP_SELECTARG1.
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        // Modulate multiplies fractions of 255: alpha 128 * 192 / 255 is about 96, or 0x60. Add
        // gives green 128 + 64 = 0xC0, while red stops at 0xFF. Complement is 255 minus the
        // channel, so diffuse red 128 becomes 0x7F. In the last row diffuse is multiplied by
        // itself, since at stage 0 D3DTA_CURRENT is diffuse too: red 128 * 128 / 255 is about 64,
        // or 0x40.
        uint32_t expected;
    } cases[] = {
        {"texture alone", true, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, 0, texel},
        {"second argument", true, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
         D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, diffuse},
        {"modulate", true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x60802008},
        {"add saturates", true, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, 0, 0x80FFC060},
        {"disabled: diffuse", true, D3DTOP_DISABLE, D3DTA_TEXTURE, 0, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, 0, diffuse},
        {"colour from texture, alpha from diffuse", true, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
         0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0, 0xC0FF8040},
        {"complement", true, D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, 0,
         D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, 0x807FBFDF},
        {"alpha replicate", true, D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE,
         0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, 0x80808080},
        {"no texture: TEXTURE is diffuse", false, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, diffuse},
        {"no texture, stage defaults: diffuse times itself", false, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
         0xC0401004},
    };
    device_->SetFVF(kFvf);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (const Case& c : cases) {
        // The rows without a texture must unbind the one left by earlier rows, or they would
        // sample it.
        device_->SetTexture(0, c.textured ? texture : nullptr);
        // All six stage 0 settings are written for every row, so no row inherits an operation or
        // argument from the one before.
        device_->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.colorArg2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.alphaArg2);
        ClearTo(kBlack);
        Quad(8, 8, 40, 40, diffuse);
        EXPECT_TRUE(SameColour(Pixel(20, 20), c.expected, 1)) << c.what;
    }
    // Unbound first, because a stage keeps its texture alive even after the last Release.
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D9Draw, TextureFactorAndAlphaTestReachThePixels) {
    PlainStates();
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF336699);
    // The square is drawn in red, so a stage that still took diffuse would show red and not the
    // factor.
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    ClearTo(kBlack);
    Quad(8, 8, 40, 40, kRed);
    EXPECT_TRUE(SameColour(Pixel(20, 20), 0xFF336699));

    // Alpha test: only pixels whose alpha passes against the reference.
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
    // The comparison is pixel alpha against the reference. With 0x80 on both sides equality
    // passes, and 0x7F is the nearest value that fails, so the two squares mark the exact limit.
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    ClearTo(kBlack);
    Quad(4, 4, 30, 40, 0x80FF0000);   // alpha 0x80 passes
    Quad(34, 4, 60, 40, 0x7F00FF00);  // alpha 0x7F does not
    // Blending is not switched on here, so alpha 0x80 is written as it is and does not mix with
    // black.
    EXPECT_TRUE(SameColour(Pixel(15, 20), 0x80FF0000));
    EXPECT_TRUE(SameColour(Pixel(45, 20), kBlack));
}

TEST_F(D3D9Draw, EveryPrimitiveTypeDrawsAndIsCapturedAsGiven) {
    PlainStates();
    struct Case {
        D3DPRIMITIVETYPE type;
        UINT count;
        // The number of vertices follows from the type: n points, 2n for separate lines, n + 1 for
        // a line strip, 3n for separate triangles and n + 2 for strips and fans.
        std::vector<Vtx> vertices;
        // Where a shape has two primitives the pixel lies on the second, so a draw that stops
        // after the first is noticed. For the line strip, (40, 30) is on the vertical segment.
        int x, y;  // a pixel the shape covers
    } cases[] = {
        {D3DPT_POINTLIST, 2, {Px(5, 5, kWhite), Px(30, 30, kWhite)}, 30, 30},
        {D3DPT_LINELIST, 1, {Px(4, 10, kWhite), Px(40, 10, kWhite)}, 20, 10},
        {D3DPT_LINESTRIP, 2, {Px(4, 10, kWhite), Px(40, 10, kWhite), Px(40, 40, kWhite)},
         40, 30},
        {D3DPT_TRIANGLELIST, 1, {Px(4, 4, kWhite), Px(40, 4, kWhite), Px(4, 40, kWhite)},
         10, 10},
        {D3DPT_TRIANGLESTRIP, 2,
         {Px(4, 4, kWhite), Px(40, 4, kWhite), Px(4, 40, kWhite), Px(40, 40, kWhite)}, 35,
         35},
        {D3DPT_TRIANGLEFAN, 2,
         {Px(4, 4, kWhite), Px(40, 4, kWhite), Px(40, 40, kWhite), Px(4, 40, kWhite)}, 10,
         35},
    };
    for (const Case& c : cases) {
        ClearTo(kBlack);
        // Capture is open around the one draw only, and the pixel is read after it closes. The
        // list must then hold exactly one entry, with nothing left from the row before.
        kr::testing::CaptureDraws(true, device_);
        ASSERT_EQ(device_->DrawPrimitiveUP(c.type, c.count, c.vertices.data(), sizeof(Vtx)),
                  D3D_OK);
        kr::testing::CaptureDraws(false, device_);
        EXPECT_TRUE(SameColour(Pixel(c.x, c.y), kWhite)) << "type " << c.type;
        std::vector<kr::testing::DrawCall> calls = kr::testing::CapturedDraws(device_);
        ASSERT_EQ(calls.size(), 1u);
        // The type must come back as the caller gave it, even if the device turns strips and fans
        // into something else for drawing.
        EXPECT_EQ(calls[0].type, c.type);
        EXPECT_EQ(calls[0].primitiveCount, c.count);
        ASSERT_EQ(calls[0].vertices.size(), c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_EQ(calls[0].vertices[i].x, c.vertices[i].x);
            EXPECT_EQ(calls[0].vertices[i].y, c.vertices[i].y);
        }
    }
    // 7 is one more than D3DPT_TRIANGLEFAN, the last primitive type, while vertices and stride are
    // valid.
    EXPECT_EQ(device_->DrawPrimitiveUP((D3DPRIMITIVETYPE)7, 1, cases[0].vertices.data(),
                                       sizeof(Vtx)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, nullptr, sizeof(Vtx)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, cases[0].vertices.data(), 12),
              D3DERR_INVALIDCALL);  // stride shorter than a vertex
}

TEST_F(D3D9Draw, CapturedVerticesAreResolvedToTheDeviceLayout) {
    // This layout carries no texture coordinates, so the captured vertex has to get u = 0 from the
    // device.
    struct Rhw {
        float x, y, z, rhw;
        uint32_t colour;
    } rhw[3] = {{1, 2, 0.5f, 1, kRed}, {3, 4, 0.5f, 1, kGreen}, {5, 6, 0.25f, 1, kBlue}};
    PlainStates();
    kr::testing::CaptureDraws(true, device_);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, rhw, sizeof(Rhw));
    // From a buffer, through the stream offset and the start vertex.
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(6 * sizeof(Vtx), 0, kFvf, D3DPOOL_DEFAULT,
                                          &buffer, nullptr),
              D3D_OK);
    Vtx* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, reinterpret_cast<void**>(&data), 0), D3D_OK);
    // Each vertex carries its index in x and in the low byte of its colour, so the captured values
    // tell which one was read.
    for (int i = 0; i < 6; ++i) data[i] = {(float)i, 0, 0, 0xFF000000u + i, 0.5f, 0.25f};
    buffer->Unlock();
    device_->SetFVF(kFvf);
    // The offset is in bytes: 24 skips the first vertex. A start of 2 then begins at vertex 3, and
    // one line reads vertices 3 and 4.
    device_->SetStreamSource(0, buffer, sizeof(Vtx), sizeof(Vtx));
    device_->DrawPrimitive(D3DPT_LINELIST, 2, 1);
    std::vector<kr::testing::DrawCall> calls = kr::testing::CapturedDraws(device_);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].vertices.size(), 3u);
    // The pretransformed position comes back as the pixel values given, (5, 6), and not converted
    // to clip space.
    EXPECT_EQ(calls[0].vertices[2].x, 5.0f);
    EXPECT_EQ(calls[0].vertices[2].y, 6.0f);
    EXPECT_EQ(calls[0].vertices[2].z, 0.25f);
    EXPECT_EQ(calls[0].vertices[2].colour, kBlue);
    EXPECT_EQ(calls[0].vertices[2].u, 0.0f);
    EXPECT_EQ(calls[1].type, D3DPT_LINELIST);
    ASSERT_EQ(calls[1].vertices.size(), 2u);
    EXPECT_EQ(calls[1].vertices[0].x, 3.0f);  // offset 1 + start 2
    // Vertex 4 is the second end of the line, so its colour ends in 04.
    EXPECT_EQ(calls[1].vertices[1].colour, 0xFF000004u);
    EXPECT_EQ(calls[1].vertices[1].u, 0.5f);
    device_->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

TEST_F(D3D9Draw, DrawsWithUnchangedStateBecomeOneOpenGLDraw) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &texture, nullptr),
              D3D_OK);
    const Vtx tri[3] = {Px(4, 4, kRed), Px(20, 4, kRed), Px(4, 20, kRed)};
    const Vtx line[2] = {Px(4, 30, kRed), Px(30, 30, kRed)};
    // Only x is shifted and w stays 1, so this transform is affine.
    D3DMATRIX moved = Identity();
    moved._41 = 0.25f;
    // Makes w depend on z: at z 0.5, w is 1 + 0.5 * 0.5 = 1.25. Such a matrix is not affine and
    // cannot be handled as a plain move of the vertices.
    D3DMATRIX projective = Identity();
    projective._34 = 0.5f;
    // The same triangle is drawn before and after each row's action, so whether the two share one
    // OpenGL draw depends on that action alone.
    auto list = [&] { device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(Vtx)); };
    struct Case {
        const char* what;
        std::function<void()> between;
        // 1 means both lists ended up in one batch and 2 means the action split them. The line
        // gives 3, as it cannot join triangles: list, line, list.
        uint64_t glDraws;
    } cases[] = {
        {"nothing between", [] {}, 1},
        {"strip and fan between", [&] {
             // Strip and fan are expected to join the batch of separate triangles, so they add no
             // draw of their own.
             device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 1, tri, sizeof(Vtx));
             device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, tri, sizeof(Vtx));
         }, 1},
        {"a state set to its value", [&] {
             // The values match what PlainStates has already set, and setting them again must not
             // end the batch.
             device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
             device_->SetFVF(kFvf);
         }, 1},
        {"a state that changes", [&] { device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); }, 2},
        // An affine world moves the vertices on the CPU instead.
        {"a world transform that changes", [&] { device_->SetTransform(D3DTS_WORLD, &moved); }, 1},
        {"a projective world transform", [&] { device_->SetTransform(D3DTS_WORLD, &projective); }, 2},
        {"a view transform that changes", [&] { device_->SetTransform(D3DTS_VIEW, &moved); }, 2},
        {"a texture", [&] { device_->SetTexture(0, texture); }, 2},
        {"a line", [&] { device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vtx)); }, 3},
    };
    for (const Case& c : cases) {
        // Undoes what the row before changed: the cull mode through PlainStates, then the texture
        // and both transforms.
        PlainStates();
        device_->SetTexture(0, nullptr);
        const D3DMATRIX identity = Identity();
        device_->SetTransform(D3DTS_WORLD, &identity);
        device_->SetTransform(D3DTS_VIEW, &identity);
        Pixel(0, 0);  // sends what the last case left pending
        // The counter is reset after the pending draws have gone out; the other way round they
        // would be charged to this row.
        kr::testing::ResetGLDrawCalls(device_);
        list();
        c.between();
        list();
        // No pixel is read before this, so the count has to include the draws still waiting in the
        // batch.
        EXPECT_EQ(kr::testing::GLDrawCalls(device_), c.glDraws) << c.what;
    }
    // Many draws in one batch still land where each was meant to.
    PlainStates();
    device_->SetTexture(0, nullptr);
    ClearTo(kBlack);
    // Comes after the clear, so that only the squares are counted.
    kr::testing::ResetGLDrawCalls(device_);
    for (int i = 0; i < 8; ++i)
        Quad(i * 8.0f, 0, i * 8.0f + 4, 8, i % 2 ? kGreen : kBlue);
    // The squares start 8 pixels apart and are 4 wide, in alternating colours. Reading the image
    // completes the batch before the draws are counted.
    kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_EQ(kr::testing::GLDrawCalls(device_), 1u);
    for (int i = 0; i < 8; ++i) {
        // For i = 1, pixel 10 is inside the square from 8 to 12 and pixel 14 in the gap behind it,
        // so a square that is shifted, missing or joined to the next one is caught.
        EXPECT_TRUE(SameColour(image.At(i * 8 + 2, 4), i % 2 ? kGreen : kBlue)) << i;
        EXPECT_TRUE(SameColour(image.At(i * 8 + 6, 4), kBlack)) << i;
    }
    texture->Release();
}

}  // namespace
