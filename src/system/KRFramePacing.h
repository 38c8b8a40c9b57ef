/*
 * KRFramePacing.h - what the frame's end does before its spin, where the
 * host needs it. Internal to the frame-rate controller.
 *
 * A browser tab runs the game on the page's own thread: it shows nothing
 * and hears no key until the game gives the thread back, so there the rest
 * of each frame is slept in whole milliseconds first and the spin holds
 * only what is left. Everywhere else the spin is the whole wait. The build
 * chooses the definition (KRFramePacing.cpp, or web/KRFramePacing.cpp).
 */
#ifndef KR_FRAME_PACING_H
#define KR_FRAME_PACING_H

namespace kr {

// Sleeps the whole milliseconds left (but one) of a frame that started at
// frameStartTime and lasts at least minFrameTime (seconds, as the time rule
// gives them), and gives the host its turn; returns before the frame's end.
void RestBeforeFrameWait(double frameStartTime, double minFrameTime);

}  // namespace kr

#endif  // KR_FRAME_PACING_H
