/*
 * KRUtility.h - internals of the utility module (KRUtility.cpp) that the
 * frame-rate controller and the project's tests share: the rule that turns
 * a counter value into seconds, the counter read as seconds, and the mapping of a drawn integer to
 * KRRandFloat's result. Not part of the public API.
 */
#ifndef KR_UTILITY_H
#define KR_UTILITY_H

#include <stdint.h>

namespace kr {

// Seconds since the counter's origin for count c at frequency f (counts per
// second). The whole seconds are divided off in integers first, so floating
// point only ever sees a count below one second and a whole number of
// seconds, and no count is rounded before the division however large it
// grows. Only differences of such times carry meaning.
inline double SecondsFromCount(int64_t c, int64_t f) {
    int64_t whole = c / f;  // truncates toward zero
    int64_t rest = c - whole * f;
    return (double)rest / (double)f + (double)whole;
}

// The counter now, in seconds (SecondsFromCount), its frequency read
// afresh: KRGetTime's clock, and the frame-rate controller's.
double CounterSeconds();

// KRRandFloat's result for a drawn integer k in 0..32767: k / 32767,
// divided in double and rounded once to float.
float RandFloatFromDraw(int k);

}  // namespace kr

#endif  // KR_UTILITY_H
