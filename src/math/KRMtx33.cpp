/*
 * KRMtx33.cpp - 3x3 matrix operations for 2D affine transforms.
 *
 * Depends on KRMathRound.h for the rounding rule (each element and named
 * intermediate formed in double, rounded once to float) and KRElementary.h
 * for sine and cosine. Keeps no state,
 * checks no argument (indices and addresses are the caller's), allocates
 * nothing. The layout and conventions are written down in KRMtx33.h.
 *
 * The product and the array transforms live in KRMtx33Wide.cpp.
 *
 * A result may be the same object as an input; each function notes how it
 * keeps that safe. Single correctly rounded operations are written in float:
 * they give the bits of the double evaluation rounded once.
 */
#include "KRMtx33.h"

#include "math/KRElementary.h"
#include "math/KRMathRound.h"

using kr::math::Dot;
using kr::math::EPSILON;
using kr::math::Reciprocal;
using kr::math::Sqrt;

namespace {

// a * d - b * c, rounded once: a 2x2 minor.
inline float Minor(float a, float d, float b, float c) {
    return (float)((double)a * d - (double)b * c);
}

// The degrees-to-radians factor, the float nearest pi / 180.
constexpr float DEG_TO_RAD = 0.017453292f;

// Below this squared determinant a matrix counts as singular: 0.00001
// squared in float, one unit in the last place below the float 1e-10.
constexpr float DET_SQ_MIN = EPSILON * EPSILON;

}  // namespace

extern "C" {

KR_API void KRMtx33Identity(KRMtx33 *pResult) {
    static const KRMtx33 IDENTITY = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    *pResult = IDENTITY;
}

KR_API void KRMtx33Transpose(KRMtx33 *pResult, const KRMtx33 *pMtx) {
    if (pResult == pMtx) {
        float(*m)[3] = pResult->m;
        float t;
        t = m[0][1]; m[0][1] = m[1][0]; m[1][0] = t;
        t = m[0][2]; m[0][2] = m[2][0]; m[2][0] = t;
        t = m[1][2]; m[1][2] = m[2][1]; m[2][1] = t;
        return;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) pResult->m[r][c] = pMtx->m[c][r];
}

KR_API float KRMtx33Inverse(KRMtx33 *pResult, const KRMtx33 *pMtx) {
    const float(*m)[3] = pMtx->m;
    const float c00 = Minor(m[1][1], m[2][2], m[1][2], m[2][1]);
    const float c01 = Minor(m[1][2], m[2][0], m[1][0], m[2][2]);
    const float c02 = Minor(m[1][0], m[2][1], m[1][1], m[2][0]);
    const float det = (float)((double)m[0][0] * c00 + (double)m[0][1] * c01 +
                              (double)m[0][2] * c02);
    // The square is exact in double. A NaN determinant compares false and
    // goes on to give a NaN inverse.
    if ((double)det * det < (double)DET_SQ_MIN) return 0.0f;

    // All cofactors are read from pMtx before pResult, which may be the same
    // matrix, is written.
    const float c10 = Minor(m[0][2], m[2][1], m[0][1], m[2][2]);
    const float c11 = Minor(m[0][0], m[2][2], m[0][2], m[2][0]);
    const float c12 = Minor(m[0][1], m[2][0], m[0][0], m[2][1]);
    const float c20 = Minor(m[0][1], m[1][2], m[0][2], m[1][1]);
    const float c21 = Minor(m[0][2], m[1][0], m[0][0], m[1][2]);
    const float c22 = Minor(m[0][0], m[1][1], m[0][1], m[1][0]);

    // The adjugate divided (not multiplied by a reciprocal) by det.
    float(*r)[3] = pResult->m;
    r[0][0] = c00 / det; r[0][1] = c10 / det; r[0][2] = c20 / det;
    r[1][0] = c01 / det; r[1][1] = c11 / det; r[1][2] = c21 / det;
    r[2][0] = c02 / det; r[2][1] = c12 / det; r[2][2] = c22 / det;
    return det;
}

KR_API void KRMtx33InvTranspose(KRMtx33 *pResult, const KRMtx33 *pMtx) {
    // A singular pMtx leaves pResult as it was; it is transposed anyway.
    (void)KRMtx33Inverse(pResult, pMtx);
    KRMtx33Transpose(pResult, pResult);
}

KR_API int KRMtx33Orthogonalize(KRMtx33 *pResult, const KRMtx33 *pMtx) {
    const float(*m)[3] = pMtx->m;
    const float c0x = m[0][0], c0y = m[1][0];
    const float c1x = m[0][1], c1y = m[1][1];
    const float tx = m[0][2], ty = m[1][2];

    const float len0 = Sqrt(Dot(c0x, c0y, c0x, c0y));
    const float len1 = Sqrt(Dot(c1x, c1y, c1x, c1y));
    if (len0 < EPSILON || len1 < EPSILON) return 0;
    const float inv0 = Reciprocal(len0);
    const float u0x = c0x * inv0, u0y = c0y * inv0;

    // Column 1 less its part along column 0.
    const float along = Dot(u0x, u0y, c1x, c1y);
    const float wx = (float)((double)c1x - (double)along * u0x);
    const float wy = (float)((double)c1y - (double)along * u0y);
    const float lenW = Sqrt(Dot(wx, wy, wx, wy));
    // Relative to column 1's length, so that parallel columns are refused
    // whatever their scale (rounding leaves a remainder that grows with it).
    if ((double)lenW < (double)EPSILON * len1) return 0;
    const float invW = Reciprocal(lenW);

    float(*r)[3] = pResult->m;
    r[0][0] = u0x; r[0][1] = wx * invW; r[0][2] = tx;
    r[1][0] = u0y; r[1][1] = wy * invW; r[1][2] = ty;
    r[2][0] = 0.0f; r[2][1] = 0.0f; r[2][2] = 1.0f;
    return 1;
}

KR_API float KRMtx33Determinant(const KRMtx33 *pMtx) {
    const float(*m)[3] = pMtx->m;
    const double m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const double m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const double m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    // One expression in double, rounded once: the minors are not rounded.
    return (float)(m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) +
                   m02 * (m10 * m21 - m11 * m20));
}

