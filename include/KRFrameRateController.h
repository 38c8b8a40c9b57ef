/**
 * @file
 * KRFrameRateController.h - frame-rate control and time.
 *
 * The controller holds every frame to a minimum duration, 1 / frame rate,
 * by spinning on the high-resolution counter at the frame's end (it never
 * sleeps or yields, so a frame is as exact as the counter), and publishes
 * the frame time and the frame counter below. KRSysFrameStart and
 * KRSysFrameEnd call Start and End; KRSysInit primes the controller at 60
 * frames per second.
 *
 * Per frame: KRFrameRateControllerStart, the game's work,
 * KRFrameRateControllerEnd. Init and Reset are called between frames.
 *
 * Compiles as C99 and as C++.
 */
#ifndef KRFRAMERATECONTROLLER_H
#define KRFRAMERATECONTROLLER_H

#include "KRDefs.h"

KR_EXTERN_C_BEGIN

/** Seconds from the start of the previous frame to the start of the current
 * one, published at each frame end: while frame k+1 runs it holds the
 * duration of frame k-1. The first end after Init publishes the time from
 * Init to the first frame start. 1 / frame rate right after Init or Reset;
 * 0 at load. */
KR_API extern double gKRFrameTime;

/** Frames completed since the last Init or Reset; wraps from 2^32 - 1 to 0. */
KR_API extern uint32_t gKRFrameCounter;

/** Sets the frame rate, zeroes the frame counter, sets the frame time to
 * 1 / frameRate and restarts the measurement from now. May be called again
 * between frames to change the rate.
 * @param frameRate  frames per second, above 0: anything else ends the
 *                   process with a KR_ASSERT_PARM report */
KR_API void KRFrameRateControllerInit(int32_t frameRate);

/** Marks the start of a frame and measures the interval since the previous
 * frame's start (published at the frame's end). */
KR_API void KRFrameRateControllerStart(void);

/** Waits until the minimum frame time has passed since this frame's Start
 * (at least one look at the counter, never a sleep), then publishes
 * gKRFrameTime and counts the frame. */
KR_API void KRFrameRateControllerEnd(void);

/** Zeroes the frame counter and sets the frame time back to 1 / frame rate.
 * Reads no counter: the next published interval still runs from the last
 * recorded frame start. KRSysReset (KRSystem.h) is this same function. */
KR_API void KRFrameRateControllerReset(void);

/** The current time in seconds, read from the high-resolution counter. The
 * origin is the counter's own: only differences of times mean something.
 * Never decreases.
 * @param pTime  receives the time as well, when not null
 * @return the time in seconds */
KR_API double KRGetTime(double* pTime);

KR_EXTERN_C_END

#endif /* KRFRAMERATECONTROLLER_H */
