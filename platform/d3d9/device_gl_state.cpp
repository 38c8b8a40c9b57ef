/*
 * d3d9/device_gl_state.cpp - Direct3D 9 states to OpenGL, applied just
 * before a draw reaches OpenGL.
 *
 * What is applied is a DrawState: the one a batch was recorded under, which
 * need not be the device's current state (setters do not flush). Only the
 * groups that differ from the DrawState OpenGL was last given, or that
 * something else made stale (dirty_), are set again.
 *
 * Culling: an offscreen back buffer keeps Direct3D's top row in
 * framebuffer row 0, so OpenGL's window coordinates are Direct3D's screen
 * coordinates (y down) and a triangle that looks clockwise on screen has,
 * to OpenGL, a counter-clockwise winding. The window's own framebuffer is
 * drawn with an upper-left clip origin, under which OpenGL sees the same
 * winding. With glFrontFace(GL_CCW), D3DCULL_CW culls OpenGL's front faces
 * and D3DCULL_CCW its back faces.
 *
 * Depends on: device.h, gl_api.h, shaders.h.
 */
#include <string.h>

#include "d3d9/device.h"

namespace kr::d3d9 {
namespace {

GLenum BlendFactor(DWORD blend, GLenum otherwise) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
        default: return otherwise;
    }
}

GLenum BlendEquation(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN: return GL_MIN;
        case D3DBLENDOP_MAX: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum CompareFunc(DWORD func) {
    switch (func) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLint Filter(DWORD filter) {
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC
               ? GL_LINEAR
               : GL_NEAREST;
}

GLint Address(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return kClampToBorder;
        default: return GL_REPEAT;
    }
}

void ColourToFloats(DWORD c, float out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

}  // namespace

// out = a x b for row-major 4x4 matrices, each element evaluated in double
// and rounded once.
void MultiplyMatrices(const float a[16], const float b[16], float out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = (float)((double)a[r * 4] * b[c] +
                                     (double)a[r * 4 + 1] * b[4 + c] +
                                     (double)a[r * 4 + 2] * b[8 + c] +
                                     (double)a[r * 4 + 3] * b[12 + c]);
}

uint32_t Device::DifferingGroups(const DrawState& a, const DrawState& b) {
    auto differ = [](const auto& x, const auto& y) {
        return memcmp(&x, &y, sizeof x) != 0;
    };
    uint32_t dirty = 0;
    // Whether a texture is bound picks the program as well.
    if (differ(a.program, b.program) || (!a.texture != !b.texture))
        dirty |= kDirtyProgram;
    if (differ(a.world, b.world) || differ(a.view, b.view) ||
        differ(a.projection, b.projection))
        dirty |= kDirtyMatrix;
    if (differ(a.factors, b.factors)) dirty |= kDirtyFactors;
    if (differ(a.blend, b.blend)) dirty |= kDirtyBlend;
    if (differ(a.depth, b.depth)) dirty |= kDirtyDepth | kDirtyProgram;
    if (differ(a.raster, b.raster)) dirty |= kDirtyRaster;
    if (a.colorWrite != b.colorWrite) dirty |= kDirtyColorMask;
    if (a.texture != b.texture) dirty |= kDirtyTexture;
    if (differ(a.sampler, b.sampler)) dirty |= kDirtySampler;
    return dirty;
}

bool Device::ApplyGLState(const DrawState& s, bool pretransformed) {
    const uint32_t dirty = dirty_ | DifferingGroups(s, applied_);
    if (dirty & kDirtyFramebuffer) ApplyFramebuffer();
    if (dirty & kDirtyProgram) ApplyProgram(s);
    if (!program_) {
        dirty_ = dirty;  // nothing was applied: all of it stays to do
        return false;
    }
    // New values get new serials, so that every program is given them.
    if (dirty & kDirtyMatrix) ++matrixSerial_;
    if (dirty & kDirtyFactors) ++factorSerial_;
    ApplyMatrix(s, pretransformed);
    if (program_->factorSerial != factorSerial_) ApplyFactors(s);
    if (dirty & kDirtyBlend) ApplyBlend(s);
    if (dirty & kDirtyDepth) ApplyDepth(s);
    if (dirty & kDirtyRaster) ApplyRaster(s);
    if (dirty & kDirtyColorMask) ApplyColorMask(s);
    // A bound texture may have new texels even when the binding stayed.
    if ((dirty & kDirtyTexture) || s.texture) ApplyTexture(s);
    if (dirty & kDirtySampler) ApplySampler(s);
    applied_ = s;
    dirty_ = 0;
    return true;
}

// The back buffer and the state no Direct3D setting changes.
void Device::ApplyFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, target());
    glViewport(0, 0, (GLsizei)width_, (GLsizei)height_);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    // The window's framebuffer counts rows from the bottom: an upper-left
    // origin puts Direct3D's top row at its top, with the programs and the
    // fill rule of the offscreen back buffer.
    if (glClipControl)
        glClipControl(bottomUp() ? GL_UPPER_LEFT : GL_LOWER_LEFT,
                      GL_NEGATIVE_ONE_TO_ONE);
    if (program_) glUseProgram(program_->name);
    dirty_ &= ~kDirtyFramebuffer;
}

void Device::SetGLColourMask(DWORD mask) {
    if (mask == glColourMask_) return;
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0,
                (mask & 8) != 0);
    glColourMask_ = mask;
}

void Device::SetGLDepthWrite(bool write) {
    if (write == glDepthWrite_) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    glDepthWrite_ = write;
}

