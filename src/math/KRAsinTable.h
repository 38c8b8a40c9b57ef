/*
 * KRAsinTable.h - the arc sine between 1/2 and 7/8, piecewise (internal):
 * around each centre c = k/256 (k from 128 to 224), asin c as a pair and
 * the eight coefficients of g(t) = (asin(c + t) - asin c) / t, a Chebyshev
 * fit on |t| <= 1/512 with an error below 2^-60 of the result. Between
 * 1/2 and 7/8 this needs no square root, which the half-angle formula
 * would.
 *
 * Data only; the table is in KRAsinTable.cpp. Used by KRInverseTrig.cpp.
 */
#ifndef KR_ASIN_TABLE_H
#define KR_ASIN_TABLE_H

namespace kr::math {

constexpr int ASIN_TABLE_ROWS = 97;
constexpr int ASIN_TABLE_FIRST = 128;       // k of the first row
constexpr double ASIN_TABLE_SCALE = 256.0;  // centres per unit
constexpr double ASIN_TABLE_END = 0.875;    // the table serves below it

// Per row: asin(c) high and low parts, then g's coefficients from t^0 up.
extern const double ASIN_TABLE[ASIN_TABLE_ROWS][10];

}  // namespace kr::math

#endif  // KR_ASIN_TABLE_H
