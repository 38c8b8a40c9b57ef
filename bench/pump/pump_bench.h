/*
 * pump/pump_bench.h - what the message-pump benchmarks share: running a
 * measurement in a child process of its own, driving the X server (focus,
 * XTest key floods), and the Krondel and plain-SDL sides measured.
 *
 * Every measurement runs in a forked child that starts SDL and its window
 * from nothing, so that Krondel and plain SDL never share a connection, an
 * event filter or a queue, and each run meets a fresh X connection. The
 * program needs an X server (DISPLAY); it measures nothing headless.
 *
 * Depends on: SDL2, Xlib and XTest, the library (KR API) and its platform
 * layer's internals (the host window behind the game's window).
 */
#ifndef KR_BENCH_PUMP_PUMP_BENCH_H
#define KR_BENCH_PUMP_PUMP_BENCH_H

#include <stdint.h>

#include <functional>
#include <vector>

namespace pump {

// ---- child processes (child.cpp) ----
// Runs body in a forked child and returns the numbers it produced, or an
// empty list when the child failed (its reason goes to standard error).
std::vector<double> RunInChild(const std::function<std::vector<double>()>& body);
// Seconds on CLOCK_MONOTONIC.
double Now();
// Busy-waits until Now() reaches the deadline.
void SpinUntil(double deadline);
// Runs frames of a loop that meets a flood sent at `sent` until two
// seconds after seen() first gives the time the flood's last key arrived
// (0 until then), or a minute: {longest start-to-start frame, drain time},
// the drain negative when the key never came.
std::vector<double> MeasureBacklog(double sent, const std::function<void()>& frame,
                                   const std::function<double()>& seen);

// ---- the X server (x_input.cpp) ----
// Gives the input focus to the X window (keys then go to it); false when
// the server did not.
bool FocusXWindow(unsigned long xid);
// Sends `events` XTest key events (a press and a release of the letters a
// to j in turn), then a tap of F12 as the flood's last key, and waits until
// the server has taken them all. Returns Now() at that moment, or 0.
double SendKeyFlood(long events);

// ---- what is measured ----
// Results are in seconds.
// The library's message step (KRSysUpdate), or plain SDL's SDL_PollEvent,
// with nothing pending, right after each frame's wait: its time, frame by
// frame.
std::vector<double> KrondelIdlePump(int frames);
std::vector<double> SdlIdlePump(int frames);
// A 60 fps Krondel loop: every start-to-start interval, as the library's
// frame-rate controller measures it (gKRFrameTime).
std::vector<double> KrondelLoopIntervals(int frames);
// The same controller with no window and no pump, with or without one
// system call after each wait (floor.cpp).
std::vector<double> ControllerIntervals(int frames, bool oneSyscall);
// A 60 fps loop meeting a backlog of key events: {longest frame, drain},
// drain negative when F12 never arrived.
std::vector<double> KrondelBacklog(long events);
std::vector<double> SdlBacklog(long events);

}  // namespace pump

#endif  // KR_BENCH_PUMP_PUMP_BENCH_H
