/*
 * host/host_internal.h (browser) - what the browser host's files share.
 *
 * The web build puts this folder first on the host's include path, so the
 * host files that do not depend on SDL (host_keys.cpp) build unchanged on
 * top of it. Included only by the host's own sources.
 */
#ifndef KR_PLATFORM_HOST_INTERNAL_H
#define KR_PLATFORM_HOST_INTERNAL_H

#include <string>

#include "host/host.h"

namespace kr::host {

// The one window of a page: the canvas the page gives us.
struct Window {
    std::string title;
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool shown = false;
};

// The live window, or null.
Window* TheWindow();

// ---- keyboard state, shared by the event pump and ReadKeys ----
// The set-1 scan code (extended keys with 0x80) of a KeyboardEvent.code
// such as "KeyA" or "ArrowLeft", or 0 for a key a PC keyboard does not
// have.
uint8_t DikFromKeyCode(const char* code);
// Records a key going down or up; the pump calls it for every key event,
// real or injected, before the event reaches the sink.
void OnKey(uint8_t dik, bool down);

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_INTERNAL_H
