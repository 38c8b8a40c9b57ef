/*
 * support/sequence.h - the fixed pseudo-random sequence the benchmarks'
 * scenes are built from, so that every run (and every library compared)
 * draws the same geometry.
 *
 * Header only: bench/support holds no program of its own.
 */
#ifndef KR_BENCH_SUPPORT_SEQUENCE_H
#define KR_BENCH_SUPPORT_SEQUENCE_H

#include <stdint.h>

namespace bench {

class Sequence {
public:
    uint32_t Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }
    float Random(float lo, float hi) {
        return lo + (hi - lo) * (float)Next() / 16777216.0f;
    }

private:
    uint32_t seed_ = 2024;
};

}  // namespace bench

#endif  // KR_BENCH_SUPPORT_SEQUENCE_H
