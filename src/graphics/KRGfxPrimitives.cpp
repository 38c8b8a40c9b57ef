/*
 * KRGfxPrimitives.cpp - immediate primitives (point, line, triangle, quad,
 * box, sphere, axis marker) and colour interpolation.
 *
 * Depends on the device and the staging array of the triangle lists
 * (KRGraphicsState.h). Each primitive writes position and colour of the first
 * staging vertices (never u, v, nor the staging count or flag) and draws them
 * straight from there; nothing is kept after the call. They draw with the
 * vertex format on the device: the library's, which start-up and a reset
 * set (so they show also before any triangle list was drawn) and
 * KRGfxTriDraw sets again.
 */
#include <math.h>
#include <string.h>

#include "KRGraphics.h"
#include "common/KRDiag.h"
#include "graphics/KRGraphicsState.h"

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float TWO_PI_F = 6.2831855f;
constexpr uint32_t SPHERE_SLICES_MIN = 4;
constexpr uint32_t SPHERE_SLICES_MAX = 32;

// Position and colour only: the vertex's u and v stay as staged. The 16
// bytes go in one store, so that the device's one load of them (it reads
// them as they were written) need not wait for several.
inline void Put(uint32_t i, float x, float y, float z, uint32_t colour) {
    typedef float Lanes __attribute__((vector_size(16)));
    float c;
    memcpy(&c, &colour, sizeof c);
    const Lanes head = {x, y, z, c};
    memcpy(&sTriVtx[i], &head, sizeof head);
}

inline void Draw(D3DPRIMITIVETYPE type, UINT count, uint32_t first = 0) {
    gKRD3DDevice->DrawPrimitiveUP(type, count, &sTriVtx[first],
                                  sizeof(KRGfxVertex));
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

extern "C" {

KR_API void KRGfxPoint(float x, float y, float z, uint32_t colour) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxPoint");
    Put(0, x, y, z, colour);
    Draw(D3DPT_POINTLIST, 1);
}

KR_API void KRGfxLine(float x0, float y0, float z0, uint32_t c0,
                      float x1, float y1, float z1, uint32_t c1) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxLine");
    Put(0, x0, y0, z0, c0);
    Put(1, x1, y1, z1, c1);
    Draw(D3DPT_LINELIST, 1);
}

KR_API void KRGfxTri(float x0, float y0, float z0, uint32_t c0,
                     float x1, float y1, float z1, uint32_t c1,
                     float x2, float y2, float z2, uint32_t c2) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxTri");
    Put(0, x0, y0, z0, c0);
    Put(1, x1, y1, z1, c1);
    Put(2, x2, y2, z2, c2);
    Draw(D3DPT_TRIANGLELIST, 1);
}

KR_API void KRGfxQuad(float x0, float y0, float z0, uint32_t c0,
                      float x1, float y1, float z1, uint32_t c1,
                      float x2, float y2, float z2, uint32_t c2,
                      float x3, float y3, float z3, uint32_t c3) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxQuad");
    // A strip takes the corners zig-zag: 0, 1, 3, 2 gives the triangles
    // (0, 1, 3) and (1, 3, 2), which cover the quad 0-1-2-3.
    Put(0, x0, y0, z0, c0);
    Put(1, x1, y1, z1, c1);
    Put(2, x3, y3, z3, c3);
    Put(3, x2, y2, z2, c2);
    Draw(D3DPT_TRIANGLESTRIP, 2);
}

KR_API void KRGfxBox(float x, float y, float z, float sizeX, float sizeY,
                     float sizeZ, uint32_t colour0, uint32_t colour1) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxBox");
    const float hx = (float)((double)sizeX * 0.5);
    const float hy = (float)((double)sizeY * 0.5);
    const float hz = (float)((double)sizeZ * 0.5);
    const float x0 = (float)((double)x - hx), x1 = (float)((double)x + hx);
    const float y0 = (float)((double)y - hy), y1 = (float)((double)y + hy);
    const float z0 = (float)((double)z - hz), z1 = (float)((double)z + hz);
    const uint32_t top = colour0, bottom = colour1;

    // Two fans of three faces each, around opposite corners; each fan's
    // last vertex repeats its first rim vertex to close it.
    Put(0, x0, y0, z0, bottom);
    Put(1, x0, y0, z1, bottom);
    Put(2, x0, y1, z1, top);
    Put(3, x0, y1, z0, top);
    Put(4, x1, y1, z0, top);
    Put(5, x1, y0, z0, bottom);
    Put(6, x1, y0, z1, bottom);
    Put(7, x0, y0, z1, bottom);
    Draw(D3DPT_TRIANGLEFAN, 6);

    Put(0, x1, y1, z1, top);
    Put(1, x0, y0, z1, bottom);
    Put(2, x1, y0, z1, bottom);
    Put(3, x1, y0, z0, bottom);
    Put(4, x1, y1, z0, top);
    Put(5, x0, y1, z0, top);
    Put(6, x0, y1, z1, top);
    Put(7, x0, y0, z1, bottom);
    Draw(D3DPT_TRIANGLEFAN, 6);
}

