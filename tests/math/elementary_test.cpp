// The library's own elementary functions: the floats of the trigonometric
// wrappers at the inputs where they turn hard (multiples of pi/2, the
// ends of the arc functions' intervals, huge and tiny angles), which are
// the C library's on Linux and must be the same on every target; the two
// angle reductions agree where both apply; and on 32-bit x86 nothing
// changes when the x87 precision is lowered to 24 bits, as Direct3D 9 and
// some games do.
#include <gtest/gtest.h>
#include <stdint.h>

#include "KRMath.h"
#include "KRMtx33.h"
#include "KRVec2.h"
#include "float_bits.h"
#include "math/KRElementary.h"
#include "math/KRTrigReduce.h"

using kr::test::Bits;
using kr::test::FromBits;

namespace {

// Bit patterns: x, then (float)sin, cos, tan of (double)x as glibc gives
// them.
const uint32_t ANGLE_CASES[][4] = {
    {0xC116CC00u, 0x37E03338u, 0xBF800000u, 0xB7E03338u},  // -9.42480469, near -3 pi
    {0x3FC90FDBu, 0x3F800000u, 0xB33BBD2Eu, 0xCBAE8A4Au},  // 1.57079637
    {0xBFC90FDBu, 0xBF800000u, 0xB33BBD2Eu, 0x4BAE8A4Au},  // -1.57079637
    {0x40490FDBu, 0xB3BBBD2Eu, 0xBF800000u, 0x33BBBD2Eu},  // 3.14159274
    {0x3F490FDBu, 0x3F3504F3u, 0x3F3504F3u, 0x3F800000u},  // 0.785398185
    {0x3F490FDAu, 0x3F3504F3u, 0x3F3504F4u, 0x3F7FFFFFu},  // 0.785398126
    {0x4016CBE4u, 0x3F3504F3u, 0xBF3504F3u, 0xBF800000u},  // 2.3561945
    {0x42C80000u, 0xBF01A12Eu, 0x3F5CC0EEu, 0xBF1653A7u},  // 100
    {0xC47A2000u, 0xBF7ECA46u, 0x3DC6DFFCu, 0xC123FCF9u},  // -1000.5
    {0x4640E6B6u, 0xBF344B08u, 0x3F35BE20u, 0xBF7DF549u},  // 12345.6777
    {0x49490FDAu, 0xBD221692u, 0x3F7FCCABu, 0xBD223719u},  // 823549.625
    {0x49C90FD8u, 0xBEA58173u, 0x3F724189u, 0xBEAEE536u},  // 1647099, below 2^20 pi/2
    {0x49C90FE0u, 0x3F1F23CDu, 0x3F48868Cu, 0x3F4B2A45u},  // 1647100, above it
    {0x4A371B00u, 0xBF60E4B9u, 0x3EF49D0Bu, 0xBFEB5CB0u},  // 3000000
    {0x501502F9u, 0xBEF99A64u, 0x3F5F84C5u, 0xBF0EF000u},  // 1e+10
    {0xE079CCD9u, 0xBF057669u, 0xBF5A752Au, 0x3F1C65F7u},  // -7.20000016e+19
    {0x7149F2CAu, 0xBF4A89B0u, 0xBF1C9222u, 0x3FA5943Bu},  // 1.00000002e+30
    {0x7F7FFFFFu, 0xBF0599B3u, 0x3F5A5F96u, 0xBF1C9ECAu},  // 3.40282347e+38
    {0x1E3CE508u, 0x1E3CE508u, 0x3F800000u, 0x1E3CE508u},  // 9.99999968e-21
    {0x00000001u, 0x00000001u, 0x3F800000u, 0x00000001u},  // the smallest subnormal
    {0x32800000u, 0x32800000u, 0x3F800000u, 0x32800000u},  // 2^-26
    {0x32C00000u, 0x32C00000u, 0x3F800000u, 0x32C00000u},  // 1.5 * 2^-26
};

// x, asin, acos.
const uint32_t UNIT_CASES[][3] = {
    {0x3F000000u, 0x3F060A92u, 0x3F860A92u},  // 0.5
    {0xBF000000u, 0xBF060A92u, 0x40060A92u},  // -0.5
    {0x3EFFFFFFu, 0x3F060A91u, 0x3F860A92u},  // 0.49999997
    {0x3F000001u, 0x3F060A93u, 0x3F860A91u},  // 0.50000006
    {0x3F7FFFFEu, 0x3FC8FFDBu, 0x3A000000u},  // 0.999999881
    {0xBF7FFFFEu, 0xBFC8FFDBu, 0x404907DBu},  // -0.999999881
    {0x3F3504F3u, 0x3F490FDAu, 0x3F490FDBu},  // 0.707106769
    {0x322BCC77u, 0x322BCC77u, 0x3FC90FDBu},  // 1e-08
    {0x32000000u, 0x32000000u, 0x3FC90FDBu},  // 2^-27
    {0x3E800000u, 0x3E815F4Eu, 0x3FA8B807u},  // 0.25
    {0xBF600000u, 0xBF886033u, 0x4028B807u},  // -0.875
    // Between 1/2 and 7/8, where the arc sine comes from a table.
    {0x3F39D7B4u, 0x3F4FFA2Fu, 0x3F422586u},  // 0.725947618
    {0xBF39D7B4u, 0xBF4FFA2Fu, 0x40188679u},  // -0.725947618
    {0x3F19999Au, 0x3F24BC7Eu, 0x3F6D6338u},  // 0.6
    {0xBF19999Au, 0xBF24BC7Eu, 0x400DB70Du},  // -0.6
    {0x3F5FFFFFu, 0x3F886032u, 0x3F015F51u},  // 0.87499994
    {0xBF5FFFFFu, 0xBF886032u, 0x4028B807u},  // -0.87499994
    {0x3F600000u, 0x3F886033u, 0x3F015F4Eu},  // 0.875
    {0x3F008000u, 0x3F069E78u, 0x3F85C09Fu},  // 0.501953125
    {0xBF210000u, 0xBF2E1E06u, 0x40100F6Fu},  // -0.62890625
};

// x, atan: on both sides of the reduction's breakpoints.
const uint32_t ATAN_CASES[][2] = {
    {0x3EE00000u, 0x3ED32776u},  // 0.4375
    {0x3EDFFFFFu, 0x3ED32775u},  // 0.43749997
    {0x3F300000u, 0x3F1A2F81u},  // 0.6875
    {0x3F980000u, 0x3F5EF387u},  // 1.1875
    {0x401C0000u, 0x3F973AB9u},  // 2.4375
    {0x401BFFFFu, 0x3F973AB9u},  // 2.43749976
    {0xBF800000u, 0xBF490FDBu},  // -1
    {0x5D5E0B6Bu, 0x3FC90FDBu},  // 1e+18
    {0x5F268890u, 0x3FC90FDBu},  // 1.2e+19
    {0xFF61B1E6u, 0xBFC90FDBu},  // -3e+38
    {0x2EDBE6FFu, 0x2EDBE6FFu},  // 1e-10
    {0x40F00000u, 0x3FB81868u},  // 7.5
};

void ExpectTableBits() {
    for (const auto &c : ANGLE_CASES) {
        const float x = FromBits(c[0]);
        EXPECT_EQ(Bits(KRSin(x)), c[1]) << "sin " << x;
        EXPECT_EQ(Bits(KRCos(x)), c[2]) << "cos " << x;
        EXPECT_EQ(Bits(KRTan(x)), c[3]) << "tan " << x;
    }
    for (const auto &c : UNIT_CASES) {
        const float x = FromBits(c[0]);
        EXPECT_EQ(Bits(KRASin(x)), c[1]) << "asin " << x;
        EXPECT_EQ(Bits(KRACos(x)), c[2]) << "acos " << x;
    }
    for (const auto &c : ATAN_CASES) {
        const float x = FromBits(c[0]);
        EXPECT_EQ(Bits(KRATan(x)), c[1]) << "atan " << x;
    }
}

}  // namespace

