/*
 * KRFrameRateController.cpp - holds frames to a minimum duration and
 * publishes the frame time and the frame counter.
 *
 * Depends on the platform's high-resolution counter (QueryPerformance*) and
 * on the utility module's counts-to-seconds rule. The wait at the frame's
 * end spins on the counter: sleeping would hand the frame's length to the
 * scheduler, whose wake-up is late by tens of microseconds or more. This
 * module does not pump messages or touch the device; KRSysFrameStart and
 * KRSysFrameEnd wrap it for that. A host that needs the thread back every
 * frame (the browser) sleeps the frame's whole milliseconds first
 * (KRFramePacing.h); the spin then holds only the rest.
 */
#include "KRFrameRateController.h"

#include "common/KRDiag.h"
#include "platform/win32.h"
#include "system/KRFramePacing.h"
#include "system/KRUtility.h"

extern "C" {

KR_API double gKRFrameTime = 0.0;
KR_API uint32_t gKRFrameCounter = 0;

}  // extern "C"

// All zero at load: until an Init, the minimum frame time is 0 and no frame
// waits.
static double sMaxFrameRate = 0.0;      // frames per second, from Init
static double sMinFrameTime = 0.0;      // seconds, 1 / sMaxFrameRate
static uint64_t sCounterFrequency = 0;  // counts per second, read each Start
static double sSecondsPerCount = 0.0;   // 1 / sCounterFrequency
static uint64_t sFrameStartCount = 0;   // counter at this frame's Start
static double sFrameStartTime = 0.0;    // the same instant in seconds
static uint64_t sPrevFrameStartCount = 0;  // previous Start, or the last Init
static double sMeasuredFrameTime = 0.0;    // Start-to-Start, seconds

extern "C" {

KR_API void KRFrameRateControllerInit(int32_t frameRate) {
    // A rate of 0 would make the wait endless and a negative one would
    // publish negative frame times: refuse both where the typo is made.
    KR_ASSERT_PARM(frameRate > 0);

    gKRFrameCounter = 0;
    sMaxFrameRate = (double)frameRate;
    gKRFrameTime = sMinFrameTime = 1.0 / sMaxFrameRate;

    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    sPrevFrameStartCount = (uint64_t)count.QuadPart;
}

KR_API void KRFrameRateControllerStart(void) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&frequency);
    sCounterFrequency = (uint64_t)frequency.QuadPart;
    sSecondsPerCount = 1.0 / (double)sCounterFrequency;

    QueryPerformanceCounter(&count);
    sFrameStartCount = (uint64_t)count.QuadPart;
    sFrameStartTime = kr::SecondsFromCount(count.QuadPart, frequency.QuadPart);

    // Unsigned difference: it stays right across a wrap of the count.
    sMeasuredFrameTime =
        (double)(uint64_t)(sFrameStartCount - sPrevFrameStartCount) *
        sSecondsPerCount;
}

KR_API void KRFrameRateControllerEnd(void) {
    kr::RestBeforeFrameWait(sFrameStartTime, sMinFrameTime);
    // Always one look at the counter, however long the frame's work took.
    // The frequency is read afresh on each pass, as at Start, but the stored
    // one is left alone.
    while (kr::CounterSeconds() - sFrameStartTime < sMinFrameTime) {
    }

    // The interval measured when this frame started: one frame late, so that
    // it is a complete Start-to-Start duration.
    gKRFrameTime = sMeasuredFrameTime;
    ++gKRFrameCounter;
    sPrevFrameStartCount = sFrameStartCount;
}

KR_API void KRFrameRateControllerReset(void) {
    gKRFrameCounter = 0;
    // Before any Init there is no rate: 1 / 0 would make the next frame's
    // wait endless, so the frame time stays 0 and no frame waits, as at load.
    if (sMaxFrameRate <= 0.0) {
        gKRFrameTime = sMinFrameTime = 0.0;
        return;
    }
    gKRFrameTime = sMinFrameTime = 1.0 / sMaxFrameRate;
}

// nothrow as its target is: the two names are one function.
KR_API void KRSysReset(void)
    __attribute__((alias("KRFrameRateControllerReset"), nothrow));

}  // extern "C"
