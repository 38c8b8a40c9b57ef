/*
 * KRTrigReduce.cpp - Payne and Hanek's reduction of large angles by pi/2
 * (internal; the common, smaller angles are reduced inline in
 * KRTrigReduce.h).
 *
 * x = m * 2^e with an integer m below 2^53. x * 2/pi modulo 4 needs only
 * the bits of 2/pi from about position e onwards: the earlier ones give
 * multiples of 4. m times a window of 224 of those bits, in 32-bit pieces,
 * gives the two bits of the quadrant and 128 bits of the fraction; the
 * nearest multiple of pi/2 is taken and the fraction, times pi/2, becomes
 * the pair hi + lo. Integer arithmetic only until then, so nothing here
 * depends on the floating-point unit.
 *
 * Depends on KRTrigReduce.h and KRExactOps.h. Holds no state.
 */
#include "math/KRTrigReduce.h"

namespace kr::math {

namespace {

// 2/pi = 0.A2F9836E 4E441529 ... (hexadecimal): 1280 bits, enough for the
// largest double's exponent plus the window.
constexpr uint32_t TWO_OVER_PI_BITS[40] = {
    0xA2F9836Eu, 0x4E441529u, 0xFC2757D1u, 0xF534DDC0u, 0xDB629599u,
    0x3C439041u, 0xFE5163ABu, 0xDEBBC561u, 0xB7246E3Au, 0x424DD2E0u,
    0x06492EEAu, 0x09D1921Cu, 0xFE1DEB1Cu, 0xB129A73Eu, 0xE88235F5u,
    0x2EBB4484u, 0xE99C7026u, 0xB45F7E41u, 0x3991D639u, 0x835339F4u,
    0x9C845F8Bu, 0xBDF9283Bu, 0x1FF897FFu, 0xDE05980Fu, 0xEF2F118Bu,
    0x5A0A6D1Fu, 0x6D367ECFu, 0x27CB09B7u, 0x4F463F66u, 0x9E5FEA2Du,
    0x7527BAC7u, 0xEBE5F17Bu, 0x3D0739F7u, 0x8A5292EAu, 0x6BFB5FB1u,
    0x1F8D5D08u, 0x56033046u, 0xFC7B6BABu, 0xF0CFBC20u, 0x9AF4361Du,
};

constexpr int WINDOW_WORDS = 7;
constexpr int PRODUCT_WORDS = WINDOW_WORDS + 2;

// A 32-bit word as a double, exactly, without an integer conversion.
inline double WordValue(uint32_t w) { return FromBits(0x4330000000000000ull | w) - 0x1p52; }

// The 32 bits of p (little-endian words) that start at bit position pos.
inline uint32_t BitsAt(const uint32_t *p, int pos) {
    const int word = pos >> 5, shift = pos & 31;
    if (shift == 0) return p[word];
    return (p[word] >> shift) | (p[word + 1] << (32 - shift));
}

}  // namespace

Reduced ReduceHalfPiLarge(double x) {
    const uint64_t bits = Bits(x);
    const int biased = (int)((bits >> 52) & 0x7FF);
    const uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | 0x10000000000000ull;
    const int e = biased - 1075;  // |x| = m * 2^e

    // The window starts at the first word whose bits do not all give
    // multiples of 4: a bit at position i (from 1) weighs 2^(e - i).
    const int first = (e >= 2) ? (e - 2) / 32 : 0;
    const int fractionBits = 32 * first + 32 * WINDOW_WORDS - e;

    // product = m * window, both little-endian in 32-bit words.
    uint32_t product[PRODUCT_WORDS] = {};
    const uint32_t mWords[2] = {(uint32_t)m, (uint32_t)(m >> 32)};
    for (int j = 0; j < 2; ++j) {
        uint64_t carry = 0;
        for (int i = 0; i < WINDOW_WORDS; ++i) {
            const uint32_t w = TWO_OVER_PI_BITS[first + WINDOW_WORDS - 1 - i];
            const uint64_t sum = (uint64_t)w * mWords[j] + product[i + j] + carry;
            product[i + j] = (uint32_t)sum;
            carry = sum >> 32;
        }
        for (int k = WINDOW_WORDS + j; carry != 0 && k < PRODUCT_WORDS; ++k) {
            const uint64_t sum = (uint64_t)product[k] + carry;
            product[k] = (uint32_t)sum;
            carry = sum >> 32;
        }
    }

    // f[3..0]: the fraction, most significant first; f[4]: the integer
    // part's low bits.
    uint32_t f[5];
    for (int k = 0; k < 5; ++k) f[k] = BitsAt(product, fractionBits - 128 + 32 * k);
    int quadrant = (int)(f[4] & 3u);

    // To the nearest multiple: a fraction of a half or more counts from
    // the next one, negatively (the 128-bit two's complement).
    const bool negative = (f[3] & 0x80000000u) != 0;
    if (negative) {
        ++quadrant;
        uint32_t borrow = 1;
        for (int k = 0; k < 4; ++k) {
            const uint32_t inverted = ~f[k];
            f[k] = inverted + borrow;
            borrow = (borrow != 0 && f[k] == 0) ? 1u : 0u;
        }
    }

    // The fraction as a pair, then times pi/2.
    double sHi, sLo;
    TwoSum(WordValue(f[3]) * 0x1p-32, WordValue(f[2]) * 0x1p-64, sHi, sLo);
    const double tail = WordValue(f[1]) * 0x1p-96 + WordValue(f[0]) * 0x1p-128;
    double fHi, fLo;
    FastTwoSum(sHi, sLo + tail, fHi, fLo);

    constexpr double HALF_PI_HI = 0x1.921fb54442d18p+0;
    constexpr double HALF_PI_LO = 0x1.1a62633145c07p-54;
    double pHi, pLo;
    TwoProduct(fHi, HALF_PI_HI, pHi, pLo);
    pLo += fHi * HALF_PI_LO + fLo * HALF_PI_HI;

    Reduced r;
    FastTwoSum(pHi, pLo, r.hi, r.lo);
    if (negative) {
        r.hi = -r.hi;
        r.lo = -r.lo;
    }
    if (x < 0.0) {
        r.hi = -r.hi;
        r.lo = -r.lo;
        quadrant = -quadrant;
    }
    r.quadrant = quadrant & 3;
    return r;
}

}  // namespace kr::math
