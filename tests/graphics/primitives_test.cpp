// Immediate primitives: the draw calls they make (captured), what they look
// like (pixels), blending and depth, and colour interpolation.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KRGraphics.h"
#include "graphics/gfx_support.h"

using kr::test::CapturedDraw;
using kr::test::InFreshProcess;
using kr::test::Pixel;
using kr::test::PixelAtWorld;

namespace {

// Colours are 0xAARRGGBB with full alpha. kBlack equals the colour a scene is cleared to, so
// finding it in a pixel means that no shape shows there.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// Runs draw between the start and the stop of the capture, so the result holds the calls of this
// one shape in the order they were made. Needs a started device.
std::vector<CapturedDraw> Capture(const std::function<void()>& draw) {
    kr::test::StartCapture();
    draw();
    return kr::test::StopCapture();
}

float Distance(const KRGfxVertex& v, float x, float y, float z) {
    return sqrtf((v.x - x) * (v.x - x) + (v.y - y) * (v.y - y) +
                 (v.z - z) * (v.z - z));
}

int Red(uint32_t c) { return (c >> 16) & 0xFF; }
int Blue(uint32_t c) { return c & 0xFF; }

// True when the colour is within one pixel of (x, y): rasterisation rules
// may put a line or point on either side of a pixel edge.
bool FoundNear(int x, int y, uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Pixel(x + dx, y + dy) == colour) return true;
    return false;
}

}  // namespace

TEST(GfxColInterp, BlendsEachChannelTruncatedAndClampsT) {
    // The function needs no device, so the table runs in the test's own process. In the fourth
    // case alpha is 0 + 255 x 0.25 = 63.75, cut to 0x3F, and red is 255 - 63.75 = 191.25, cut to
    // 0xBF.
    struct Case {
        uint32_t c0, c1;
        float t;
        uint32_t expected;
    } const cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF7F7F7F},  // 127.5 truncated
        {0xFF000000, 0xFFFFFFFF, -1.0f, 0xFF000000},
        {0xFF000000, 0xFFFFFFFF, 2.0f, 0xFFFFFFFF},
        {0x00FF0000, 0xFF0000FF, 0.25f, 0x3FBF003F},  // alpha too, and falling
        {0x12345678, 0x9ABCDEF0, 0.0f, 0x12345678},
        {0x12345678, 0x9ABCDEF0, 1.0f, 0x9ABCDEF0},
        {0xFFFFFFFF, 0x00000000, 0.999f, 0x00000000},  // 0.255 truncated to 0
        {0x80808080, 0x80808080, 0.3f, 0x80808080},
        // NaN of either sign counts as 0 (and the sanitizers see no
        // conversion of it to an integer).
        {0x12345678, 0x9ABCDEF0, std::numeric_limits<float>::quiet_NaN(),
         0x12345678},
        {0x12345678, 0x9ABCDEF0, -std::numeric_limits<float>::quiet_NaN(),
         0x12345678},
        {0x12345678, 0x9ABCDEF0, std::numeric_limits<float>::infinity(),
         0x9ABCDEF0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KRGfxColInterp(c.c0, c.c1, c.t), c.expected)
            << std::hex << c.c0 << " " << c.c1 << " " << c.t;
    }
}

TEST(GfxPrimitives, EachIsOneCallOfItsTypeFromVertexZero) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        struct Case {
            const char* name;
            std::function<void()> draw;
            D3DPRIMITIVETYPE type;
            UINT count;
            // Shows the order in which the corners reach the device; the length of the list is
            // also the expected vertex count.
            std::vector<float> xs;  // x of the vertices in the order drawn
        } const cases[] = {
            {"point", [] { KRGfxPoint(1, 2, 3, kRed); }, D3DPT_POINTLIST, 1, {1}},
            {"line", [] { KRGfxLine(1, 0, 0, kRed, 2, 0, 0, kBlue); },
             D3DPT_LINELIST, 1, {1, 2}},
            {"tri",
             [] { KRGfxTri(1, 0, 0, kRed, 2, 0, 0, kRed, 3, 1, 0, kRed); },
             D3DPT_TRIANGLELIST, 1, {1, 2, 3}},
            // The last two corners change places: a strip of two triangles.
            {"quad",
             [] {
                 KRGfxQuad(0, 0, 0, kRed, 1, 0, 0, kGreen, 1, 1, 0, kBlue, 0, 1,
                           0, kWhite);
             },
             D3DPT_TRIANGLESTRIP, 2, {0, 1, 0, 1}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto draws = Capture(c.draw);
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].type, c.type);
            EXPECT_EQ(draws[0].primitiveCount, c.count);
            ASSERT_EQ(draws[0].vertices.size(), c.xs.size());
            for (size_t i = 0; i < c.xs.size(); ++i)
                EXPECT_EQ(draws[0].vertices[i].x, c.xs[i]);
        }
    });
}

