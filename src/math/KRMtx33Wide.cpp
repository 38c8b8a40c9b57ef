/*
 * KRMtx33Wide.cpp - the matrix product and a matrix applied to arrays of
 * points and directions, using wide registers where the processor has them.
 *
 * Each result element is formed in double from the float operands and
 * rounded once, exactly as the scalar formulas say. The float to double
 * widening is what a plain float version does not pay, so on processors
 * with AVX2 four doubles travel together: a whole row of the product, or
 * two vectors of an array. The same additions in the same order give the
 * same bits as the scalar code, which serves other processors and targets
 * that have no AVX2 at all (WebAssembly, ARM): there the wide paths are not
 * even compiled, as their instructions and the processor check do not
 * exist. A result
 * may be the same object as an input: everything a step reads is read
 * before it writes. Keeps no state.
 */
#include "KRMtx33.h"

#if defined(__x86_64__) || defined(__i386__)
#define KR_MTX33_AVX2 1
#include <immintrin.h>
#else
#define KR_MTX33_AVX2 0
#endif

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

#if KR_MTX33_AVX2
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
#endif

void ConcatScalar(KRMtx33* pResult, const float (*a)[3], const float (*b)[3]) {
    KRMtx33 product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product.m[r][c] = (float)((double)a[r][0] * b[0][c] +
                                      (double)a[r][1] * b[1][c] +
                                      (double)a[r][2] * b[2][c]);
    *pResult = product;
}

#if KR_MTX33_AVX2
// Row r of the product is a[r][0] * row 0 of b + a[r][1] * row 1 +
// a[r][2] * row 2, each row of b widened once into four lanes (the fourth
// unused).
__attribute__((target("avx2"))) void ConcatAvx2(KRMtx33* pResult,
                                                const float (*a)[3],
                                                const float (*b)[3]) {
    const __m256d b0 = _mm256_cvtps_pd(_mm_setr_ps(b[0][0], b[0][1], b[0][2], 0.0f));
    const __m256d b1 = _mm256_cvtps_pd(_mm_setr_ps(b[1][0], b[1][1], b[1][2], 0.0f));
    const __m256d b2 = _mm256_cvtps_pd(_mm_setr_ps(b[2][0], b[2][1], b[2][2], 0.0f));
    __m128 rows[3];
    for (int r = 0; r < 3; ++r) {
        const __m256d sum = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(a[r][0]), b0),
                          _mm256_mul_pd(_mm256_set1_pd(a[r][1]), b1)),
            _mm256_mul_pd(_mm256_set1_pd(a[r][2]), b2));
        rows[r] = _mm256_cvtpd_ps(sum);
    }
    // Only now is the result written: it may be a or b.
    for (int r = 0; r < 3; ++r) {
        float row[4];
        _mm_storeu_ps(row, rows[r]);
        pResult->m[r][0] = row[0];
        pResult->m[r][1] = row[1];
        pResult->m[r][2] = row[2];
    }
}
#endif

template <bool kTranslate>
void TransformArray(KRVec2* pResult, const KRMtx33* pMtx, const KRVec2* pVec,
                    int count) {
#if KR_MTX33_AVX2
    if (sHasAvx2) {
        TransformAvx2<kTranslate>(pResult, pMtx->m, pVec, count);
        return;
    }
#endif
    Transform<kTranslate>(pResult, pMtx->m, pVec, 0, count);
}

}  // namespace

extern "C" {

KR_API void KRMtx33Concat(KRMtx33 *pResult, const KRMtx33 *pMtx0,
                          const KRMtx33 *pMtx1) {
#if KR_MTX33_AVX2
    if (sHasAvx2) {
        ConcatAvx2(pResult, pMtx0->m, pMtx1->m);
        return;
    }
#endif
    ConcatScalar(pResult, pMtx0->m, pMtx1->m);
}

KR_API void KRMtx33MultVecArray(KRVec2 *pResult, const KRMtx33 *pMtx,
                                const KRVec2 *pVec, int count) {
    TransformArray<true>(pResult, pMtx, pVec, count);
}

KR_API void KRMtx33MultVecArraySR(KRVec2 *pResult, const KRMtx33 *pMtx,
                                  const KRVec2 *pVec, int count) {
    TransformArray<false>(pResult, pMtx, pVec, count);
}

}  // extern "C"
