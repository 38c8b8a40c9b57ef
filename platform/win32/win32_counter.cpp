/*
 * win32/win32_counter.cpp - the high-resolution performance counter
 * (QueryPerformanceFrequency, QueryPerformanceCounter).
 *
 * The counter is CLOCK_MONOTONIC read in nanoseconds, so its frequency is a
 * constant 10^9 and it never goes backwards, which is all the frame-rate
 * controller relies on. Depends on the C library's clock_gettime only; it
 * keeps no state and does not touch the host.
 */
#include "platform/win32.h"

#include <time.h>

namespace {

constexpr LONGLONG COUNTS_PER_SECOND = 1000000000;

}  // namespace

extern "C" {

KR_PLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    if (!lpFrequency) return FALSE;
    lpFrequency->QuadPart = COUNTS_PER_SECOND;
    return TRUE;
}

KR_PLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    if (!lpPerformanceCount) return FALSE;
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return FALSE;
    lpPerformanceCount->QuadPart =
        (LONGLONG)now.tv_sec * COUNTS_PER_SECOND + (LONGLONG)now.tv_nsec;
    return TRUE;
}

}  // extern "C"
