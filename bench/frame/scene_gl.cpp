/*
 * frame/scene_gl.cpp - the floor: each scene's geometry, already in window
 * pixels, in one OpenGL buffer made once, drawn with one glDrawArrays
 * straight into its own window (no offscreen framebuffer, no depth
 * buffer), alpha blending on. A frame is glClear, the draw, the swap.
 *
 * Depends on: SDL2 (window and context), d3d9/gl_api.h (entry points).
 */
#include "scenes.h"
#include "support/gl_floor.h"

using namespace kr::d3d9;  // the GL names

namespace scenes {
namespace {

using bench::gl::PixelVertex;

// One scene's geometry on the GL side. The vertex array remembers the buffer and its layout, so a
// frame needs only the array's name and the vertex count.
struct Batch {
    GLuint array = 0, buffer = 0;
    GLsizei count = 0;
};

// Everything the scenes share: one window, one context and the objects made in it. Frames picks a
// batch and a texture out of it by pointer to member.
struct GlScene {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint colourProgram = 0, textureProgram = 0;
    GLuint spriteTexture = 0, atlas = 0;
    Batch triangles, sprites, text, mesh;
};

PixelVertex ToPixels(const Vertex& v, float dx = 0, float dy = 0) {
    return {PixelX(v.x + dx), PixelY(v.y + dy), v.colour, v.u, v.v};
}

// The array is bound before the buffer and the layout because GL records attribute pointers into
// the bound array, taking them from the bound buffer. glBufferData copies the vertices, so the
// caller may clear and refill its vector straight away.
Batch Upload(const std::vector<PixelVertex>& vertices) {
    Batch b;
    glGenVertexArrays(1, &b.array);
    glBindVertexArray(b.array);
    glGenBuffers(1, &b.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(PixelVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    bench::gl::PixelVertexLayout();
    b.count = (GLsizei)vertices.size();
    return b;
}

// Built on the first call and kept for the life of the process. A null result is kept too, so
// after one failed start each scene is skipped without another attempt.
GlScene* Scene() {
    static GlScene* scene = []() -> GlScene* {
        auto* s = new GlScene;
        if (!bench::gl::OpenWindow(kGlWindowX, kGlWindowY, kWidth, kHeight, &s->window,
                                   &s->context))
            return nullptr;
        s->colourProgram = bench::gl::Program(bench::gl::kColourShader);
        s->textureProgram = bench::gl::Program(bench::gl::kTextureShader);

        const Geometry& g = TheGeometry();
        std::vector<PixelVertex> v;
        for (const Vertex& t : g.triangles) v.push_back(ToPixels(t));
        s->triangles = Upload(v);
        v.clear();
        // The mesh is laid down 50 times in the buffer, 8,192 x 3 x 50 = 1,228,800 vertices, so
        // that a single draw covers the same work as the repeated draws.
        for (int d = 0; d < kMeshDraws; ++d)
            for (const Vertex& t : g.mesh) v.push_back(ToPixels(t));
        s->mesh = Upload(v);
        v.clear();
        for (int i = 0; i < kSprites; ++i)
            for (const Vertex& c : g.sprite)
                v.push_back(ToPixels(c, g.spriteX[i], g.spriteY[i]));
        s->sprites = Upload(v);
        v.clear();
        for (int l = 0; l < kLines; ++l)
            for (int c = 0; c < kColumns; ++c) {
                // The cast keeps the cell index from going negative where char is signed.
                const uint8_t glyph = (uint8_t)g.lines[l][c];
                // Text is placed in window pixels directly, without ToPixels. The last column
                // starts at 10 + 79 x 8 = 642 and the last line at 49 x 11 = 539.
                const float x0 = (float)(kTextLeft + c * 8), y0 = (float)(l * kLineStep);
                // The low four bits choose the atlas column and the rest the row: glyph 65 is
                // column 1, row 4, so u0 = 8 / 128 = 0.0625 and v0 = 64 / 256 = 0.25.
                const float u0 = (glyph % 16) * 8 / (float)kAtlasWidth;
                const float v0 = (glyph / 16) * 16 / (float)kAtlasHeight;
                const float u1 = u0 + 8.0f / kAtlasWidth, v1 = v0 + 16.0f / kAtlasHeight;
                const PixelVertex tl = {x0, y0, kTextColour, u0, v0};
                const PixelVertex tr = {x0 + 8, y0, kTextColour, u1, v0};
                const PixelVertex bl = {x0, y0 + 16, kTextColour, u0, v1};
                const PixelVertex br = {x0 + 8, y0 + 16, kTextColour, u1, v1};
                v.insert(v.end(), {tl, tr, bl, tr, br, bl});
            }
        s->text = Upload(v);
        s->spriteTexture =
            bench::gl::Texture(g.spriteTexels.data(), kSpriteSide, kSpriteSide);
        s->atlas = bench::gl::Texture(g.atlasTexels.data(), kAtlasWidth, kAtlasHeight);
        bench::gl::BlendAndViewport(kWidth, kHeight);
        // One look at the error flag stands for the whole setup above; an error recorded there
        // makes the scene unavailable.
        return glGetError() == GL_NO_ERROR ? s : nullptr;
    }();
    return scene;
}

// The batch drawn with the program, textured with texture when non-zero.
void Frames(benchmark::State& state, Batch GlScene::*batch, GLuint GlScene::*texture) {
    // A null batch leaves only the clear and the swap, which is the empty scene; a null texture
    // selects the plain colour program.
    GlScene* s = Scene();
    if (!s) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    RunFrames(
        state,
        [&] {
            // Other renderers in the process have contexts of their own, and GL calls go to
            // whichever is current, so this one is claimed at the start of each frame.
            SDL_GL_MakeCurrent(s->window, s->context);
            glClear(GL_COLOR_BUFFER_BIT);
            if (batch) {
                const Batch& b = s->*batch;
                const GLuint t = texture ? s->*texture : 0;
                // Zero can stand for "no texture" because GL never hands out 0 as a texture name.
                glUseProgram(t ? s->textureProgram : s->colourProgram);
                if (t) glBindTexture(GL_TEXTURE_2D, t);
                glBindVertexArray(b.array);
                glDrawArrays(GL_TRIANGLES, 0, b.count);
            }
            SDL_GL_SwapWindow(s->window);
        },
        bench::gl::FirstPixel);
}

void Empty(benchmark::State& state) { Frames(state, nullptr, nullptr); }
void Triangles(benchmark::State& state) { Frames(state, &GlScene::triangles, nullptr); }
void Sprites(benchmark::State& state) {
    Frames(state, &GlScene::sprites, &GlScene::spriteTexture);
}
void Text(benchmark::State& state) { Frames(state, &GlScene::text, &GlScene::atlas); }
void Mesh(benchmark::State& state) { Frames(state, &GlScene::mesh, nullptr); }

// The constant exists for its initialiser, which registers the scenes before main runs.
const bool sRegistered =
    RegisterScenes("PlainGL", Empty, Triangles, Sprites, Text, Mesh);

}  // namespace
}  // namespace scenes
