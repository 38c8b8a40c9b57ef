/*
 * pump/krondel_side.cpp - the library's side of the pump benchmarks: a
 * game started with KRSysInit in a real X window, its loop as a game
 * writes it (KRSysFrameStart, KRInputUpdate, KRSysFrameEnd).
 */
#include <SDL_syswm.h>

#include "KRFrameRateController.h"
#include "KRGraphics.h"
#include "KRInput.h"
#include "KRSystem.h"
#include "host/sdl/sdl_host.h"
#include "platform/dinput8.h"
#include "pump_bench.h"
#include "system/KRSystemState.h"
#include "win32/win32_internal.h"

namespace pump {
namespace {

constexpr int kWidth = 320, kHeight = 240;
double sMarkerSeen = 0;  // when the flood's last key went down
// A second of frames before measuring: start-up's own traffic (focus,
// exposure) has settled by then.
constexpr int kWarmUpFrames = 60;

// Starts the game with its window focused and active; false on failure.
bool StartGame() {
    if (!KRSysInit(nullptr, SW_SHOW, kWidth, kHeight, nullptr)) return false;
    kr::host::Window* window = kr::win32::HostWindow(gKRWinHandle);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window->sdl, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        fprintf(stderr, "bench_pump: no X11 window (is DISPLAY set?)\n");
        return false;
    }
    // ShowWindow has made the window active already; the server's focus
    // is what sends it the keys.
    if (!FocusXWindow(info.info.x11.window)) return false;
    for (int frame = 0; frame < 10; ++frame) {
        KRSysFrameStart();
        KRInputUpdate();
        KRSysFrameEnd();
    }
    // Whatever start-up left in the queue is handled before measuring.
    for (int i = 0; i < 100; ++i) KRSysUpdate();
    return gKRSysAppActive != 0;
}

}  // namespace

std::vector<double> KrondelIdlePump(int frames) {
    if (!StartGame()) return {};
    KRFrameRateControllerInit(60);
    // KRSysFrameEnd's own steps, with its message step timed: the pump
    // right after the frame's wait, as every frame meets it.
    std::vector<double> costs;
    for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
        KRSysFrameStart();
        KRInputUpdate();
        KRGfxEnd();
        KRFrameRateControllerEnd();
        const double start = Now();
        KRSysUpdate();
        if (frame >= kWarmUpFrames) costs.push_back(Now() - start);
    }
    return costs;
}

std::vector<double> KrondelLoopIntervals(int frames) {
    if (!StartGame()) return {};
    KRFrameRateControllerInit(60);
    // The library's own start-to-start times: each frame end publishes the
    // interval between the last two frame starts its counter saw.
    std::vector<double> intervals;
    intervals.reserve((size_t)frames);
    for (int frame = 0; frame < kWarmUpFrames + frames + 1; ++frame) {
        KRSysFrameStart();
        KRInputUpdate();
        KRSysFrameEnd();
        if (frame > kWarmUpFrames) intervals.push_back(gKRFrameTime);
    }
    return intervals;
}

std::vector<double> KrondelBacklog(long events) {
    if (!StartGame()) return {};
    // The host hears of every key change, however many the keyboard's
    // buffers can hold: the flood is read when its last key went down.
    kr::host::WatchKeys(
        [](uint8_t dik, bool down, void*) {
            if (dik == DIK_F12 && down && sMarkerSeen == 0) sMarkerSeen = Now();
        },
        nullptr);
    KRFrameRateControllerInit(60);
    const double sent = SendKeyFlood(events);
    if (sent == 0) return {};
    return MeasureBacklog(
        sent,
        [] {
            KRSysFrameStart();
            KRInputUpdate();
            KRSysFrameEnd();
        },
        [] { return sMarkerSeen; });
}

}  // namespace pump