TEST(Elementary, HardInputsGiveTheFloatsOfLinux) { ExpectTableBits(); }

TEST(Elementary, OutsideTheDomainsNotANumber) {
    EXPECT_TRUE(std::isnan(KRASin(1.0000001f)));
    EXPECT_TRUE(std::isnan(KRACos(-1.0000001f)));
    EXPECT_TRUE(std::isnan(KRSin(INFINITY)));
    EXPECT_TRUE(std::isnan(KRCos(-INFINITY)));
    EXPECT_TRUE(std::isnan(KRTan(NAN)));
    EXPECT_TRUE(std::isnan(KRATan(NAN)));
    EXPECT_EQ(Bits(KRSin(-0.0f)), 0x80000000u);
    EXPECT_EQ(Bits(KRATan(-0.0f)), 0x80000000u);
    EXPECT_EQ(Bits(KRACos(1.0f)), 0u);
}

// Where both reductions apply, the large-angle one must find the same
// quadrant and the same remainder to far below a double's last bit.
TEST(Elementary, TheTwoReductionsAgree) {
    double x = 0x1p20;
    int compared = 0;
    while (x < 0x1p20 * 1.5707963) {
        const kr::math::Reduced a = kr::math::ReduceHalfPi(x);
        const kr::math::Reduced b = kr::math::ReduceHalfPiLarge(x);
        ASSERT_EQ(a.quadrant, b.quadrant) << x;
        EXPECT_NEAR(a.hi - b.hi + (a.lo - b.lo), 0.0, 0x1p-90) << x;
        const kr::math::Reduced na = kr::math::ReduceHalfPi(-x);
        const kr::math::Reduced nb = kr::math::ReduceHalfPiLarge(-x);
        ASSERT_EQ(na.quadrant, nb.quadrant) << -x;
        EXPECT_NEAR(na.hi - nb.hi + (na.lo - nb.lo), 0.0, 0x1p-90) << -x;
        x += 1234.56789;
        ++compared;
    }
    EXPECT_GT(compared, 400);
}

