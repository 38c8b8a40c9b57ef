/*
 * d3d9/shaders.h - the fixed-function pipeline the device emulates, as
 * OpenGL 3.3 programs generated per combination of states.
 *
 * Vertex side: p x World x View x Projection (row vectors) in one matrix,
 * then Direct3D's clip volume 0 <= z <= w moved to OpenGL's -w <= z <= w,
 * y turned over (the back buffer keeps its top row in framebuffer row 0)
 * and the half-pixel shift that puts pixel centres at integer coordinates.
 *
 * Pixel side: texture stage 0 (colour and alpha operations with their two
 * arguments and the COMPLEMENT / ALPHAREPLICATE modifiers), then the alpha
 * test. With no texture bound, D3DTA_TEXTURE reads as the diffuse colour.
 * Stages 1 and up are not emulated.
 *
 * Each distinct ProgramKey compiles once per device and is kept until the
 * device goes; a game that uses a handful of state combinations compiles a
 * handful of programs.
 *
 * Depends on: gl_api.h. Does not: decide when to draw or which state is
 * current (the device does).
 */
#ifndef KR_PLATFORM_D3D9_SHADERS_H
#define KR_PLATFORM_D3D9_SHADERS_H

#include <stdint.h>

#include <memory>
#include <vector>

#include "d3d9/gl_api.h"

namespace kr::d3d9 {

// Vertex attribute slots shared by every program and vertex array.
enum AttribSlot : GLuint { kAttribPosition = 0, kAttribDiffuse = 1, kAttribTexCoord = 2 };

struct ProgramKey {
    uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint8_t alphaFunc = 0;  // D3DCMPFUNC of the alpha test; 0 = no test
    bool textured = false;
    bool flat = false;      // D3DSHADE_FLAT: the first vertex's colour
    // Depth rounded to 16 bits before it is tested or written: a deeper
    // depth buffer then compares as the back buffer's 16-bit one would.
    bool depth16 = false;
    bool operator==(const ProgramKey& o) const {
        return colorOp == o.colorOp && colorArg1 == o.colorArg1 &&
               colorArg2 == o.colorArg2 && alphaOp == o.alphaOp &&
               alphaArg1 == o.alphaArg1 && alphaArg2 == o.alphaArg2 &&
               alphaFunc == o.alphaFunc && textured == o.textured &&
               flat == o.flat && depth16 == o.depth16;
    }
};

struct Program {
    ProgramKey key;
    GLuint name = 0;
    GLint uWorldViewProj = -1, uHalfPixel = -1, uTextureFactor = -1,
          uConstant = -1, uAlphaRef = -1, uTexture = -1;
    // Serials of the uniform values this program last received, so that
    // switching programs uploads only what changed meanwhile.
    uint64_t matrixSerial = 0, factorSerial = 0;
};

class ProgramCache {
public:
    // The program for key, compiled on first use; null if it fails to build
    // (the context must be current).
    Program* Get(const ProgramKey& key);
    // A program that writes only depth, rounded to 16 bits as depth16
    // programs round it, from the uniform uDepth over a full-screen
    // triangle (attribute-free: gl_VertexID). Compiled on first use.
    GLuint DepthFill(GLint* uDepth);
    // Deletes every program (the context must be current).
    void Destroy();
    size_t size() const { return programs_.size(); }

private:
    std::vector<std::unique_ptr<Program>> programs_;
    GLuint depthFill_ = 0;
    GLint depthFillDepth_ = -1;
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_SHADERS_H
