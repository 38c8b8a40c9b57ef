/*
 * support/gl_floor.h - what the plain-OpenGL floors of the benchmarks share:
 * their window and 3.3 core context, the vertex in window pixels, the two
 * programs (colour, colour x texture), the vertex layout and textures
 * they are drawn with, and the read of one pixel that ends a measurement.
 *
 * Depends on: SDL2 (window and context), d3d9/gl_api.h (entry points), the
 * host (video start-up). Header only: bench/support holds no program.
 */
#ifndef KR_BENCH_SUPPORT_GL_FLOOR_H
#define KR_BENCH_SUPPORT_GL_FLOOR_H

#include <SDL.h>
#include <stdint.h>

#include "d3d9/gl_api.h"
#include "host/host.h"

namespace bench::gl {

using namespace kr::d3d9;  // the GL names

// A vertex already in window pixels: position, colour 0xAARRGGBB, u, v.
struct PixelVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

inline const char* const kVertexShader =
    "#version 330 core\n"
    "in vec2 aPosition;\nin vec4 aColour;\nin vec2 aTexCoord;\n"
    "out vec4 vColour;\nout vec2 vTexCoord;\n"
    "void main() {\n"
    "    gl_Position = vec4(aPosition.x / 400.0 - 1.0, 1.0 - aPosition.y / 300.0,\n"
    "                       0.0, 1.0);\n"
    "    vColour = aColour;\n    vTexCoord = aTexCoord;\n}\n";
inline const char* const kColourShader =
    "#version 330 core\nin vec4 vColour;\nin vec2 vTexCoord;\nout vec4 oColour;\n"
    "void main() { oColour = vColour; }\n";
inline const char* const kTextureShader =
    "#version 330 core\nin vec4 vColour;\nin vec2 vTexCoord;\nout vec4 oColour;\n"
    "uniform sampler2D uTexture;\n"
    "void main() { oColour = vColour * texture(uTexture, vTexCoord); }\n";

inline GLuint Program(const char* fragment) {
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

// A window of its own with an OpenGL 3.3 core context, double-buffered,
// without depth, swapping unpaced; false when any of it is refused.
inline bool OpenWindow(int x, int y, int width, int height, SDL_Window** window,
                       SDL_GLContext* context) {
    if (!kr::host::VideoInit()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    *window = SDL_CreateWindow("OpenGL floor", x, y, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!*window) return false;
    *context = SDL_GL_CreateContext(*window);
    if (!*context || !LoadGL()) return false;
    SDL_GL_SetSwapInterval(0);
    return true;
}

// PixelVertex's layout for the programs' three attributes, in the bound
// vertex array and buffer.
inline void PixelVertexLayout() {
    for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PixelVertex), (void*)0);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PixelVertex),
                          (void*)8);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PixelVertex), (void*)12);
}

// A nearest-filtered texture of texels 0xAARRGGBB, row after row.
inline GLuint Texture(const uint32_t* texels, int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, texels);
    return t;
}

// Alpha blending, the viewport and the clear colour every floor draws with.
inline void BlendAndViewport(int width, int height) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                        GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
}

// The window's first pixel; reading it waits for the frames before.
inline uint32_t FirstPixel() {
    uint32_t pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    return pixel;
}

}  // namespace bench::gl

#endif  // KR_BENCH_SUPPORT_GL_FLOOR_H
