/*
 * KRMtx33Array.cpp - a matrix applied to arrays of points and directions.
 *
 * Each result component is formed in double from the float operands and
 * rounded once, exactly as KRMtx33MultVec / KRMtx33MultVecSR do. The float
 * to double widening is what a plain float loop does not pay, so on
 * processors with AVX2 the loop works on two vectors (four doubles) at a
 * time; the same additions in the same order give the same bits. Result and
 * input may be the same array: each pair of vectors is read before its
 * results are written. Keeps no state.
 */
#include "KRMtx33.h"

#include <immintrin.h>

namespace {

// The scalar step, also the tail of the wide loop. kTranslate adds the
// third column (points); without it the vectors are directions.
template <bool kTranslate>
inline void Transform(KRVec2* pResult, const float (*m)[3], const KRVec2* pVec,
                      int begin, int count) {
    const double m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const double m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    for (int i = begin; i < count; ++i) {
        const double x = pVec[i].x, y = pVec[i].y;
        if (kTranslate) {
            pResult[i].x = (float)(m00 * x + m01 * y + m02);
            pResult[i].y = (float)(m10 * x + m11 * y + m12);
        } else {
            pResult[i].x = (float)(m00 * x + m01 * y);
            pResult[i].y = (float)(m10 * x + m11 * y);
        }
    }
}

template <bool kTranslate>
__attribute__((target("avx2"))) void TransformAvx2(KRVec2* pResult,
                                                   const float (*m)[3],
                                                   const KRVec2* pVec,
                                                   int count) {
    // Lanes hold (x0, y0, x1, y1) of two vectors; the columns are laid out
    // to match: column 0 as (m00, m10, m00, m10), and so on.
    const __m256d col0 = _mm256_setr_pd(m[0][0], m[1][0], m[0][0], m[1][0]);
    const __m256d col1 = _mm256_setr_pd(m[0][1], m[1][1], m[0][1], m[1][1]);
    const __m256d col2 = _mm256_setr_pd(m[0][2], m[1][2], m[0][2], m[1][2]);
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(&pVec[i].x));
        const __m256d xs = _mm256_permute_pd(v, 0x0);  // x0 x0 x1 x1
        const __m256d ys = _mm256_permute_pd(v, 0xF);  // y0 y0 y1 y1
        __m256d sum = _mm256_add_pd(_mm256_mul_pd(col0, xs),
                                    _mm256_mul_pd(col1, ys));
        if (kTranslate) sum = _mm256_add_pd(sum, col2);
        _mm_storeu_ps(&pResult[i].x, _mm256_cvtpd_ps(sum));
    }
    Transform<kTranslate>(pResult, m, pVec, i, count);
}

const bool sHasAvx2 = __builtin_cpu_supports("avx2");

template <bool kTranslate>
void TransformArray(KRVec2* pResult, const KRMtx33* pMtx, const KRVec2* pVec,
                    int count) {
    if (sHasAvx2)
        TransformAvx2<kTranslate>(pResult, pMtx->m, pVec, count);
    else
        Transform<kTranslate>(pResult, pMtx->m, pVec, 0, count);
}

}  // namespace

extern "C" {

KR_API void KRMtx33MultVecArray(KRVec2 *pResult, const KRMtx33 *pMtx,
                                const KRVec2 *pVec, int count) {
    TransformArray<true>(pResult, pMtx, pVec, count);
}

KR_API void KRMtx33MultVecArraySR(KRVec2 *pResult, const KRMtx33 *pMtx,
                                  const KRVec2 *pVec, int count) {
    TransformArray<false>(pResult, pMtx, pVec, count);
}

}  // extern "C"
