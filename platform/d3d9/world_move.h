/*
 * d3d9/world_move.h - vertices moved by an affine world transform on the
 * CPU, as batched draws are (see device_draw.cpp), and the kinds of world
 * that tell how.
 *
 * The full product takes each element in double and rounds it once, as
 * the device's matrix products are. A world whose first three rows are the
 * identity's (a translation) has a short form with exactly the same
 * floats: a coordinate c comes out of the product as ((c + p x 0) + q x 0)
 * + t, p and q the other two; for finite p and q the middle terms are
 * zeros, which leave c as it is, and when c is a zero itself they could
 * only turn the sign of a zero t. So a translation is one only while no t
 * is -0, and a point with an infinite or NaN coordinate takes the full
 * product.
 *
 * Depends on: platform/d3d9.h. Does not: touch OpenGL or the device.
 */
#ifndef KR_PLATFORM_D3D9_WORLD_MOVE_H
#define KR_PLATFORM_D3D9_WORLD_MOVE_H

#include <stdint.h>

#include "platform/d3d9.h"

namespace kr::d3d9 {

// What a world transform does to a point.
enum class WorldKind : uint8_t { kIdentity, kTranslation, kAffine, kProjective };

// Whether the bits of a matrix, row by row, have the identity's first three
// rows and its _44.
inline bool TranslatesOnly(const uint32_t bits[16]) {
    const uint32_t kOne = 0x3F800000u;
    uint32_t differ = bits[15] ^ kOne;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) differ |= bits[4 * r + c] ^ (r == c ? kOne : 0u);
    return differ == 0;
}

// The kind of the matrix with these bits (w), told by the bits so that a
// translation's short form is exact; translatesOnly is TranslatesOnly(w).
inline WorldKind KindOfWorld(const uint32_t w[16], bool translatesOnly) {
    const uint32_t kOne = 0x3F800000u, kNegativeZero = 0x80000000u;
    if (translatesOnly) {
        if ((w[12] | w[13] | w[14]) == 0) return WorldKind::kIdentity;
        if (w[12] == kNegativeZero || w[13] == kNegativeZero || w[14] == kNegativeZero)
            return WorldKind::kAffine;
        return WorldKind::kTranslation;
    }
    // Compared as floats: _14, _24, _34 may be -0.
    const uint32_t kMagnitude = 0x7FFFFFFFu;
    const bool affine = (w[3] & kMagnitude) == 0 && (w[7] & kMagnitude) == 0 &&
                        (w[11] & kMagnitude) == 0 && w[15] == kOne;
    return affine ? WorldKind::kAffine : WorldKind::kProjective;
}

// (x, y, z) x m for a row vector, each element in double, rounded once.
inline void MovePoint(const D3DMATRIX& m, float* x, float* y, float* z) {
    const double dx = *x, dy = *y, dz = *z;
    *x = (float)(dx * m._11 + dy * m._21 + dz * m._31 + m._41);
    *y = (float)(dx * m._12 + dy * m._22 + dz * m._32 + m._42);
    *z = (float)(dx * m._13 + dy * m._23 + dz * m._33 + m._43);
}

// MovePoint for a world of kind kTranslation: the same floats.
inline void TranslatePoint(const D3DMATRIX& m, float* x, float* y, float* z) {
    const double dx = *x, dy = *y, dz = *z;
    // Finite: x - x is 0 only then.
    if (!((dx - dx) + (dy - dy) + (dz - dz) == 0.0)) {
        MovePoint(m, x, y, z);
        return;
    }
    *x = (float)(dx + m._41);
    *y = (float)(dy + m._42);
    *z = (float)(dz + m._43);
}

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_WORLD_MOVE_H