#if defined(__i386__) && defined(__GNUC__)
namespace {

// The results of a sweep of every function the game uses, hashed.
uint32_t SweepHash() {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](float v) {
        hash ^= Bits(v);
        hash *= 16777619u;
    };
    for (int i = 0; i < 20000; ++i) {
        const float a = -60.0f + 0.006f * (float)i, u = -1.0f + 0.0001f * (float)i;
        mix(KRSin(a));
        mix(KRCos(a));
        mix(KRTan(a));
        mix(KRASin(u));
        mix(KRACos(u));
        mix(KRATan(a));
        KRMtx33 rot;
        KRVec2 v = {1.5f, -0.25f}, turned;
        KRMtx33Rot(&rot, a);
        KRMtx33MultVec(&turned, &rot, &v);
        mix(turned.x);
        mix(turned.y);
        mix(KRVec2Length(&turned));
    }
    return hash;
}

}  // namespace

// Direct3D 9 without D3DCREATE_FPU_PRESERVE leaves the x87 precision at 24
// bits; so may a game. The math must not notice.
TEST(Elementary, TwentyFourBitX87PrecisionChangesNothing) {
    const uint32_t usual = SweepHash();
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    const unsigned short lowered = (unsigned short)(word & ~0x0300u);
    __asm__ volatile("fldcw %0" : : "m"(lowered));
    const uint32_t at24 = SweepHash();
    ExpectTableBits();
    __asm__ volatile("fldcw %0" : : "m"(word));
    EXPECT_EQ(at24, usual);
}
#endif
