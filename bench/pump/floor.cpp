/*
 * pump/floor.cpp - the machine's own floor under a 60 fps loop's error:
 * the frame-rate controller alone (no window, no pump), and with one
 * system call right after each wait, the least any pump that asks the
 * window system can do. The first system call after a long spin costs far
 * more than later ones on some machines (virtual ones above all).
 */
#include <poll.h>

#include "KRFrameRateController.h"
#include "pump_bench.h"

namespace pump {

std::vector<double> ControllerIntervals(int frames, bool oneSyscall) {
    KRFrameRateControllerInit(60);
    std::vector<double> intervals;
    for (int frame = 0; frame < 60 + frames + 1; ++frame) {
        KRFrameRateControllerStart();
        KRFrameRateControllerEnd();
        if (oneSyscall) {
            pollfd none = {-1, 0, 0};
            poll(&none, 1, 0);
        }
        if (frame > 60) intervals.push_back(gKRFrameTime);
    }
    return intervals;
}

}  // namespace pump