void Device::ApplyProgram(const DrawState& s) {
    const DrawState::Program& p = s.program;
    ProgramKey key;
    key.textured = s.texture != nullptr;
    key.colorOp = (uint8_t)p.colorOp;
    key.colorArg1 = (uint8_t)p.colorArg1;
    key.colorArg2 = (uint8_t)p.colorArg2;
    key.alphaOp = (uint8_t)p.alphaOp;
    key.alphaArg1 = (uint8_t)p.alphaArg1;
    key.alphaArg2 = (uint8_t)p.alphaArg2;
    // A disabled stage 0 disables texturing altogether: diffuse colour and
    // alpha pass through.
    if (key.colorOp == D3DTOP_DISABLE) key.alphaOp = D3DTOP_DISABLE;
    // Arguments an operation does not read do not make a new program.
    auto trim = [](uint8_t op, uint8_t* a1, uint8_t* a2) {
        if (op == D3DTOP_DISABLE) *a1 = *a2 = 0;
        if (op == D3DTOP_SELECTARG1) *a2 = 0;
        if (op == D3DTOP_SELECTARG2) *a1 = 0;
    };
    trim(key.colorOp, &key.colorArg1, &key.colorArg2);
    trim(key.alphaOp, &key.alphaArg1, &key.alphaArg2);
    const DWORD func = p.alphaFunc;
    if (p.alphaTestEnable && func >= D3DCMP_NEVER && func < D3DCMP_ALWAYS)
        key.alphaFunc = (uint8_t)func;
    key.flat = p.shadeMode == D3DSHADE_FLAT;
    key.depth16 = RoundsDepth() && s.depth.enable != D3DZB_FALSE;
    Program* program = programs_.Get(key);
    if (program && program != program_) glUseProgram(program->name);
    program_ = program;
}

void Device::ApplyMatrix(const DrawState& s, bool pretransformed) {
    const uint64_t key = matrixSerial_ << 1 | (pretransformed ? 1 : 0);
    if (wvpKey_ != key) {
        if (pretransformed) {
            // Back-buffer pixels to Direct3D's clip space.
            const float screen[16] = {2.0f / width_, 0, 0, 0,
                                      0, -2.0f / height_, 0, 0,
                                      0, 0, 1, 0,
                                      -1, 1, 0, 1};
            for (int i = 0; i < 16; ++i) wvp_[i] = screen[i];
        } else {
            float worldView[16];
            MultiplyMatrices(&s.world.m[0][0], &s.view.m[0][0], worldView);
            MultiplyMatrices(worldView, &s.projection.m[0][0], wvp_);
        }
        wvpKey_ = key;
    }
    if (program_->matrixSerial != key) {
        // Row-major rows for row vectors are OpenGL's columns for column
        // vectors: the matrix goes up untransposed.
        glUniformMatrix4fv(program_->uWorldViewProj, 1, GL_FALSE, wvp_);
        glUniform2f(program_->uHalfPixel, 1.0f / width_, 1.0f / height_);
        program_->matrixSerial = key;
    }
}

void Device::ApplyFactors(const DrawState& s) {
    float f[4];
    ColourToFloats(s.factors.textureFactor, f);
    glUniform4f(program_->uTextureFactor, f[0], f[1], f[2], f[3]);
    ColourToFloats(s.factors.constant, f);
    glUniform4f(program_->uConstant, f[0], f[1], f[2], f[3]);
    // The alpha test compares alpha and reference in 0..255.
    glUniform1f(program_->uAlphaRef, (float)(s.factors.alphaRef & 0xFF));
    program_->factorSerial = factorSerial_;
}

void Device::ApplyBlend(const DrawState& s) {
    const DrawState::Blend& b = s.blend;
    if (!b.enable) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    const GLenum src = BlendFactor(b.src, GL_ONE);
    const GLenum dst = BlendFactor(b.dest, GL_ZERO);
    const GLenum op = BlendEquation(b.op);
    if (b.separate) {
        glBlendFuncSeparate(src, dst, BlendFactor(b.srcAlpha, GL_ONE),
                            BlendFactor(b.destAlpha, GL_ZERO));
        glBlendEquationSeparate(op, BlendEquation(b.opAlpha));
    } else {
        glBlendFuncSeparate(src, dst, src, dst);
        glBlendEquationSeparate(op, op);
    }
    float f[4];
    ColourToFloats(b.factor, f);
    glBlendColor(f[0], f[1], f[2], f[3]);
}

void Device::ApplyDepth(const DrawState& s) {
    // Without z-buffering Direct3D neither tests nor writes depth; OpenGL
    // writes depth only while testing it, which is the same thing.
    if (depth_ && s.depth.enable != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(s.depth.func));
        SetGLDepthWrite(s.depth.write != FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Device::ApplyRaster(const DrawState& s) {
    switch (s.raster.cull) {
        case D3DCULL_CW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case D3DCULL_CCW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default: glDisable(GL_CULL_FACE); break;
    }
    switch (s.raster.fill) {
        case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
}

void Device::ApplyColorMask(const DrawState& s) {
    SetGLColourMask(s.colorWrite & 0xF);
}

void Device::ApplyTexture(const DrawState& s) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture ? s.texture->Prepare() : 0);
}

void Device::ApplySampler(const DrawState& s) {
    const DrawState::Sampler& ss = s.sampler;
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, Filter(ss.minFilter));
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, Filter(ss.magFilter));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, Address(ss.addressU));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, Address(ss.addressV));
    float border[4];
    ColourToFloats(ss.border, border);
    SetBorderColour(sampler_, border);
}

}  // namespace kr::d3d9
