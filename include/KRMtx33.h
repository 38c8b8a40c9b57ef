/**
 * @file
 * KRMtx33.h - 3x3 matrices for 2D affine transforms, and their operations.
 *
 * Depends on KRDefs.h and KRVec2.h. Compiles as C99 and as C++.
 *
 * Convention
 * ----------
 * - Storage is row by row: m[row][column], m[0][0] first, m[2][2] last.
 * - Column vectors on the right: a point (x, y) is the column (x, y, 1) and
 *   is transformed as M * (x, y, 1). The translation is therefore the third
 *   column (m[0][2], m[1][2]); every matrix built here has the bottom row
 *   (0, 0, 1). A direction is (x, y, 0): the *SR operations (scale and
 *   rotation only) ignore the third column.
 * - KRMtx33Concat(r, a, b) gives r = a * b, which applies b first, then a.
 * - A positive angle turns the x axis toward the y axis (counter-clockwise
 *   with y up).
 *
 * Worked example: rotate by 90 degrees, then move by (3, 4).
 *
 *     KRMtx33 t, r, m;
 *     KRMtx33Trans(&t, 3.0f, 4.0f);      t = | 1  0  3 |
 *                                            | 0  1  4 |
 *                                            | 0  0  1 |
 *     KRMtx33RotDeg(&r, 90.0f);          r = | 0 -1  0 |   (cos 90 = 0 up to
 *                                            | 1  0  0 |    float rounding)
 *                                            | 0  0  1 |
 *     KRMtx33Concat(&m, &t, &r);         m = t * r = | 0 -1  3 |
 *                                                    | 1  0  4 |
 *                                                    | 0  0  1 |
 *     The point (1, 0) is the column (1, 0, 1):
 *       x' = 0*1 + (-1)*0 + 3 = 3
 *       y' = 1*1 +    0*0 + 4 = 5
 *     so KRMtx33MultVec gives (3, 5): the rotation acted first.
 *
 * Numbers: every result element and named intermediate is formed in double
 * precision from float operands and rounded once to float.
 *
 * Aliasing: the result may be the same object as any input. Nothing is
 * checked: row and column numbers must be 0..2 and addresses valid.
 */
#ifndef KRMTX33_H
#define KRMTX33_H

#include "KRDefs.h"
#include "KRVec2.h"

/** Nine floats, m[row][column]. */
typedef struct KRMtx33 {
    float m[3][3]; /**< the elements, row by row */
} KRMtx33;

KR_EXTERN_C_BEGIN

/** pResult = the identity.
 * @param pResult  receives the identity */
KR_API void KRMtx33Identity(KRMtx33 *pResult);

/** pResult[r][c] = pMtx[c][r]; in place when both are the same matrix.
 * @param pResult  receives the result (may be an input)
 * @param pMtx     the matrix */
KR_API void KRMtx33Transpose(KRMtx33 *pResult, const KRMtx33 *pMtx);

/** pResult = the inverse of pMtx (adjugate divided by the determinant).
 * @param pResult  receives the result (may be an input)
 * @param pMtx     the matrix
 * @return the determinant; 0, with pResult untouched, when the
 *         squared determinant is below 0.00001 squared */
KR_API float KRMtx33Inverse(KRMtx33 *pResult, const KRMtx33 *pMtx);

/** pResult = the transpose of the inverse of pMtx. A singular pMtx leaves
 * the transpose of what pResult held before.
 * @param pResult  receives the result (may be an input)
 * @param pMtx     the matrix */
KR_API void KRMtx33InvTranspose(KRMtx33 *pResult, const KRMtx33 *pMtx);

/** pResult = pMtx0 * pMtx1: applies pMtx1 first, then pMtx0.
 * @param pResult  receives the result (may be an input)
 * @param pMtx0    the matrix applied second
 * @param pMtx1    the matrix applied first */
KR_API void KRMtx33Concat(KRMtx33 *pResult, const KRMtx33 *pMtx0,
                          const KRMtx33 *pMtx1);

/** pResult = pMtx with its 2x2 scale-rotation block made orthonormal. By
 * Gram-Schmidt: column 0 normalised, column 1 made orthogonal to it and
 * normalised (a mirroring matrix stays mirroring); translation kept, bottom
 * row (0, 0, 1).
 * @param pResult  receives the result (may be an input)
 * @param pMtx     the matrix
 * @return 1, or 0 with pResult untouched when a column is shorter
 *         than 0.00001 or the columns are parallel (the part of column 1
 *         orthogonal to column 0 is shorter than 0.00001 times its
 *         length) */
KR_API int KRMtx33Orthogonalize(KRMtx33 *pResult, const KRMtx33 *pMtx);

