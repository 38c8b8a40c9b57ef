/*
 * KRFramePacing.cpp - the frame's rest on hosts that do not need the
 * thread back: nothing, so the frame-rate controller's spin is the whole
 * wait and frames keep the counter's exact length.
 */
#include "system/KRFramePacing.h"

namespace kr {

void RestBeforeFrameWait(double frameStartTime, double minFrameTime) {
    (void)frameStartTime;
    (void)minFrameTime;
}

}  // namespace kr
