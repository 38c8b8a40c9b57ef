/*
 * float_bits.h - bit-exact float comparison for the math tests.
 *
 * The math promises its results to the bit (named values rounded once from
 * double), so its tests compare bit patterns: that tells -0 from +0, one NaN
 * from another, and a last-bit difference from equality.
 */
#ifndef KR_TEST_MATH_FLOAT_BITS_H
#define KR_TEST_MATH_FLOAT_BITS_H

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <cmath>
#include <sstream>
#include <string>

#include "KRMtx33.h"
#include "KRVec2.h"

namespace kr::test {

inline uint32_t Bits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FromBits(uint32_t bits) {
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// A quiet NaN with a payload of its own: an output still holding it was not
// written.
inline float Untouched() { return FromBits(0x7FC0BEEFu); }

inline std::string Describe(float value) {
    std::ostringstream out;
    out.precision(9);
    out << value << " (0x" << std::hex << Bits(value) << ")";
    return out.str();
}

inline ::testing::AssertionResult SameBits(const char* actualText,
                                           const char* expectedText,
                                           float actual, float expected) {
    if (Bits(actual) == Bits(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualText << " is " << Describe(actual) << ", expected "
           << expectedText << " = " << Describe(expected);
}

inline ::testing::AssertionResult SameVec(const char* actualText,
                                          const char* expectedText,
                                          const KRVec2& actual,
                                          const KRVec2& expected) {
    if (Bits(actual.x) == Bits(expected.x) && Bits(actual.y) == Bits(expected.y))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualText << " is (" << Describe(actual.x) << ", "
           << Describe(actual.y) << "), expected " << expectedText << " = ("
           << Describe(expected.x) << ", " << Describe(expected.y) << ")";
}

inline ::testing::AssertionResult SameMtx(const char* actualText,
                                          const char* expectedText,
                                          const KRMtx33& actual,
                                          const KRMtx33& expected) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (Bits(actual.m[r][c]) != Bits(expected.m[r][c]))
                return ::testing::AssertionFailure()
                       << actualText << ".m[" << r << "][" << c << "] is "
                       << Describe(actual.m[r][c]) << ", expected "
                       << expectedText << " has " << Describe(expected.m[r][c]);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsNan(const char* text, float value) {
    if (std::isnan(value)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text << " is " << Describe(value)
                                         << ", expected NaN";
}

// A matrix filled with a value that no operation produces by chance.
inline KRMtx33 Filled(float value) {
    KRMtx33 m;
    for (auto& row : m.m)
        for (float& e : row) e = value;
    return m;
}

// A matrix from rows.
inline KRMtx33 Rows(float r0c0, float r0c1, float r0c2, float r1c0, float r1c1,
                    float r1c2, float r2c0, float r2c1, float r2c2) {
    return KRMtx33{{{r0c0, r0c1, r0c2}, {r1c0, r1c1, r1c2}, {r2c0, r2c1, r2c2}}};
}

}  // namespace kr::test

#define EXPECT_BITS(actual, expected) \
    EXPECT_PRED_FORMAT2(::kr::test::SameBits, actual, expected)
#define EXPECT_VEC(actual, expected) \
    EXPECT_PRED_FORMAT2(::kr::test::SameVec, actual, expected)
#define EXPECT_MTX(actual, expected) \
    EXPECT_PRED_FORMAT2(::kr::test::SameMtx, actual, expected)
#define EXPECT_NAN(value) EXPECT_PRED_FORMAT1(::kr::test::IsNan, value)

#endif  // KR_TEST_MATH_FLOAT_BITS_H
