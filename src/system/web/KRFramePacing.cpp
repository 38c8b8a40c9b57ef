/*
 * web/KRFramePacing.cpp - the frame's rest in the browser: the whole
 * milliseconds left but one are slept through emscripten's asynchronous
 * sleep, which unwinds the game's stack to the browser (ASYNCIFY) so that
 * it shows the frame and delivers the page's events, and comes back. The
 * controller's spin then holds what is left. The browser's timers wake up
 * to a millisecond late; the one kept back absorbs that, so that frames
 * keep their rate.
 *
 * A frame that has no time left still yields once (a sleep of 0), or the
 * tab would freeze under a game that cannot keep up. The browser clamps
 * nested timers to a few milliseconds, which such a frame pays; a frame
 * that keeps its rate does not.
 *
 * Depends on the counter (CounterSeconds); nothing
 * of the browser but emscripten_sleep.
 */
#include <emscripten/emscripten.h>
#include <math.h>

#include "system/KRFramePacing.h"
#include "system/KRUtility.h"

namespace kr {

void RestBeforeFrameWait(double frameStartTime, double minFrameTime) {
    const double left = minFrameTime - (CounterSeconds() - frameStartTime);
    const double wholeMs = left > 0.001 ? floor(left * 1000.0) - 1.0 : 0.0;
    emscripten_sleep((unsigned)wholeMs);
}

}  // namespace kr