TEST(GfxPrimitives, QuadStripFormsTheTwoTrianglesOfTheUnitSquare) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const auto draws = Capture([] {
            KRGfxQuad(0, 0, 0, kRed, 1, 0, 0, kGreen, 1, 1, 0, kBlue, 0, 1, 0,
                      kWhite);
        });
        ASSERT_EQ(draws.size(), 1u);
        const auto& v = draws[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        // The corners are given as (0,0), (1,0), (1,1), (0,1). A strip builds its triangles from
        // vertices 0-1-2 and 1-2-3, so the last two have to be swapped: in the given order the
        // triangles would overlap and leave part of the square open.
        const float expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const uint32_t colours[4] = {kRed, kGreen, kWhite, kBlue};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].x, expected[i][0]);
            EXPECT_EQ(v[i].y, expected[i][1]);
            EXPECT_EQ(v[i].colour, colours[i]);
        }

        // Close up (100 pixels per unit) it covers the square and no more.
        KRGfxStart();
        // Zoom 3 shows 3 units above and below the centre: 600 pixels / 6 units = 100 pixels per
        // unit. The camera has to be set before the quad is drawn.
        KRGfxSetCamZoom(3.0f);
        KRGfxSetBlendMode(KR_GFX_BM_NONE);
        KRGfxQuad(0, 0, 0, kGreen, 1, 0, 0, kGreen, 1, 1, 0, kGreen, 0, 1, 0,
                  kGreen);
        // PixelAtWorld assumes zoom 60, so this maps with zoom 3 instead: (0.5, 0.5) becomes pixel
        // (450, 250).
        auto at = [](float x, float y) {
            const auto p = kr::test::ToPixel(x, y, 0, 0, 3.0f);
            return Pixel(p.x, p.y);
        };
        // The samples lie 5 pixels inside the edges and on both sides of the diagonal between the
        // two triangles, so a missing triangle would show.
        for (float x : {0.05f, 0.5f, 0.95f})
            for (float y : {0.05f, 0.5f, 0.95f}) EXPECT_EQ(at(x, y), kGreen) << x << "," << y;
        for (auto p : {std::pair<float, float>{-0.05f, 0.5f}, {1.05f, 0.5f},
                       {0.5f, -0.05f}, {0.5f, 1.05f}})
            EXPECT_EQ(at(p.first, p.second), kBlack) << p.first << "," << p.second;
    });
}

TEST(GfxPrimitives, CounterClockwiseTrianglesShowClockwiseOnesAreCulled) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // The corners run lower left, lower right, top, which is counter-clockwise as seen from
        // the eye.
        KRGfxTri(-30, -10, 0, kRed, -10, -10, 0, kRed, -20, 10, 0, kRed);
        // Lower left, top, lower right is clockwise. The point (20, 0) read below lies inside this
        // triangle, so black there means that it was culled, not missed.
        KRGfxTri(10, -10, 0, kGreen, 20, 10, 0, kGreen, 30, -10, 0, kGreen);
        EXPECT_EQ(PixelAtWorld(-20, 0), kRed);
        EXPECT_EQ(PixelAtWorld(20, 0), kBlack);
        // The library's vertex format is on the device from start-up: no
        // triangle list was drawn before.
        DWORD fvf = 0;
        gKRD3DDevice->GetFVF(&fvf);
        EXPECT_EQ(fvf, 0x142u);
    });
}

