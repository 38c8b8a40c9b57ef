/*
 * host/web/web_rand.cpp - glibc's rand sequence (see web_rand.h).
 */
#include "host/web/web_rand.h"

namespace kr::host {

void GlibcRandom::Seed(unsigned seed) {
    if (seed == 0) seed = 1;
    // state[i] = 16807 * state[i - 1] mod (2^31 - 1), by Schrage's method
    // on the seed read as a signed 32-bit value, as glibc computes it.
    int32_t word = (int32_t)seed;
    state_[0] = (uint32_t)word;
    for (int i = 1; i < kDegree; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        int64_t next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = (int32_t)next;
        state_[i] = (uint32_t)word;
    }
    front_ = kSeparation;
    rear_ = 0;
    // The first ten rounds of the state are thrown away.
    for (int i = 0; i < 10 * kDegree; ++i) Next();
}

int32_t GlibcRandom::Next() {
    const uint32_t value = state_[front_] += state_[rear_];
    front_ = (front_ + 1) % kDegree;
    rear_ = (rear_ + 1) % kDegree;
    return (int32_t)(value >> 1);  // the lowest bit is the least random
}

}  // namespace kr::host
