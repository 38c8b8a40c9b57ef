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
#include <string.h>

#include "platform/d3d9.h"

namespace kr::d3d9 {

// The bits of a float.
inline uint32_t BitsOf(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}

constexpr uint32_t kSignBit = 0x80000000u;  // also -0's bits
constexpr uint32_t kOneBits = 0x3F800000u;  // 1.0f

// What a world transform does to a point; the first two are translations.
enum class WorldKind : uint8_t { kIdentity, kTranslation, kAffine, kProjective };

// Whether the bits of a matrix, row by row, have the identity's first three
// rows and its _44.
inline bool TranslatesOnly(const uint32_t w[16]) {
    return ((w[0] ^ kOneBits) | w[1] | w[2] | w[3] | w[4] | (w[5] ^ kOneBits) |
            w[6] | w[7] | w[8] | w[9] | (w[10] ^ kOneBits) | w[11] |
            (w[15] ^ kOneBits)) == 0;
}

// The kind of a matrix with the identity's first three rows and _44, by
// the bits of its translation row.
inline WorldKind KindOfTranslation(uint32_t x, uint32_t y, uint32_t z) {
    if ((x | y | z) == 0) return WorldKind::kIdentity;
    if (x == kSignBit || y == kSignBit || z == kSignBit)
        return WorldKind::kAffine;
    return WorldKind::kTranslation;
}

// The kind of the matrix with these bits (w), told by the bits so that a
// translation's short form is exact; translatesOnly is TranslatesOnly(w).
inline WorldKind KindOfWorld(const uint32_t w[16], bool translatesOnly) {
    if (translatesOnly) return KindOfTranslation(w[12], w[13], w[14]);
    // Compared as floats: _14, _24, _34 may be -0.
    const uint32_t kMagnitude = 0x7FFFFFFFu;
    const bool affine = (w[3] & kMagnitude) == 0 && (w[7] & kMagnitude) == 0 &&
                        (w[11] & kMagnitude) == 0 && w[15] == kOneBits;
    return affine ? WorldKind::kAffine : WorldKind::kProjective;
}

// (x, y, z) x m for a row vector, each element in double, rounded once.
inline void MovePoint(const D3DMATRIX& m, float* x, float* y, float* z) {
    const double dx = *x, dy = *y, dz = *z;
    *x = (float)(dx * m._11 + dy * m._21 + dz * m._31 + m._41);
    *y = (float)(dx * m._12 + dy * m._22 + dz * m._32 + m._42);
    *z = (float)(dx * m._13 + dy * m._23 + dz * m._33 + m._43);
}

// 0 exactly when x, y and z are all finite (x - x is 0 only then), NaN
// otherwise; a sum of such values tells the same of all their points.
inline float FiniteSum(float x, float y, float z) {
    return (x - x) + (y - y) + (z - z);
}

// For sums of coordinates, axis by axis: true only when every coordinate
// summed is finite (an infinity or NaN stays in its sum). A sum that
// overflows gives false for finite coordinates too, which only sends
// their draw the long way.
inline bool AllFinite(float sumX, float sumY, float sumZ) {
    return FiniteSum(sumX, sumY, sumZ) == 0.0f;
}

// The short form of MovePoint for a world of kind kTranslation, for a
// finite point; t is the world's translation row.
inline void TranslateFinitePoint(const float t[3], float* x, float* y, float* z) {
    *x = (float)((double)*x + t[0]);
    *y = (float)((double)*y + t[1]);
    *z = (float)((double)*z + t[2]);
}

// MovePoint for a world m of kind kTranslation: the same floats. t is its
// translation row, as the caller keeps it.
inline void TranslatePoint(const D3DMATRIX& m, const float t[3], float* x,
                           float* y, float* z) {
    if (FiniteSum(*x, *y, *z) == 0.0f)
        TranslateFinitePoint(t, x, y, z);
    else
        MovePoint(m, x, y, z);
}

inline void TranslatePoint(const D3DMATRIX& m, float* x, float* y, float* z) {
    const float t[3] = {m._41, m._42, m._43};
    TranslatePoint(m, t, x, y, z);
}

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_WORLD_MOVE_H
