/*
 * prim/prim_gl.cpp - the floor: each frame the quads' vertices (two
 * triangles each, in window pixels) are written into one array, uploaded
 * at once and drawn with one glDrawArrays straight into the program's own
 * window (no depth buffer), alpha blending on. What an immediate-mode
 * library cannot go below.
 *
 * Depends on: SDL2 (window and context), d3d9/gl_api.h (entry points).
 */
#include <SDL.h>

#include "d3d9/gl_api.h"
#include "host/host.h"
#include "prim.h"

using namespace kr::d3d9;  // the GL names

namespace prim {
namespace {

const char* kVertexShader =
    "#version 330 core\n"
    "in vec2 aPosition;\nin vec4 aColour;\nin vec2 aTexCoord;\n"
    "out vec4 vColour;\nout vec2 vTexCoord;\n"
    "void main() {\n"
    "    gl_Position = vec4(aPosition.x / 400.0 - 1.0, 1.0 - aPosition.y / 300.0,\n"
    "                       0.0, 1.0);\n"
    "    vColour = aColour;\n    vTexCoord = aTexCoord;\n}\n";
const char* kColourShader =
    "#version 330 core\nin vec4 vColour;\nin vec2 vTexCoord;\nout vec4 oColour;\n"
    "void main() { oColour = vColour; }\n";
const char* kTextureShader =
    "#version 330 core\nin vec4 vColour;\nin vec2 vTexCoord;\nout vec4 oColour;\n"
    "uniform sampler2D uTexture;\n"
    "void main() { oColour = vColour * texture(uTexture, vTexCoord); }\n";

struct PixelVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

struct GlScene {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint colourProgram = 0, textureProgram = 0, texture = 0;
    GLuint array = 0, buffer = 0;
    std::vector<PixelVertex> vertices;  // written each frame
};

GLuint Program(const char* fragment) {
    auto compile = [](GLenum type, const char* text) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aColour");
    glBindAttribLocation(p, 2, "aTexCoord");
    glLinkProgram(p);
    return p;
}

GlScene* Scene() {
    static GlScene* scene = []() -> GlScene* {
        if (!kr::host::VideoInit()) return nullptr;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        auto* s = new GlScene;
        s->window = SDL_CreateWindow("OpenGL floor", kGlWindowX, kGlWindowY, kWidth,
                                     kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!s->window) return nullptr;
        s->context = SDL_GL_CreateContext(s->window);
        if (!s->context || !LoadGL()) return nullptr;
        SDL_GL_SetSwapInterval(0);
        s->colourProgram = Program(kColourShader);
        s->textureProgram = Program(kTextureShader);
        s->vertices.resize((size_t)kQuads * 6);
        glGenVertexArrays(1, &s->array);
        glBindVertexArray(s->array);
        glGenBuffers(1, &s->buffer);
        glBindBuffer(GL_ARRAY_BUFFER, s->buffer);
        for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PixelVertex), (void*)0);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                              sizeof(PixelVertex), (void*)8);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PixelVertex),
                              (void*)12);
        glGenTextures(1, &s->texture);
        glBindTexture(GL_TEXTURE_2D, s->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, TheQuads().texels.data());
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                            GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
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
        [] {
            uint32_t pixel = 0;
            glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
            return pixel;
        });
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
