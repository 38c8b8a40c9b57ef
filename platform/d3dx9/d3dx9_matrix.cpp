/*
 * d3dx9/d3dx9_matrix.cpp - the right-handed matrix builders: perspective
 * field of view, look-at and translation, for row vectors (p x M).
 *
 * Computed in single precision, term by term, as the D3DX builders are, so
 * that the projection of a 90 degree field of view has exactly 1 on its
 * diagonal. Depends on nothing but <math.h>; builds matrices only.
 */
#include <math.h>

#include "platform/d3dx9.h"

namespace {

D3DXVECTOR3 Subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z,
            a.x * b.y - a.y * b.x};
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector stays zero rather than turning into NaNs: an eye on its
// target, or an up vector along the line of sight, gives a degenerate but
// finite matrix.
D3DXVECTOR3 Normalize(const D3DXVECTOR3& v) {
    float length = sqrtf(Dot(v, v));
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

void SetRows(D3DXMATRIX* out, const float (&m)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[r][c] = m[r][c];
}

}  // namespace

extern "C" D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* pOut, float fovy,
                                                  float Aspect, float zn,
                                                  float zf) {
    if (!pOut) return pOut;
    float yScale = 1.0f / tanf(fovy / 2.0f);
    float xScale = yScale / Aspect;
    float depth = zn - zf;
    const float m[4][4] = {
        {xScale, 0.0f, 0.0f, 0.0f},
        {0.0f, yScale, 0.0f, 0.0f},
        {0.0f, 0.0f, zf / depth, -1.0f},
        {0.0f, 0.0f, zn * zf / depth, 0.0f},
    };
    SetRows(pOut, m);
    return pOut;
}

extern "C" D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut,
                                          const D3DXVECTOR3* pEye,
                                          const D3DXVECTOR3* pAt,
                                          const D3DXVECTOR3* pUp) {
    if (!pOut || !pEye || !pAt || !pUp) return pOut;
    // The camera looks down its own -z: z points from the target back to
    // the eye.
    D3DXVECTOR3 zAxis = Normalize(Subtract(*pEye, *pAt));
    D3DXVECTOR3 xAxis = Normalize(Cross(*pUp, zAxis));
    D3DXVECTOR3 yAxis = Cross(zAxis, xAxis);
    const float m[4][4] = {
        {xAxis.x, yAxis.x, zAxis.x, 0.0f},
        {xAxis.y, yAxis.y, zAxis.y, 0.0f},
        {xAxis.z, yAxis.z, zAxis.z, 0.0f},
        {-Dot(xAxis, *pEye), -Dot(yAxis, *pEye), -Dot(zAxis, *pEye), 1.0f},
    };
    SetRows(pOut, m);
    return pOut;
}

extern "C" D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y,
                                             float z) {
    if (!pOut) return pOut;
    const float m[4][4] = {
        {1.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 1.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},
        {x, y, z, 1.0f},
    };
    SetRows(pOut, m);
    return pOut;
}
