/*
 * d3d9/device_gl_state.cpp - Direct3D 9 states to OpenGL, applied by dirty
 * group just before a draw reaches OpenGL.
 *
 * Culling: the back buffer keeps Direct3D's top row in framebuffer row 0,
 * so OpenGL's window coordinates are Direct3D's screen coordinates (y
 * down) and a triangle that looks clockwise on screen has, to OpenGL, a
 * counter-clockwise winding. With glFrontFace(GL_CCW), D3DCULL_CW culls
 * OpenGL's front faces and D3DCULL_CCW its back faces.
 *
 * Depends on: device.h, gl_api.h, shaders.h.
 */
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
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

void ColourToFloats(DWORD c, float out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// out = a x b for row-major 4x4 matrices, each element evaluated in double
// and rounded once.
void Multiply(const float a[16], const float b[16], float out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = (float)((double)a[r * 4] * b[c] +
                                     (double)a[r * 4 + 1] * b[4 + c] +
                                     (double)a[r * 4 + 2] * b[8 + c] +
                                     (double)a[r * 4 + 3] * b[12 + c]);
}

}  // namespace

bool Device::ApplyGLState(bool pretransformed) {
    if (dirty_ & kDirtyFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, (GLsizei)width_, (GLsizei)height_);
        glDisable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, sampler_);
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glFrontFace(GL_CCW);
        if (program_) glUseProgram(program_->name);
    }
    if (dirty_ & kDirtyProgram) ApplyProgram();
    if (!program_) return false;
    ApplyMatrix(pretransformed);
    if (program_->factorSerial != factorSerial_) ApplyFactors();
    if (dirty_ & kDirtyBlend) ApplyBlend();
    if (dirty_ & kDirtyDepth) ApplyDepth();
    if (dirty_ & kDirtyRaster) ApplyRaster();
    if (dirty_ & kDirtyColorMask) ApplyColorMask();
    // A bound texture may have new texels even when the binding stayed.
    if ((dirty_ & kDirtyTexture) || textures_[0]) ApplyTexture();
    if (dirty_ & kDirtySampler) ApplySampler();
    dirty_ = 0;
    return true;
}

void Device::ApplyProgram() {
    const DWORD* st = stageStates_[0];
    ProgramKey key;
    key.textured = textures_[0] != nullptr;
    key.colorOp = (uint8_t)st[D3DTSS_COLOROP];
    key.colorArg1 = (uint8_t)st[D3DTSS_COLORARG1];
    key.colorArg2 = (uint8_t)st[D3DTSS_COLORARG2];
    key.alphaOp = (uint8_t)st[D3DTSS_ALPHAOP];
    key.alphaArg1 = (uint8_t)st[D3DTSS_ALPHAARG1];
    key.alphaArg2 = (uint8_t)st[D3DTSS_ALPHAARG2];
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
    const DWORD func = renderStates_[D3DRS_ALPHAFUNC];
    if (renderStates_[D3DRS_ALPHATESTENABLE] && func >= D3DCMP_NEVER &&
        func < D3DCMP_ALWAYS)
        key.alphaFunc = (uint8_t)func;
    key.flat = renderStates_[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    Program* program = programs_.Get(key);
    if (program && program != program_) glUseProgram(program->name);
    program_ = program;
}

void Device::ApplyMatrix(bool pretransformed) {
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
            Multiply(&world_.m[0][0], &view_.m[0][0], worldView);
            Multiply(worldView, &projection_.m[0][0], wvp_);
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

void Device::ApplyFactors() {
    float f[4];
    ColourToFloats(renderStates_[D3DRS_TEXTUREFACTOR], f);
    glUniform4f(program_->uTextureFactor, f[0], f[1], f[2], f[3]);
    ColourToFloats(stageStates_[0][D3DTSS_CONSTANT], f);
    glUniform4f(program_->uConstant, f[0], f[1], f[2], f[3]);
    // The alpha test compares alpha and reference in 0..255.
    glUniform1f(program_->uAlphaRef,
                (float)(renderStates_[D3DRS_ALPHAREF] & 0xFF));
    program_->factorSerial = factorSerial_;
}

void Device::ApplyBlend() {
    const DWORD* rs = renderStates_;
    if (!rs[D3DRS_ALPHABLENDENABLE]) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    const GLenum src = BlendFactor(rs[D3DRS_SRCBLEND], GL_ONE);
    const GLenum dst = BlendFactor(rs[D3DRS_DESTBLEND], GL_ZERO);
    const GLenum op = BlendEquation(rs[D3DRS_BLENDOP]);
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
        glBlendFuncSeparate(src, dst, BlendFactor(rs[D3DRS_SRCBLENDALPHA], GL_ONE),
                            BlendFactor(rs[D3DRS_DESTBLENDALPHA], GL_ZERO));
        glBlendEquationSeparate(op, BlendEquation(rs[D3DRS_BLENDOPALPHA]));
    } else {
        glBlendFuncSeparate(src, dst, src, dst);
        glBlendEquationSeparate(op, op);
    }
    float f[4];
    ColourToFloats(rs[D3DRS_BLENDFACTOR], f);
    glBlendColor(f[0], f[1], f[2], f[3]);
}

void Device::ApplyDepth() {
    // Without z-buffering Direct3D neither tests nor writes depth; OpenGL
    // writes depth only while testing it, which is the same thing.
    if (depth_ && renderStates_[D3DRS_ZENABLE] != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(renderStates_[D3DRS_ZFUNC]));
        glDepthMask(renderStates_[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Device::ApplyRaster() {
    switch (renderStates_[D3DRS_CULLMODE]) {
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
    switch (renderStates_[D3DRS_FILLMODE]) {
        case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
}

void Device::ApplyColorMask() {
    const DWORD mask = renderStates_[D3DRS_COLORWRITEENABLE];
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0,
                (mask & 8) != 0);
}

void Device::ApplyTexture() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_[0] ? textures_[0]->Prepare() : 0);
}

void Device::ApplySampler() {
    const DWORD* ss = samplerStates_[0];
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, Filter(ss[D3DSAMP_MINFILTER]));
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, Filter(ss[D3DSAMP_MAGFILTER]));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, Address(ss[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, Address(ss[D3DSAMP_ADDRESSV]));
    float border[4];
    ColourToFloats(ss[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler_, GL_TEXTURE_BORDER_COLOR, border);
}

}  // namespace kr::d3d9
