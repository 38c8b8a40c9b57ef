/*
 * support/sdl_frame.h - what the SDL2 renderer scenes of the benchmarks
 * share: one frame (cleared to opaque black, drawn, presented) and the
 * read of one pixel that waits for the frames before.
 *
 * Depends on: SDL2. Header only: bench/support holds no program.
 */
#ifndef KR_BENCH_SUPPORT_SDL_FRAME_H
#define KR_BENCH_SUPPORT_SDL_FRAME_H

#include <SDL.h>

namespace bench::sdl {

template <typename Draw>
void Frame(SDL_Renderer* renderer, Draw draw) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    draw();
    SDL_RenderPresent(renderer);
}

inline Uint32 FirstPixel(SDL_Renderer* renderer) {
    const SDL_Rect one = {0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}

}  // namespace bench::sdl

#endif  // KR_BENCH_SUPPORT_SDL_FRAME_H
