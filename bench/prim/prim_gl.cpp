/*
 * prim/prim_gl.cpp - the floor: each frame the quads' vertices (two
 * triangles each, in window pixels) are written into one array, uploaded
 * at once and drawn with one glDrawArrays straight into the program's own
 * window (no depth buffer), alpha blending on. What an immediate-mode
 * library cannot go below.
 *
 * Depends on: SDL2 (window and context), d3d9/gl_api.h (entry points).
 */
#include "prim.h"
#include "support/gl_floor.h"

using namespace kr::d3d9;  // the GL names

namespace prim {
namespace {

using bench::gl::PixelVertex;

struct GlScene {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint colourProgram = 0, textureProgram = 0, texture = 0;
    GLuint array = 0, buffer = 0;
    std::vector<PixelVertex> vertices;  // written each frame
};

GlScene* Scene() {
    static GlScene* scene = []() -> GlScene* {
        auto* s = new GlScene;
        if (!bench::gl::OpenWindow(kGlWindowX, kGlWindowY, kWidth, kHeight, &s->window,
                                   &s->context))
            return nullptr;
        s->colourProgram = bench::gl::Program(bench::gl::kColourShader);
        s->textureProgram = bench::gl::Program(bench::gl::kTextureShader);
        s->vertices.resize((size_t)kQuads * 6);
        glGenVertexArrays(1, &s->array);
        glBindVertexArray(s->array);
        glGenBuffers(1, &s->buffer);
        glBindBuffer(GL_ARRAY_BUFFER, s->buffer);
        bench::gl::PixelVertexLayout();
        s->texture = bench::gl::Texture(TheQuads().texels.data(), kTextureSide,
                                        kTextureSide);
        bench::gl::BlendAndViewport(kWidth, kHeight);
        return glGetError() == GL_NO_ERROR ? s : nullptr;
    }();
    return scene;
}

// The two triangles of the quad whose lower-left corner is (x, y) pixels.
inline PixelVertex* Quad(PixelVertex* out, float x, float y, uint32_t c) {
    const float x1 = x + kPixelSide, y1 = y - kPixelSide;
    out[0] = {x, y, c, 0, 1};
    out[1] = {x1, y, c, 1, 1};
    out[2] = {x, y1, c, 0, 0};
    out[3] = {x1, y, c, 1, 1};
    out[4] = {x1, y1, c, 1, 0};
    out[5] = {x, y1, c, 0, 0};
    return out + 6;
}

template <typename Fill>
void Frames(benchmark::State& state, bool textured, Fill fill) {
    GlScene* s = Scene();
    if (!s) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    RunFrames(
        state,
        [&] {
            SDL_GL_MakeCurrent(s->window, s->context);
            glClear(GL_COLOR_BUFFER_BIT);
            fill(s->vertices.data());
            glUseProgram(textured ? s->textureProgram : s->colourProgram);
            glBindTexture(GL_TEXTURE_2D, textured ? s->texture : 0);
            glBindVertexArray(s->array);
            glBindBuffer(GL_ARRAY_BUFFER, s->buffer);
            glBufferData(GL_ARRAY_BUFFER,
                         (GLsizeiptr)(s->vertices.size() * sizeof(PixelVertex)),
                         s->vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, (GLsizei)s->vertices.size());
            SDL_GL_SwapWindow(s->window);
        },
        bench::gl::FirstPixel);
}

void QuadScene(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, false, [&](PixelVertex* out) {
        for (int i = 0; i < kQuads; ++i) out = Quad(out, q.px[i], q.py[i], q.colour[i]);
    });
}

void Positioned(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, false, [&](PixelVertex* out) {
        for (int i = 0; i < kQuads; ++i) {
            const float dx = q.px[i] - PixelX(0), dy = q.py[i] - PixelY(0);
            out = Quad(out, PixelX(0) + dx, PixelY(0) + dy, q.colour[i]);
        }
    });
}

void Textured(benchmark::State& state) {
    const Quads& q = TheQuads();
    Frames(state, true, [&](PixelVertex* out) {
        for (int i = 0; i < kQuads; ++i) out = Quad(out, q.px[i], q.py[i], q.colour[i]);
    });
}

const bool sRegistered = RegisterScenes("PlainGL", QuadScene, Positioned, Textured);

}  // namespace
}  // namespace prim