TEST(GfxPrimitives, LinesAndPointsLandWhereTheyAreGiven) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // The lines cross at (-30, 10), pixel (250, 250). They are sampled at pixels (400, 250)
        // and (250, 300), far enough from the crossing that neither can be taken for the other.
        KRGfxLine(-40, 10, 0, kRed, 40, 10, 0, kRed);
        KRGfxLine(-30, -40, 0, kBlue, -30, 40, 0, kBlue);
        KRGfxPoint(20, -20, 0, kWhite);
        const auto h = kr::test::ToPixel(0, 10);
        EXPECT_TRUE(FoundNear(h.x, h.y, kRed));
        EXPECT_EQ(Pixel(h.x, h.y - 5), kBlack);
        EXPECT_EQ(Pixel(h.x, h.y + 5), kBlack);
        const auto v = kr::test::ToPixel(-30, 0);
        EXPECT_TRUE(FoundNear(v.x, v.y, kBlue));
        EXPECT_EQ(Pixel(v.x - 5, v.y), kBlack);
        const auto p = kr::test::ToPixel(20, -20);
        EXPECT_TRUE(FoundNear(p.x, p.y, kWhite));
        EXPECT_EQ(Pixel(p.x + 5, p.y), kBlack);
        EXPECT_EQ(Pixel(p.x, p.y + 5), kBlack);
    });
}

TEST(GfxBox, TwoFansOfSixCoverEveryFaceFacingOutwards) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const uint32_t top = 0xFFFF8000, bottom = 0xFF0080FF;
        // The three sizes differ so that mixed-up axes would be noticed. The corners are expected
        // at half of them: 1, 2 and 3 either side of the centre.
        const auto draws = Capture([&] { KRGfxBox(0, 0, 0, 2, 4, 6, top, bottom); });
        ASSERT_EQ(draws.size(), 2u);
        // Counts the triangles on each face, indexed by 2 x axis plus 1 for the positive side: z+
        // is 2 x 2 + 1 = 5.
        int facesHit[6] = {};  // x-, x+, y-, y+, z-, z+
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(f);
            const auto& v = draws[f].vertices;
            EXPECT_EQ(draws[f].type, D3DPT_TRIANGLEFAN);
            EXPECT_EQ(draws[f].primitiveCount, 6u);
            ASSERT_EQ(v.size(), 8u);
            EXPECT_EQ(v[0].x, f == 0 ? -1.0f : 1.0f);  // the fan's corner
            EXPECT_EQ(v[0].y, f == 0 ? -2.0f : 2.0f);
            EXPECT_EQ(v[0].z, f == 0 ? -3.0f : 3.0f);
            // Sixteen bytes are x, y, z and the colour; the texture coordinates behind them are
            // left out.
            EXPECT_EQ(memcmp(&v[7], &v[1], 16), 0);  // closes on its first rim
            for (const KRGfxVertex& p : v) {
                EXPECT_EQ(fabsf(p.x), 1.0f);
                EXPECT_EQ(fabsf(p.y), 2.0f);
                EXPECT_EQ(fabsf(p.z), 3.0f);
                EXPECT_EQ(p.colour, p.y > 0 ? top : bottom);
            }
            // Fan triangle t consists of vertices 0, t and t + 1, so eight vertices give six
            // triangles, and the last one uses the repeated rim vertex 7.
            for (int t = 1; t <= 6; ++t) {
                const KRGfxVertex &a = v[0], &b = v[t], &c = v[t + 1];
                // The face the triangle lies on, and its normal's direction.
                const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
                const float wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
                // The cross product of the two edges from a. It points towards a viewer who sees
                // a, b, c counter-clockwise, the winding that is not culled.
                const float n[3] = {uy * wz - uz * wy, uz * wx - ux * wz,
                                    ux * wy - uy * wx};
                const float centre[3] = {(a.x + b.x + c.x) / 3,
                                         (a.y + b.y + c.y) / 3,
                                         (a.z + b.z + c.z) / 3};
                int axis = fabsf(n[0]) > 0 ? 0 : fabsf(n[1]) > 0 ? 1 : 2;
                // The box is centred on the origin, so the sign of the triangle's centre on this
                // axis tells its side, and a normal of the same sign points outwards.
                EXPECT_GT(n[axis] * centre[axis], 0) << "triangle " << t << " faces in";
                ++facesHit[2 * axis + (centre[axis] > 0)];
            }
        }
        for (int face = 0; face < 6; ++face) EXPECT_EQ(facesHit[face], 2) << face;
    });
}