KR_API void KRGfxSphere(float x, float y, float z, float radius,
                        uint32_t colour0, uint32_t colour1, uint32_t slices) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxSphere");
    // Unsigned on purpose: a negative count passed in becomes the maximum.
    if (slices < SPHERE_SLICES_MIN) {
        slices = SPHERE_SLICES_MIN;
    } else if (slices > SPHERE_SLICES_MAX) {
        slices = SPHERE_SLICES_MAX;
    }
    const int32_t q = (int32_t)(slices / 4);
    const float dLat = (float)((double)PI_F / (double)(2 * q));
    const float dLon = (float)((double)TWO_PI_F / (double)slices);

    uint32_t triCtr = 0;
    for (int32_t i = -q; i < q; ++i) {
        const uint32_t bandStart = triCtr;
        for (uint32_t j = 0; j <= slices; ++j) {
            const float lon = (float)((double)j * dLon);
            const double sinLon = sin((double)lon);
            const double cosLon = cos((double)lon);
            // Upper edge of the band first, then the lower one.
            for (int32_t k = i + 1; k >= i; --k) {
                KR_ASSERT_MESG_TEXT(triCtr < KR_GFX_TRI_NUM_MAX * 3,
                                    "triCtr < KR_GFX_TRI_NUM_MAX * 3",
                                    "Mesg: vertex buffer overflow!!");
                const float lat = (float)((double)k * dLat);
                const double cosLat = cos((double)lat);
                const double sinLat = sin((double)lat);
                const float t = (float)fabs((double)k / (double)q);
                Put(triCtr,
                    (float)((double)x + (double)radius * cosLat * sinLon),
                    (float)((double)y + (double)radius * sinLat),
                    (float)((double)z + (double)radius * cosLat * cosLon),
                    KRGfxColInterp(colour0, colour1, t));
                ++triCtr;
            }
        }
        Draw(D3DPT_TRIANGLESTRIP, 2 * slices, bandStart);
    }
}

KR_API void KRGfxAxis(float size) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxAxis");
    KRGfxSphere(0.0f, 0.0f, 0.0f, size * 0.1f, 0xFF808080, 0xFFFFFFFF, 8);
    const float length = size * 0.8f;
    struct Arm {
        float x, y, z;
        uint32_t colour;
    } const arms[3] = {
        {length, 0.0f, 0.0f, 0xFFFF0000},
        {0.0f, length, 0.0f, 0xFF00FF00},
        {0.0f, 0.0f, length, 0xFF0000FF},
    };
    for (const Arm& arm : arms) {
        Put(0, 0.0f, 0.0f, 0.0f, arm.colour);
        Put(1, arm.x, arm.y, arm.z, arm.colour);
        Draw(D3DPT_LINELIST, 1);
    }
}

KR_API uint32_t KRGfxColInterp(uint32_t colour0, uint32_t colour1, float t) {
    // NaN fails every comparison and would reach the integer conversion,
    // which it has no value in; it counts as 0, like any t below 0.
    if (!(t >= 0.0f)) {
        t = 0.0f;
    } else if (t > 1.0f) {
        t = 1.0f;
    }
    uint32_t result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int32_t a0 = (int32_t)Channel(colour0, shift);
        const int32_t a1 = (int32_t)Channel(colour1, shift);
        int32_t value = (int32_t)((double)a0 + (double)(a1 - a0) * t);
        if (value < 0) value = 0;
        if (value > 255) value = 255;
        result |= (uint32_t)value << shift;
    }
    return result;
}

}  // extern "C"
