/*
 * host/host_x11_keys.cpp - what the keyboard needs from X itself under
 * SDL's x11 driver: the keys already held when a window gains the focus,
 * and X's keycode of each key event.
 *
 * X tells a window nothing of keys that went down while another window had
 * the focus, and SDL, when the focus comes back, reports only the modifiers
 * among the keys held. So when a window gains the focus the held keys are
 * asked of X (XQueryKeymap) and each is sent to the window as a KeyPress of
 * its own: SDL maps it as it maps every key, and the pump delivers it like
 * a real one, within the same pump (XSync has queued it). A key SDL already
 * counts as down comes back as an autorepeat, which changes nothing. A key
 * let go between the question and the sent press would read held for good
 * (its release came first), so X is asked again as each sent press comes
 * back, and a press no longer true is dropped.
 *
 * SDL's scancodes confuse a few keys that X's keycodes tell apart (see
 * kX11Keys in host_keymap.cpp). SDL hands each X event to an event filter,
 * as a system event, just before the key event it makes of it; the filter
 * writes the keycode into that key event's unused field and drops the
 * system event, so the queue holds no more than before. X key events SDL
 * makes nothing of, but the keymap knows, stay queued for the pump.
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

bool IsHeld(Display* display, unsigned keycode) {
    const Xlib* x = LoadXlib();
    if (!x) return true;
    char held[32] = {};
    x->queryKeymap(display, held);
    return keycode < 256 && (held[keycode / 8] & (1 << (keycode % 8)));
}

// The keycode of the X key event SDL is turning into a key event now.
unsigned sPendingKeycode = 0;
bool sDropPendingKey = false;  // that event is a sent press gone stale
bool sResent[256];             // keycodes of presses sent, not yet back

// True for a press this file sent that X no longer holds.
bool IsStaleResend(const XKeyEvent& key) {
    if (!key.send_event || key.keycode >= 256 || !sResent[key.keycode]) return false;
    sResent[key.keycode] = false;
    return !IsHeld(key.display, key.keycode);
}
SDL_EventFilter sNextFilter = nullptr;  // a filter set before ours
void* sNextFilterUser = nullptr;

bool IsUnreportedKey(unsigned keycode) {
    return DikFromSdlKey(SDL_SCANCODE_UNKNOWN, keycode) != 0;
}

int SDLCALL FilterKeyEvents(void*, SDL_Event* event) {
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg &&
        event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (x.type == KeyPress || x.type == KeyRelease) {
            sPendingKeycode = x.xkey.keycode;
            sDropPendingKey = x.type == KeyPress && IsStaleResend(x.xkey);
            if (IsUnreportedKey(x.xkey.keycode)) return sDropPendingKey ? 0 : 1;
        } else {
            sPendingKeycode = 0;
            sDropPendingKey = false;
        }
        return 0;  // nobody else asked for system events
    }
    if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
        // SDL makes key events of its own too (releases when the focus
        // goes, modifiers when it comes back): those follow no X key event.
        event->key.keysym.unused = sPendingKeycode;
        const bool drop = sDropPendingKey;
        sPendingKeycode = 0;
        sDropPendingKey = false;
        if (drop) return 0;
    }
    return sNextFilter ? sNextFilter(sNextFilterUser, event) : 1;
}

}  // namespace

void WatchX11Keys() {
    static bool watching = false;
    if (watching) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    watching = true;
    SDL_GetEventFilter(&sNextFilter, &sNextFilterUser);
    SDL_SetEventFilter(FilterKeyEvents, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

uint8_t X11KeyDik(const SDL_KeyboardEvent& key) {
    return DikFromSdlKey(key.keysym.scancode, key.keysym.unused);
}

bool X11KeyEvent(const SDL_SysWMEvent& event, Event* out) {
    if (!event.msg || event.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.msg->msg.x11.event;
    if ((x.type != KeyPress && x.type != KeyRelease) || !IsUnreportedKey(x.xkey.keycode))
        return false;
    out->type = x.type == KeyPress ? Event::kKeyDown : Event::kKeyUp;
    // X sends keys to the focused window; SDL knows which of ours it is.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    out->window = focus ? FindWindow(SDL_GetWindowID(focus)) : nullptr;
    out->dik = DikFromSdlKey(SDL_SCANCODE_UNKNOWN, x.xkey.keycode);
    // X's autorepeat (detectable, as SDL sets it) repeats the press alone.
    out->repeat = false;
    return true;
}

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
        if (x->sendEvent(display, info.info.x11.window, False, KeyPressMask, &event))
            sResent[keycode] = sent = true;
    }
    if (sent) x->sync(display, False);
}

#else  // SDL built without X11

void ResendHeldKeys(Window*) {}
void WatchX11Keys() {}
uint8_t X11KeyDik(const SDL_KeyboardEvent& key) {
    return DikFromSdlScancode(key.keysym.scancode);
}
bool X11KeyEvent(const SDL_SysWMEvent&, Event*) { return false; }

#endif

}  // namespace kr::host