TEST(GfxBox, FrontFaceShadesFromTopColourToBottomColour) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // The eye is at z = 60, so the front face is 40 away and its half size takes 20 / 40 x 300
        // = 150 pixels. Row 160 is 10 of 300 rows below the top edge, which gives red about 246
        // and blue about 8.
        KRGfxBox(0, 0, 0, 40, 40, 40, kRed, kBlue);
        // The front face (z = 20) spans rows 150..450.
        const uint32_t high = Pixel(400, 160), mid = Pixel(400, 300),
                       low = Pixel(400, 440);
        EXPECT_GT(Red(high), 230);
        EXPECT_LT(Blue(high), 25);
        EXPECT_GT(Blue(low), 230);
        EXPECT_LT(Red(low), 25);
        EXPECT_TRUE(kr::test::ColourNear(mid, 0xFF800080, 6)) << std::hex << mid;
        EXPECT_EQ(Pixel(400, 100), kBlack);
    });
}

TEST(GfxSphere, SlicesAreClampedAndEachBandIsOneStrip) {
    struct Case {
        // The numbers follow from slices clamped to 4..32: there are half as many bands, rounded
        // down, and a band has 2 x (slices + 1) vertices. For 5 that is 2 bands of 12, for 33 it
        // is 16 bands of 66.
        uint32_t slices;
        size_t bands, vertices;  // per band
    } const cases[] = {
        {0, 2, 10}, {1, 2, 10}, {3, 2, 10}, {4, 2, 10}, {5, 2, 12},
        {8, 4, 18}, {33, 16, 66}, {1000, 16, 66}, {0xFFFFFFFFu, 16, 66},
    };
    InFreshProcess([&] {
        kr::test::StartGraphics();
        const float x = 1, y = 2, z = 3, r = 4;
        const uint32_t equator = 0xFF000000, poles = 0xFFFFFFFF;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.slices);
            const auto draws =
                Capture([&] { KRGfxSphere(x, y, z, r, equator, poles, c.slices); });
            ASSERT_EQ(draws.size(), c.bands);
            // Works the clamped slice count back out of the vertex count: 66 / 2 - 1 = 32, and a
            // strip of 66 vertices has 64 triangles, 2 x 32.
            const UINT clamped = static_cast<UINT>(c.vertices / 2 - 1);
            for (size_t b = 0; b < c.bands; ++b) {
                EXPECT_EQ(draws[b].type, D3DPT_TRIANGLESTRIP);
                EXPECT_EQ(draws[b].primitiveCount, 2 * clamped);
                ASSERT_EQ(draws[b].vertices.size(), c.vertices);
                for (const KRGfxVertex& v : draws[b].vertices)
                    EXPECT_NEAR(Distance(v, x, y, z), r, 1e-5f);
            }
            // Bottom band's lower vertices at the south pole, top band's upper
            // ones at the north pole, all in the poles' colour.
            const auto& bottom = draws.front().vertices;
            const auto& top = draws.back().vertices;
            // The even vertices of a strip lie on the band's upper edge and the odd ones on its
            // lower edge, hence the steps of two.
            for (size_t i = 0; i < c.vertices; i += 2) {
                EXPECT_NEAR(bottom[i + 1].y, y - r, 1e-5f);
                EXPECT_NEAR(bottom[i + 1].x, x, 1e-5f);
                EXPECT_EQ(bottom[i + 1].colour, poles);
                EXPECT_NEAR(top[i].y, y + r, 1e-5f);
                EXPECT_NEAR(top[i].z, z, 1e-5f);
                EXPECT_EQ(top[i].colour, poles);
            }
            // The bands meeting at the equator carry its colour there.
            const auto& below = draws[c.bands / 2 - 1].vertices;
            const auto& above = draws[c.bands / 2].vertices;
            for (size_t i = 0; i < c.vertices; i += 2) {
                EXPECT_EQ(below[i].colour, equator);
                EXPECT_EQ(above[i + 1].colour, equator);
                EXPECT_EQ(above[i + 1].y, y);
            }
            // Longitude 0 points along +z; the ring closes on itself.
            EXPECT_NEAR(above[1].z, z + r, 1e-5f);
            // The last lower vertex repeats the first; the tolerance allows for rounding in the
            // angle of a full turn.
            EXPECT_NEAR(above[c.vertices - 1].x, above[1].x, 1e-5f);
            EXPECT_NEAR(above[c.vertices - 1].z, above[1].z, 1e-5f);
        }
    });
}