/** The determinant of a matrix, expanded along row 0 and rounded once.
 * @param pMtx     the matrix
 * @return the determinant */
KR_API float KRMtx33Determinant(const KRMtx33 *pMtx);

/** Column index of pResult = (pVec.x, pVec.y, 1 for column 2 else 0).
 * @param pResult  the matrix changed
 * @param index    the column or row, 0..2
 * @param pVec     the column's top two elements */
KR_API void KRMtx33SetCol(KRMtx33 *pResult, int index, const KRVec2 *pVec);

/** Row index of pResult = (pVec.x, pVec.y, 1 for row 2 else 0).
 * @param pResult  the matrix changed
 * @param index    the column or row, 0..2
 * @param pVec     the row's first two elements */
KR_API void KRMtx33SetRow(KRMtx33 *pResult, int index, const KRVec2 *pVec);

/** pResult = the top two elements of column index of pMtx.
 * @param pResult  receives the elements
 * @param index    the column or row, 0..2
 * @param pMtx     the matrix */
KR_API void KRMtx33GetCol(KRVec2 *pResult, int index, const KRMtx33 *pMtx);

/** pResult = the first two elements of row index of pMtx.
 * @param pResult  receives the elements
 * @param index    the column or row, 0..2
 * @param pMtx     the matrix */
KR_API void KRMtx33GetRow(KRVec2 *pResult, int index, const KRMtx33 *pMtx);

/** pResult = a translation by (x, y).
 * @param pResult  receives the matrix
 * @param x        the move along x
 * @param y        the move along y */
KR_API void KRMtx33Trans(KRMtx33 *pResult, float x, float y);

/** pResult = pMtx with (x, y) added to its translation column.
 * @param pResult  receives the result (may be an input)
 * @param pMtx     the matrix
 * @param x        added to m[0][2]
 * @param y        added to m[1][2] */
KR_API void KRMtx33TransApply(KRMtx33 *pResult, const KRMtx33 *pMtx, float x,
                              float y);

/** pResult = a scale by x along x and y along y.
 * @param pResult  receives the matrix
 * @param x        the factor along x
 * @param y        the factor along y */
KR_API void KRMtx33Scale(KRMtx33 *pResult, float x, float y);

/** pResult = scale(x, y) * pMtx: row 0 times x, row 1 times y.
 * @param pResult  receives the result (may be an input)
 * @param pMtx     the matrix
 * @param x        the factor of row 0
 * @param y        the factor of row 1 */
KR_API void KRMtx33ScaleApply(KRMtx33 *pResult, const KRMtx33 *pMtx, float x,
                              float y);

/** pResult = a rotation by angle radians.
 * @param pResult  receives the matrix
 * @param angle    radians, counter-clockwise with y up */
KR_API void KRMtx33Rot(KRMtx33 *pResult, float angle);

/** pResult = a rotation by degrees (converted with the float pi / 180).
 * @param pResult  receives the matrix
 * @param degrees  degrees, counter-clockwise with y up */
KR_API void KRMtx33RotDeg(KRMtx33 *pResult, float degrees);

/** pResult = pMtx * (pVec.x, pVec.y, 1), the bottom row not read.
 * @param pResult  receives the point (may be pVec)
 * @param pMtx     the matrix
 * @param pVec     the point */
KR_API void KRMtx33MultVec(KRVec2 *pResult, const KRMtx33 *pMtx,
                           const KRVec2 *pVec);

/** KRMtx33MultVec for count vectors.
 * @param pResult  receives count points; may be the array pVec
 * @param pMtx     the matrix
 * @param pVec     count points
 * @param count    how many; 0 or below writes nothing */
KR_API void KRMtx33MultVecArray(KRVec2 *pResult, const KRMtx33 *pMtx,
                                const KRVec2 *pVec, int count);

/** pResult = pMtx * (pVec.x, pVec.y, 0): scale and rotation only.
 * @param pResult  receives the direction (may be pVec)
 * @param pMtx     the matrix
 * @param pVec     the direction */
KR_API void KRMtx33MultVecSR(KRVec2 *pResult, const KRMtx33 *pMtx,
                             const KRVec2 *pVec);

/** KRMtx33MultVecSR for count vectors.
 * @param pResult  receives count directions; may be the array pVec
 * @param pMtx     the matrix
 * @param pVec     count directions
 * @param count    how many; 0 or below writes nothing */
KR_API void KRMtx33MultVecArraySR(KRVec2 *pResult, const KRMtx33 *pMtx,
                                  const KRVec2 *pVec, int count);

KR_EXTERN_C_END

#endif /* KRMTX33_H */
