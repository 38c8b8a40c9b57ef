/*
 * host/host_internal.h - what the host's own files share (SDL types).
 * Included only by the host's own sources.
 */
#ifndef KR_PLATFORM_HOST_INTERNAL_H
#define KR_PLATFORM_HOST_INTERNAL_H

#include <SDL.h>

#include <string>

#include "host/host.h"

namespace kr::host {

struct Window {
    SDL_Window* sdl = nullptr;
    Uint32 id = 0;
    std::string title;
};

// The window with this SDL id, or null.
Window* FindWindow(Uint32 sdlWindowId);

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_INTERNAL_H