TEST(GfxSphere, EightSlicesWriteExactlyTheFirstSeventyTwoVertices) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // Marks eight entries more than the sphere should fill, so that an overrun changes entry
        // 72. The marker lies about 12 units from the origin, so an entry left unwritten cannot
        // pass as one at radius 1.
        for (int i = 0; i < 80; ++i) sTriVtx[i] = {-7, -7, -7, 0x12345678, 0.5f, 0.25f};
        const auto draws =
            Capture([] { KRGfxSphere(0, 0, 0, 1, 0xFF000000, 0xFFFFFFFF, 8); });
        // 72 is 4 bands of 2 x (8 + 1) = 18 vertices.
        for (int i = 0; i < 72; ++i) {
            EXPECT_NEAR(Distance(sTriVtx[i], 0, 0, 0), 1.0f, 1e-5f) << i;
            EXPECT_NE(sTriVtx[i].colour, 0x12345678u);
            EXPECT_EQ(sTriVtx[i].u, 0.5f);  // texture coordinates untouched
            EXPECT_EQ(sTriVtx[i].v, 0.25f);
        }
        EXPECT_EQ(sTriVtx[72].x, -7.0f);
        EXPECT_EQ(sTriVtx[72].colour, 0x12345678u);
        // The middle latitudes of two bands either side carry half of each.
        ASSERT_EQ(draws.size(), 4u);
        // This vertex is on the upper edge of the bottom band, 45 degrees south, halfway from
        // equator to pole: 255 x 0.5 = 127.5, cut to 0x7F.
        EXPECT_EQ(draws[0].vertices[0].colour, 0xFF7F7F7Fu);
        // And the draws saw the kept u, v.
        EXPECT_EQ(draws[0].vertices[0].u, 0.5f);
    });
}

TEST(GfxSphere, ShadesFromEquatorToPoles) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // Below the eye, so that it shows its north pole as well as the
        // front of its equator: on screen it spans rows 419 to beyond 600.
        KRGfxSphere(0, -40, 0, 15, kRed, kBlue, 32);
        const uint32_t nearPole = Pixel(400, 440);  // about 71 degrees north
        // 71 of 90 degrees is about 0.79 of the way to the pole: blue about 201 and red about 54.
        // The limits leave room for the flat facets.
        EXPECT_GT(Blue(nearPole), 190) << std::hex << nearPole;
        EXPECT_LT(Red(nearPole), 65) << std::hex << nearPole;
        const uint32_t nearEquator = Pixel(400, 560);  // about 4 degrees north
        EXPECT_GT(Red(nearEquator), 215) << std::hex << nearEquator;
        EXPECT_LT(Blue(nearEquator), 40) << std::hex << nearEquator;
        EXPECT_EQ(Pixel(400, 405), kBlack);
    });
}

