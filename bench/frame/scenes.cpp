/*
 * frame/scenes.cpp - the geometry of scenes.h, deterministic (a fixed
 * pseudo-random sequence).
 */
#include "scenes.h"
#include "support/sequence.h"

#include <math.h>

#include "d3dx9/font_data.h"

namespace scenes {
namespace {

// One sequence feeds all the geometry, so adding, removing or reordering a draw changes everything
// built after it.
bench::Sequence sSequence;

uint32_t Next() { return sSequence.Next(); }
float Random(float lo, float hi) { return sSequence.Random(lo, hi); }

// Counter-clockwise, as the library's culling wants them.
void AddTriangle(std::vector<Vertex>* out, float size) {
    // Separate declarators fix the order, x before y. As two arguments of one call the order would
    // be the compiler's choice, and the geometry could differ between builds.
    const float x = Random(-78, 78), y = Random(-58, 58);
    // The top byte is forced to 255, so the triangles are opaque whatever the sequence gives.
    const uint32_t c = 0xFF000000u | Next();
    out->push_back({x, y, 0, c, 0, 0});
    out->push_back({x + size, y, 0, c, 1, 0});
    out->push_back({x, y + size, 0, c, 0, 1});
}

// Triangles, mesh and sprite positions take their numbers in this order; the texels and the text
// use none.
Geometry Build() {
    Geometry g;
    for (int i = 0; i < kTriangles; ++i) AddTriangle(&g.triangles, 3.0f);
    for (int i = 0; i < kMeshTriangles; ++i) AddTriangle(&g.mesh, 1.5f);

    // 64 pixels are 12.8 units; v runs down the texture.
    const float h = kSpriteSide / 10.0f;
    const Vertex bl = {-h, -h, 0, 0xFFFFFFFF, 0, 1}, br = {h, -h, 0, 0xFFFFFFFF, 1, 1};
    const Vertex tr = {h, h, 0, 0xFFFFFFFF, 1, 0}, tl = {-h, h, 0, 0xFFFFFFFF, 0, 0};
    const Vertex quad[6] = {bl, br, tr, bl, tr, tl};
    for (int i = 0; i < 6; ++i) g.sprite[i] = quad[i];
    for (int i = 0; i < kSprites; ++i) {
        g.spriteX.push_back(Random(-74, 74));
        g.spriteY.push_back(Random(-54, 54));
    }
    // A soft disc: colour bands, alpha falling to 0 at the rim.
    for (int y = 0; y < kSpriteSide; ++y)
        for (int x = 0; x < kSpriteSide; ++x) {
            // 31.5 is the middle of texels 0 to 63. A corner texel has r of about 1.39 and is
            // transparent; the middle ones reach alpha 254.
            const double dx = x - 31.5, dy = y - 31.5;
            const double r = sqrt(dx * dx + dy * dy) / 32.0;
            const uint32_t a = r >= 1.0 ? 0 : (uint32_t)(255 * (1.0 - r * r));
            g.spriteTexels.push_back(a << 24 | (uint32_t)(x * 4) << 16 |
                                     (uint32_t)(y * 4) << 8 | 0x80);
        }

    for (int l = 0; l < kLines; ++l) {
        std::string line;
        for (int c = 0; c < kColumns; ++c) line += (char)(33 + (l * 7 + c) % 94);
        g.lines.push_back(line);
    }
    for (int y = 0; y < kAtlasHeight; ++y)
        for (int x = 0; x < kAtlasWidth; ++x) {
            // Texel x = 12, y = 70 falls in glyph 64 + 1 = 65, row 6, and is tested with bit 0x80
            // >> 4 = 0x08.
            const int glyph = (y / 16) * 16 + x / 8;
            const bool lit = kr::d3dx9::kGlyphRows[glyph][y % 16] & (0x80 >> (x % 8));
            // Unlit texels stay white and differ only in alpha.
            g.atlasTexels.push_back(lit ? 0xFFFFFFFFu : 0x00FFFFFFu);
        }
    return g;
}

}  // namespace

// Built on the first call; later callers share the same object.
const Geometry& TheGeometry() {
    static const Geometry geometry = Build();
    return geometry;
}

// Always returns true, so that a namespace-scope constant can be initialised with the call.
bool RegisterScenes(const char* program, SceneRun empty, SceneRun triangles,
                    SceneRun sprites, SceneRun text, SceneRun mesh) {
    const struct {
        const char* scene;
        SceneRun run;
    } scenes[] = {{"Empty", empty}, {"Triangles", triangles}, {"Sprites", sprites},
                  {"Text", text}, {"Mesh", mesh}};
    for (const auto& s : scenes) {
        const std::string name = std::string("Scene_") + s.scene + "/" + program;
        benchmark::RegisterBenchmark(name.c_str(), s.run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}

}  // namespace scenes
