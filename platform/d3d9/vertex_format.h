/*
 * d3d9/vertex_format.h - flexible vertex formats (FVF codes) and the one
 * vertex layout the device draws with.
 *
 * Every vertex that reaches OpenGL is a Vertex: x, y, z, colour 0xAARRGGBB,
 * u, v - the layout of D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 (0x142).
 * Other formats are converted on the way in: a missing colour reads as
 * opaque white, missing texture coordinates as 0, and parts the device does
 * not draw with (normals, point sizes, specular, further texture sets) are
 * skipped. D3DFVF_XYZRHW positions are back-buffer pixels; their rhw is
 * dropped.
 *
 * Depends on: platform/d3d9.h. Does not: touch OpenGL.
 */
#ifndef KR_PLATFORM_D3D9_VERTEX_FORMAT_H
#define KR_PLATFORM_D3D9_VERTEX_FORMAT_H

#include <stdint.h>

#include "platform/d3d9.h"

namespace kr::d3d9 {

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "Vertex must match FVF 0x142");

constexpr DWORD kNativeFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Where the parts the device uses sit in a vertex of some FVF.
struct VertexLayout {
    bool valid = false;
    bool pretransformed = false;  // D3DFVF_XYZRHW
    bool native = false;          // exactly the Vertex layout
    UINT size = 0;                // bytes per vertex
    int diffuse = -1;             // byte offsets, -1 when absent
    int texCoord = -1;
};

// The layout of an FVF code; invalid for codes the device cannot draw
// (no position, blend weights, unknown bits).
VertexLayout DecodeFVF(DWORD fvf);

// Converts count vertices of layout, stride bytes apart, into Vertex records.
void ConvertVertices(const VertexLayout& layout, const uint8_t* src,
                     UINT stride, UINT count, Vertex* out);

// Vertices used by count primitives of type; 0 for an unknown type.
UINT VerticesOf(D3DPRIMITIVETYPE type, UINT count);

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_VERTEX_FORMAT_H
