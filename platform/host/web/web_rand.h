/*
 * host/web/web_rand.h - the sequence of glibc's rand, for the web build's
 * C runtime (web_libc_rand.cpp).
 *
 * The browser's C runtime (musl) draws other numbers from rand than glibc
 * does, so a game seeded alike, KRRandFloat included, would play another
 * game in the page than on Linux. This is glibc's generator: the additive
 * feedback generator of degree 31 that its random and rand use by default,
 * seeded as its srand seeds it. Pure arithmetic, tested natively against
 * glibc's own rand.
 */
#ifndef KR_PLATFORM_HOST_WEB_RAND_H
#define KR_PLATFORM_HOST_WEB_RAND_H

#include <stdint.h>

namespace kr::host {

class GlibcRandom {
public:
    // An unseeded glibc generator acts as if seeded with 1.
    explicit GlibcRandom(unsigned seed = 1) { Seed(seed); }
    void Seed(unsigned seed);
    // The next value, 0 to 2^31 - 1, as glibc's rand gives it.
    int32_t Next();

private:
    static constexpr int kDegree = 31, kSeparation = 3;
    uint32_t state_[kDegree];
    int front_ = kSeparation, rear_ = 0;
};

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_WEB_RAND_H