KR_API void KRMtx33SetCol(KRMtx33 *pResult, int index, const KRVec2 *pVec) {
    const float x = pVec->x, y = pVec->y;
    pResult->m[0][index] = x;
    pResult->m[1][index] = y;
    pResult->m[2][index] = (index == 2) ? 1.0f : 0.0f;
}

KR_API void KRMtx33SetRow(KRMtx33 *pResult, int index, const KRVec2 *pVec) {
    const float x = pVec->x, y = pVec->y;
    pResult->m[index][0] = x;
    pResult->m[index][1] = y;
    pResult->m[index][2] = (index == 2) ? 1.0f : 0.0f;
}

KR_API void KRMtx33GetCol(KRVec2 *pResult, int index, const KRMtx33 *pMtx) {
    const float x = pMtx->m[0][index], y = pMtx->m[1][index];
    pResult->x = x;
    pResult->y = y;
}

KR_API void KRMtx33GetRow(KRVec2 *pResult, int index, const KRMtx33 *pMtx) {
    const float x = pMtx->m[index][0], y = pMtx->m[index][1];
    pResult->x = x;
    pResult->y = y;
}

KR_API void KRMtx33Trans(KRMtx33 *pResult, float x, float y) {
    KRMtx33Identity(pResult);
    pResult->m[0][2] = x;
    pResult->m[1][2] = y;
}

KR_API void KRMtx33TransApply(KRMtx33 *pResult, const KRMtx33 *pMtx, float x,
                              float y) {
    // Adds to the translation column whatever the bottom row holds: this
    // equals a translation concatenated on the left only when that row is
    // (0, 0, 1).
    if (pResult != pMtx) *pResult = *pMtx;
    pResult->m[0][2] += x;
    pResult->m[1][2] += y;
}

KR_API void KRMtx33Scale(KRMtx33 *pResult, float x, float y) {
    KRMtx33Identity(pResult);
    pResult->m[0][0] = x;
    pResult->m[1][1] = y;
}

KR_API void KRMtx33ScaleApply(KRMtx33 *pResult, const KRMtx33 *pMtx, float x,
                              float y) {
    if (pResult != pMtx) *pResult = *pMtx;
    for (int c = 0; c < 3; ++c) {
        pResult->m[0][c] *= x;
        pResult->m[1][c] *= y;
    }
}

KR_API void KRMtx33Rot(KRMtx33 *pResult, float angle) {
    // The library's own sine and cosine: the same bits on every target.
    const float s = (float)kr::math::Sin((double)angle);
    const float c = (float)kr::math::Cos((double)angle);
    KRMtx33Identity(pResult);
    pResult->m[0][0] = c;
    pResult->m[0][1] = -s;
    pResult->m[1][0] = s;
    pResult->m[1][1] = c;
}

KR_API void KRMtx33RotDeg(KRMtx33 *pResult, float degrees) {
    KRMtx33Rot(pResult, degrees * DEG_TO_RAD);
}

KR_API void KRMtx33MultVec(KRVec2 *pResult, const KRMtx33 *pMtx,
                           const KRVec2 *pVec) {
    const float(*m)[3] = pMtx->m;
    const double x = pVec->x, y = pVec->y;
    pResult->x = (float)(m[0][0] * x + m[0][1] * y + m[0][2]);
    pResult->y = (float)(m[1][0] * x + m[1][1] * y + m[1][2]);
}

KR_API void KRMtx33MultVecSR(KRVec2 *pResult, const KRMtx33 *pMtx,
                             const KRVec2 *pVec) {
    const float(*m)[3] = pMtx->m;
    const double x = pVec->x, y = pVec->y;
    pResult->x = (float)(m[0][0] * x + m[0][1] * y);
    pResult->y = (float)(m[1][0] * x + m[1][1] * y);
}

}  // extern "C"
