/*
 * host/web/web_host.h - what the browser backend's files share.
 * Included only by the browser backend's sources (and their tests).
 */
#ifndef KR_PLATFORM_HOST_WEB_HOST_H
#define KR_PLATFORM_HOST_WEB_HOST_H

#include <string>

#include "host/host.h"
#include "host/host_core.h"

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
// Queues the window's activation if the page has the keyboard focus
// (web_events.cpp), as a desktop window is activated when it is shown.
void QueueFocusIfPageHasIt(Window* window);

// The set-1 scan code (extended keys with 0x80) of a KeyboardEvent.code
// such as "KeyA" or "ArrowLeft", or 0 for a key a PC keyboard does not
// have (web_keymap.cpp).
uint8_t DikFromKeyCode(const char* code);

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_WEB_HOST_H
