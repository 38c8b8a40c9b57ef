// Whether the library's own elementary functions round to the same floats
// as the C library's: (float)f_ours((double)x) == (float)f_libm((double)x)
// for float x, over sweeps of inputs per function. Prints every input where
// they differ and a count per function; exits 1 if any differ.
//
//   bench_elementary [COUNT]            COUNT inputs per function (10^7)
//   bench_elementary --all [NAME...]    every float (about 4.3 * 10^9 each),
//                                       for the functions named (all)
//
// The inputs: random bit patterns (every magnitude, NaN and infinity
// included), random values over the range a game uses most (+-8 pi for the
// angles, [-1, 1] for the arc sine and cosine, +-64 for the arc tangent),
// and runs of consecutive floats at the points where the functions turn
// hard (multiples of pi/2, +-1/2, +-1, the arc tangent's breakpoints).
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "math/KRElementary.h"

namespace {

struct Function {
    const char *name;
    double (*ours)(double);
    double (*libm)(double);
    float low, high;           // the range a game uses most
    const float *hard;         // points where runs of floats are checked
    int hardCount;
};

double LibSin(double x) { return sin(x); }
double LibCos(double x) { return cos(x); }
double LibTan(double x) { return tan(x); }
double LibASin(double x) { return asin(x); }
double LibACos(double x) { return acos(x); }
double LibATan(double x) { return atan(x); }

const float ANGLE_POINTS[] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f,
                              9.424778f, 1e4f * 1.5707964f, 1.6e6f, 1.65e6f, 1e30f};
const float UNIT_POINTS[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f};
const float ATAN_POINTS[] = {0.0f, 0.4375f, 0.6875f, 1.1875f, 2.4375f, 1.0f, 1e18f};

const Function FUNCTIONS[] = {
    {"sin", kr::math::Sin, LibSin, -25.13f, 25.13f, ANGLE_POINTS, 10},
    {"cos", kr::math::Cos, LibCos, -25.13f, 25.13f, ANGLE_POINTS, 10},
    {"tan", kr::math::Tan, LibTan, -25.13f, 25.13f, ANGLE_POINTS, 10},
    {"asin", kr::math::ASin, LibASin, -1.0f, 1.0f, UNIT_POINTS, 5},
    {"acos", kr::math::ACos, LibACos, -1.0f, 1.0f, UNIT_POINTS, 5},
    {"atan", kr::math::ATan, LibATan, -64.0f, 64.0f, ATAN_POINTS, 7},
};

uint32_t FloatBits(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}

float BitsFloat(uint32_t b) {
    float f;
    memcpy(&f, &b, sizeof f);
    return f;
}

struct Tally {
    uint64_t checked = 0, differ = 0;
};

void Check(const Function &fn, float x, Tally &tally) {
    const float ours = (float)fn.ours((double)x);
    const float libm = (float)fn.libm((double)x);
    ++tally.checked;
    // Two NaNs agree whatever their payloads.
    if (FloatBits(ours) == FloatBits(libm) || (ours != ours && libm != libm)) return;
    ++tally.differ;
    if (tally.differ <= 50)
        printf("%s(%a = %.9g): ours %08x (%.9g), C library %08x (%.9g)\n", fn.name, (double)x,
               (double)x, FloatBits(ours), (double)ours, FloatBits(libm), (double)libm);
}

uint32_t Next(uint64_t &state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (uint32_t)(state >> 32);
}

void Sweep(const Function &fn, uint64_t count, Tally &tally) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const uint64_t third = count / 3;
    for (uint64_t i = 0; i < third; ++i) Check(fn, BitsFloat(Next(state)), tally);
    for (uint64_t i = 0; i < third; ++i) {
        const double u = Next(state) * 0x1p-32;
        Check(fn, (float)(fn.low + u * ((double)fn.high - fn.low)), tally);
    }
    // The rest: consecutive floats on both sides of each hard point.
    const uint64_t run = (count - 2 * third) / (2 * (uint64_t)fn.hardCount);
    for (int h = 0; h < fn.hardCount; ++h) {
        const uint32_t centre = FloatBits(fn.hard[h]);
        for (uint64_t i = 0; i < run; ++i) {
            Check(fn, BitsFloat(centre + (uint32_t)i), tally);
            Check(fn, BitsFloat((centre ^ 0x80000000u) + (uint32_t)i), tally);
        }
    }
}

void SweepAll(const Function &fn, Tally &tally) {
    uint32_t b = 0;
    do {
        Check(fn, BitsFloat(b), tally);
    } while (++b != 0);
}

}  // namespace

int main(int argc, char **argv) {
    const bool all = argc > 1 && strcmp(argv[1], "--all") == 0;
    const uint64_t count = (argc > 1 && !all) ? strtoull(argv[1], nullptr, 10) : 10000000ull;
    int status = 0;
    for (const Function &fn : FUNCTIONS) {
        bool chosen = !all || argc == 2;
        for (int a = 2; all && a < argc; ++a) chosen = chosen || strcmp(argv[a], fn.name) == 0;
        if (!chosen) continue;
        Tally tally;
        if (all)
            SweepAll(fn, tally);
        else
            Sweep(fn, count, tally);
        printf("%-5s %llu inputs, %llu differ\n", fn.name, (unsigned long long)tally.checked,
               (unsigned long long)tally.differ);
        if (tally.differ) status = 1;
    }
    return status;
}
