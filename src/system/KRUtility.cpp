/*
 * KRUtility.cpp - the small utility module: the current time in seconds
 * (KRGetTime) and a pseudo-random float in [0, 1] (KRRandFloat).
 *
 * Time comes from the platform's high-resolution counter, read afresh on
 * every call; random numbers come from the C runtime's rand, so a game's
 * srand decides the sequence. The web build's runtime draws glibc's
 * sequence (platform/host/web), so a game seeded alike draws the same
 * numbers on Linux and in the browser. The module keeps no state and never
 * seeds the generator.
 */
#include "system/KRUtility.h"

#include <stdlib.h>

#include "KRFrameRateController.h"
#include "KRMath.h"
#include "platform/win32.h"

namespace {

// The results are k / 32767 for k in 0..32767, whatever the width of the
// runtime's generator.
constexpr int RAND_DRAW_BITS = 15;
constexpr double RAND_DIVISOR = 32767.0;

constexpr int BitWidth(long long value) {
    return value ? 1 + BitWidth(value >> 1) : 0;
}

static_assert((long long)RAND_MAX == (1LL << BitWidth(RAND_MAX)) - 1,
              "rand() must yield every value of a whole number of bits");
static_assert(BitWidth(RAND_MAX) >= RAND_DRAW_BITS,
              "rand() must yield at least 15 bits");

// glibc's rand yields 31 bits. Keeping its top 15 leaves every value
// equally likely and the sequence a function of the game's srand seed; the
// top bits of its additive generator are also better mixed than the low.
constexpr int RAND_DRAW_SHIFT = BitWidth(RAND_MAX) - RAND_DRAW_BITS;

}  // namespace

namespace kr {

float RandFloatFromDraw(int k) { return (float)((double)k / RAND_DIVISOR); }

double CounterSeconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return SecondsFromCount(count.QuadPart, frequency.QuadPart);
}

}  // namespace kr

extern "C" {

KR_API double KRGetTime(double* pTime) {
    double time = kr::CounterSeconds();
    if (pTime) *pTime = time;
    return time;
}

KR_API float KRRandFloat(void) {
    return kr::RandFloatFromDraw(rand() >> RAND_DRAW_SHIFT);
}

}  // extern "C"