TEST(GfxAxis, SphereThenThreeColouredArms) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const auto draws = Capture([] { KRGfxAxis(10); });
        // Four bands, as 8 slices give, then one call for each of the three arms.
        ASSERT_EQ(draws.size(), 7u);
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(draws[b].type, D3DPT_TRIANGLESTRIP);
            EXPECT_EQ(draws[b].primitiveCount, 16u);
            for (const KRGfxVertex& v : draws[b].vertices) {
                EXPECT_NEAR(Distance(v, 0, 0, 0), 1.0f, 1e-5f);
                // The sphere's two colours and the one halfway between them: (0x80 + 0xFF) / 2 =
                // 191.5, cut to 0xBF.
                EXPECT_TRUE(v.colour == 0xFF808080u || v.colour == 0xFFFFFFFFu ||
                            v.colour == 0xFFBFBFBFu)
                    << std::hex << v.colour;
            }
        }
        struct Arm {
            float x, y, z;
            uint32_t colour;
        } const arms[3] = {{8, 0, 0, kRed}, {0, 8, 0, kGreen}, {0, 0, 8, kBlue}};
        for (int a = 0; a < 3; ++a) {
            SCOPED_TRACE(a);
            const CapturedDraw& d = draws[4 + a];
            EXPECT_EQ(d.type, D3DPT_LINELIST);
            EXPECT_EQ(d.primitiveCount, 1u);
            ASSERT_EQ(d.vertices.size(), 2u);
            EXPECT_EQ(Distance(d.vertices[0], 0, 0, 0), 0.0f);
            EXPECT_EQ(d.vertices[1].x, arms[a].x);
            EXPECT_EQ(d.vertices[1].y, arms[a].y);
            EXPECT_EQ(d.vertices[1].z, arms[a].z);
            EXPECT_EQ(d.vertices[0].colour, arms[a].colour);
            EXPECT_EQ(d.vertices[1].colour, arms[a].colour);
        }
    });
}

TEST(GfxBlend, ModesOverAColouredBackground) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        struct Case {
            KRGfxBlendMode mode;
            float x;            // centre of its column
            // BLEND gives red 255 x 128 / 255 = 128 and blue 255 x 127 / 255 = 127. ADD gives the
            // same red and keeps the blue at 255. NONE writes the source as it is, alpha included.
            uint32_t expected;  // red at alpha 0x80 over opaque blue
            int tolerance;
        } const cases[] = {
            {KR_GFX_BM_NONE, -40, 0x80FF0000, 0},
            {KR_GFX_BM_BLEND, 0, 0xFF80007F, 2},
            {KR_GFX_BM_ADD, 40, 0xFF8000FF, 2},
        };
        KRGfxSetBlendMode(KR_GFX_BM_NONE);
        // The columns are 20 wide and do not touch, so each mode meets plain blue. The quads all
        // lie at z = 0, so the later ones show only if equal depth passes the depth test.
        KRGfxQuad(-60, -20, 0, kBlue, 60, -20, 0, kBlue, 60, 20, 0, kBlue, -60,
                  20, 0, kBlue);
        for (const Case& c : cases) {
            KRGfxSetBlendMode(c.mode);
            const uint32_t red = 0x80FF0000;
            KRGfxQuad(c.x - 10, -10, 0, red, c.x + 10, -10, 0, red, c.x + 10, 10,
                      0, red, c.x - 10, 10, 0, red);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            const uint32_t got = PixelAtWorld(c.x, 0);
            // Alpha in the frame is only defined for the replacing mode.
            const uint32_t mask = c.mode == KR_GFX_BM_NONE ? 0xFFFFFFFF : 0x00FFFFFF;
            EXPECT_TRUE(kr::test::ColourNear(got & mask, c.expected & mask,
                                             c.tolerance))
                << std::hex << got;
        }
    });
}

TEST(GfxDepth, ANearerShapeHidesAFartherOneDrawnAfterIt) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        // This quad is 50 units from the eye and the next one 60, so drawing order alone would
        // leave red at the centre.
        KRGfxQuad(-10, -10, 10, kGreen, 10, -10, 10, kGreen, 10, 10, 10, kGreen,
                  -10, 10, 10, kGreen);
        KRGfxQuad(-20, -20, 0, kRed, 20, -20, 0, kRed, 20, 20, 0, kRed, -20, 20,
                  0, kRed);
        EXPECT_EQ(Pixel(400, 300), kGreen);
        // The green reaches 10 / 50 x 300 = 60 pixels from the centre, while this point lies 90
        // pixels out.
        EXPECT_EQ(PixelAtWorld(18, 0), kRed);  // outside the nearer one
    });
}
