/*
 * d3d9/device_warmup.cpp - builds, at device creation, the shader and state
 * variants a 2D game draws with, so that its first frame costs what the
 * others cost.
 *
 * A software driver (Mesa's llvmpipe) compiles code for each combination
 * of program, blend, depth and sampler state the first time a draw uses
 * it: tens of milliseconds on the first frame. Here each combination the
 * library's own states make (untextured and textured shapes under the
 * three blend modes, both texture filters, with and without the depth
 * test, and the font's state) draws one
 * triangle the size of a pixel into the back buffer, which InitGL then
 * clears. Combinations a game makes of its own still compile on first use.
 *
 * Depends on: device.h, shaders.h, gl_api.h. Does not: touch Direct3D
 * state or the test controls' counters; OpenGL's state is left for the
 * next draw to set whole.
 */
#include "d3d9/device.h"

namespace kr::d3d9 {
namespace {

enum Blend : uint8_t { kBlendOff, kBlendAlpha, kBlendAdd };

struct Variant {
    bool textured, modulate;  // stage 0: SELECTARG1 TEXTURE, or the font's
    Blend blend;
    bool depth;               // z-test less-equal, writing
    GLint filter, wrap;
};

// KRGfxInit's stage and blend states, KRGfxSetBlendMode's three modes and
// KRGfxSetTextureMode's two filters, and what ID3DXFont::DrawTextA sets.
const Variant kVariants[] = {
    {false, false, kBlendAlpha, true, GL_NEAREST, GL_REPEAT},
    {false, false, kBlendAdd, true, GL_NEAREST, GL_REPEAT},
    {false, false, kBlendOff, true, GL_NEAREST, GL_REPEAT},
    {true, false, kBlendAlpha, true, GL_NEAREST, GL_REPEAT},
    {true, false, kBlendAdd, true, GL_NEAREST, GL_REPEAT},
    {true, false, kBlendOff, true, GL_NEAREST, GL_REPEAT},
    {true, false, kBlendAlpha, true, GL_LINEAR, GL_REPEAT},
    {true, false, kBlendAdd, true, GL_LINEAR, GL_REPEAT},
    {true, true, kBlendAlpha, false, GL_NEAREST, GL_CLAMP_TO_EDGE},
};

ProgramKey KeyOf(const Variant& v, bool roundsDepth) {
    ProgramKey key;
    key.depth16 = v.depth && roundsDepth;
    key.textured = v.textured;
    key.colorOp = (uint8_t)(v.modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
    key.colorArg1 = D3DTA_TEXTURE;
    key.colorArg2 = (uint8_t)(v.modulate ? D3DTA_DIFFUSE : 0);
    key.alphaOp = key.colorOp;
    key.alphaArg1 = key.colorArg1;
    key.alphaArg2 = key.colorArg2;
    return key;
}

}  // namespace

void Device::WarmUp() {
    // One small triangle in clip space, over the top-left pixel.
    const float dx = 2.0f / (float)width_, dy = 2.0f / (float)height_;
    const Vertex triangle[3] = {{-1.0f, 1.0f, 0.5f, 0xFFFFFFFFu, 0, 0},
                                {-1.0f + dx, 1.0f, 0.5f, 0xFFFFFFFFu, 1, 0},
                                {-1.0f, 1.0f - dy, 0.5f, 0xFFFFFFFFu, 0, 1}};
    const uint16_t indices[3] = {0, 1, 2};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLuint texture = 0;
    const uint32_t texel = 0xFFFFFFFFu;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // White reads the same in any byte order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 &texel);
    glBindFramebuffer(GL_FRAMEBUFFER, target());
    glViewport(0, 0, (GLsizei)width_, (GLsizei)height_);
    glBindVertexArray(batchArray_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof triangle, triangle);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof indices, indices);
    if (glClipControl && onWindow_) glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    // Each depth-tested variant also without the test: draws that cannot
    // fail it are sent so (device_depth_defer.cpp).
    std::vector<Variant> variants;
    for (const Variant& v : kVariants) {
        if (v.depth && depth_) variants.push_back(v);
        variants.push_back(v);
        variants.back().depth = false;
    }
    for (const Variant& v : variants) {
        Program* program = programs_.Get(KeyOf(v, RoundsDepth()));
        if (!program) continue;
        glUseProgram(program->name);
        glUniformMatrix4fv(program->uWorldViewProj, 1, GL_FALSE, identity);
        glUniform2f(program->uHalfPixel, 1.0f / width_, 1.0f / height_);
        if (v.blend == kBlendOff) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            const GLenum dst = v.blend == kBlendAdd ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
            glBlendFuncSeparate(GL_SRC_ALPHA, dst, GL_SRC_ALPHA, dst);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        }
        if (v.depth) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, v.filter);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, v.filter);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, v.wrap);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, v.wrap);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    }
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    program_ = nullptr;
    // The first real draw sets everything again.
    dirty_ = kDirtyAll;
}

}  // namespace kr::d3d9
