/*
 * d3d9/vertex_format.cpp - FVF decoding and conversion to the device's
 * vertex layout (see vertex_format.h).
 */
#include "d3d9/vertex_format.h"

#include <string.h>

namespace kr::d3d9 {
namespace {

// Bytes of texture coordinate set i: D3DFVF_TEXCOORDSIZEn codes 0..3 are
// 2, 3, 4 and 1 floats.
UINT TexCoordBytes(DWORD fvf, int set) {
    static const UINT kFloats[4] = {2, 3, 4, 1};
    return kFloats[(fvf >> (16 + 2 * set)) & 3] * 4;
}

}  // namespace

VertexLayout DecodeFVF(DWORD fvf) {
    VertexLayout layout;
    // Bits this device knows: position, normal, point size, the two colours,
    // the texture count and the per-set coordinate sizes.
    const DWORD known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE |
                        D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                        D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;
    if (fvf & ~known) return layout;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: offset = 12; break;
        case D3DFVF_XYZRHW:
            offset = 16;
            layout.pretransformed = true;
            break;
        default: return layout;  // none, or blend weights
    }
    if (fvf & D3DFVF_NORMAL) {
        if (layout.pretransformed) return layout;
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = static_cast<int>(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) offset += 4;
    const int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >>
                                      D3DFVF_TEXCOUNT_SHIFT);
    if (sets > 8) return layout;
    for (int i = 0; i < sets; ++i) {
        // Only a first set of at least two coordinates maps to u, v.
        if (i == 0 && TexCoordBytes(fvf, 0) >= 8)
            layout.texCoord = static_cast<int>(offset);
        offset += TexCoordBytes(fvf, i);
    }
    layout.size = offset;
    layout.valid = true;
    layout.native = fvf == kNativeFVF;
    return layout;
}

void ConvertVertices(const VertexLayout& layout, const uint8_t* src,
                     UINT stride, UINT count, Vertex* out) {
    if (layout.native && stride == sizeof(Vertex)) {
        memcpy(out, src, static_cast<size_t>(count) * sizeof(Vertex));
        return;
    }
    for (UINT i = 0; i < count; ++i, src += stride, ++out) {
        memcpy(&out->x, src, 12);
        if (layout.diffuse >= 0)
            memcpy(&out->colour, src + layout.diffuse, 4);
        else
            out->colour = 0xFFFFFFFFu;
        if (layout.texCoord >= 0) {
            memcpy(&out->u, src + layout.texCoord, 8);
        } else {
            out->u = 0.0f;
            out->v = 0.0f;
        }
    }
}

UINT VerticesOf(D3DPRIMITIVETYPE type, UINT count) {
    switch (type) {
        case D3DPT_POINTLIST: return count;
        case D3DPT_LINELIST: return 2 * count;
        case D3DPT_LINESTRIP: return count + 1;
        case D3DPT_TRIANGLELIST: return 3 * count;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return count + 2;
    }
    return 0;
}

}  // namespace kr::d3d9
