/*
 * pump/sdl_side.cpp - plain SDL beside the library: one window, the loop a
 * plain SDL game writes (every pending event each frame), paced to 60 fps
 * by spinning as the library's controller does.
 */
#include <SDL.h>
#include <SDL_syswm.h>
#include <stdio.h>

#include "pump_bench.h"

namespace pump {
namespace {

constexpr double kFrame = 1.0 / 60.0;

SDL_Window* StartWindow() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_Window* window = SDL_CreateWindow("SDL", 100, 100, 320, 240, SDL_WINDOW_SHOWN);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        fprintf(stderr, "bench_pump: no X11 window (is DISPLAY set?)\n");
        return nullptr;
    }
    bool focused = false;
    for (int frame = 0; frame < 600 && !focused; ++frame) {
        if (frame % 60 == 0) FocusXWindow(info.info.x11.window);
        const double start = Now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused = true;
        SpinUntil(start + kFrame);
    }
    return focused ? window : nullptr;
}

}  // namespace

std::vector<double> SdlIdlePump(int frames) {
    if (StartWindow() == nullptr) return {};
    // One poll right after each frame's spin, as a game's loop meets it.
    std::vector<double> costs;
    double deadline = Now();
    for (int frame = 0; frame < 60 + frames; ++frame) {
        deadline += kFrame;
        SpinUntil(deadline);
        const double start = Now();
        SDL_Event e;
        SDL_PollEvent(&e);
        if (frame >= 60) costs.push_back(Now() - start);
    }
    return costs;
}

std::vector<double> SdlBacklog(long events) {
    if (StartWindow() == nullptr) return {};
    const double sent = SendKeyFlood(events);
    if (sent == 0) return {};
    static double markerSeen = 0;
    return MeasureBacklog(
        sent,
        [] {
            const double start = Now();
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (markerSeen == 0 && e.type == SDL_KEYDOWN &&
                    e.key.keysym.scancode == SDL_SCANCODE_F12)
                    markerSeen = Now();
            SpinUntil(start + kFrame);
        },
        [] { return markerSeen; });
}

}  // namespace pump
