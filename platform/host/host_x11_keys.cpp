/*
 * host/host_x11_keys.cpp - what the keyboard needs from X itself under
 * SDL's x11 driver: the keys already held when a window gains the focus.
 *
 * X tells a window nothing of keys that went down while another window had
 * the focus, and SDL, when the focus comes back, reports only the modifiers
 * among the keys held. So when a window gains the focus the held keys are
 * asked of X (XQueryKeymap) and each is sent to the window as a KeyPress of
 * its own: SDL maps it as it maps every key, and the pump delivers it like
 * a real one, within the same pump (XSync has queued it). A key SDL already
 * counts as down comes back as an autorepeat, which changes nothing.
 *
 * Depends on SDL (the window's X display, and libX11, which SDL's driver has
 * loaded: no link-time dependency) and on Xlib's headers. Does nothing under
 * other drivers, and never reads or changes the key state itself.
 */
#include "host/host_internal.h"

// After our own headers: Xlib's macros (Bool, None, ...) reach only this file.
#include <SDL_syswm.h>

namespace kr::host {

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

struct Xlib {
    int (*queryKeymap)(Display*, char[32]);
    Status (*sendEvent)(Display*, ::Window, Bool, long, XEvent*);
    int (*sync)(Display*, Bool);
    ::Window (*defaultRootWindow)(Display*);
};

// Null when libX11 cannot be had (then held keys wait for X to repeat them).
const Xlib* LoadXlib() {
    static bool tried = false;
    static Xlib xlib;
    static bool loaded = false;
    if (tried) return loaded ? &xlib : nullptr;
    tried = true;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return nullptr;
    xlib.queryKeymap = reinterpret_cast<decltype(xlib.queryKeymap)>(
        SDL_LoadFunction(lib, "XQueryKeymap"));
    xlib.sendEvent = reinterpret_cast<decltype(xlib.sendEvent)>(
        SDL_LoadFunction(lib, "XSendEvent"));
    xlib.sync = reinterpret_cast<decltype(xlib.sync)>(SDL_LoadFunction(lib, "XSync"));
    xlib.defaultRootWindow = reinterpret_cast<decltype(xlib.defaultRootWindow)>(
        SDL_LoadFunction(lib, "XDefaultRootWindow"));
    loaded = xlib.queryKeymap && xlib.sendEvent && xlib.sync && xlib.defaultRootWindow;
    return loaded ? &xlib : nullptr;
}

}  // namespace

void ResendHeldKeys(Window* window) {
    if (!window || !window->sdl) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    const Xlib* x = LoadXlib();
    if (!x) return;
    Display* display = info.info.x11.display;
    char held[32] = {};
    x->queryKeymap(display, held);
    bool sent = false;
    // X keycodes run from 8 to 255.
    for (int keycode = 8; keycode < 256; ++keycode) {
        if (!(held[keycode / 8] & (1 << (keycode % 8)))) continue;
        XEvent event = {};
        event.xkey.type = KeyPress;
        event.xkey.display = display;
        event.xkey.window = info.info.x11.window;
        event.xkey.root = x->defaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = static_cast<unsigned>(keycode);
        event.xkey.same_screen = True;
        x->sendEvent(display, info.info.x11.window, False, KeyPressMask, &event);
        sent = true;
    }
    if (sent) x->sync(display, False);
}

#else  // SDL built without X11

void ResendHeldKeys(Window*) {}

#endif

}  // namespace kr::host
