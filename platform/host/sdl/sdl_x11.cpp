/*
 * host/sdl/sdl_x11.cpp - what the event pump needs from X itself under
 * SDL's x11 driver: X's keycode of each key event, the keys already held
 * when a window gains the focus, and a pump that stays cheap whatever the
 * server sends.
 *
 * Keycodes. SDL's scancodes confuse a few keys that X's keycodes tell
 * apart (kX11Keys in sdl_keymap.cpp). SDL hands each X event to the event
 * filter, as a system event, just before the key event it makes of it;
 * the filter remembers the keycode for that key event and drops the system
 * event. X key events SDL makes nothing of, but the keymap knows, become
 * events of ours.
 *
 * Held keys. X tells a window nothing of keys that went down while another
 * window had the focus, and SDL, when the focus comes back, reports only
 * the modifiers among them. So when a window gains the focus the held keys
 * are asked of X (XQueryKeymap) and each is sent to the window as a
 * KeyPress of its own: SDL maps it as it maps every key, and the pump
 * delivers it within the same pump (XSync has queued it). A key SDL
 * already counts as down comes back as an autorepeat, which changes
 * nothing. A key let go between the question and the sent press would
 * read held for good (its release came first), so X is asked again as each
 * sent press comes back, and a press no longer true is dropped.
 *
 * Releases. For every KeyRelease it handles, SDL's X11 backend asks
 * whether a press of the same key follows within a millisecond anywhere in
 * Xlib's queue (its test for autorepeat), with a predicate that never
 * matches: every release walks the whole queue, so a backlog of n key
 * events costs n^2 / 2 steps, and a backlog's releases that do meet a later
 * press of their key are taken for autorepeat and lost. With detectable
 * autorepeat (SDL asks X for it) X sends no releases for autorepeat at
 * all, so the test only costs. So before SDL reads Xlib's queue, each
 * KeyRelease in it becomes a ClientMessage of our own (same window,
 * keycode, time and modifiers), in place: SDL walks past it, and when SDL
 * dispatches it the pump makes it the key's release, in its place among
 * the other events. Releases that come in while SDL pumps are caught as
 * SDL dispatches events, and one that SDL still meets first is given back
 * here when SDL's test would drop it. SDL never hears of these releases,
 * so its key state is no guide (sdl_events.cpp keeps its own). A release
 * is taken over only once its key is known (a press of it was reported or
 * waits ahead of it); the set-1 code is the press's.
 *
 * Idle pumps. With nothing from the server in Xlib's queue or on the
 * socket, SDL's pump would only make its failing reads: the pump skips it
 * and looks at the socket once. It pumps in full for kSettleTime after any
 * traffic, and at least every kFullPumpInterval, often enough for SDL to
 * keep the screen saver off (it nudges the server while pumped).
 *
 * Depends on SDL (the X display it uses, and libX11, which SDL's driver has
 * loaded: no link-time dependency) and on Xlib's headers. Does nothing
 * under other drivers, takes no release over from a server without
 * detectable autorepeat (SDL's test is needed there), and never reads or
 * changes the key state itself.
 */
#include <poll.h>
#include <string.h>
#include <time.h>

#include "host/sdl/sdl_host.h"

// After our own headers: Xlib's macros (Bool, None, ...) reach only this file.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>

namespace kr::host {

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

constexpr double kFullPumpInterval = 10.0;  // seconds
constexpr double kSettleTime = 0.25;  // seconds

// The Xlib functions this file calls, from the libX11 SDL has loaded.
struct Xlib {
    int (*queryKeymap)(Display*, char[32]);
    Status (*sendEvent)(Display*, ::Window, Bool, long, XEvent*);
    int (*sync)(Display*, Bool);
    ::Window (*defaultRootWindow)(Display*);
    Bool (*checkIfEvent)(Display*, XEvent*, Bool (*)(Display*, XEvent*, XPointer),
                         XPointer);
    Atom (*internAtom)(Display*, const char*, Bool);
    Bool (*getDetectableAutoRepeat)(Display*, Bool*);
};

Xlib sX;
Display* sDisplay = nullptr;  // SDL's connection, once Attach has seen it
bool sActive = false;         // releases are taken over
Atom sReleaseAtom = 0;
double sLastFullPump = -1e9, sLastTraffic = -1e9;
// Xlib's queue as the last pass left it, less what SDL has taken since.
int sExpectedQueue = 0;
// Per X keycode: the set-1 code its last reported press had (0: none yet).
uint8_t sKeycodeDik[256];
// The keycode of the X key event SDL is turning into a key event now.
unsigned sPendingKeycode = 0;
bool sDropPendingKey = false;  // that event is a sent press gone stale
bool sResent[256];             // keycodes of presses sent, not yet back

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

template <typename F>
bool Load(void* lib, const char* name, F* f) {
    *f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return *f != nullptr;
}

bool LoadXlib() {
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return false;
    bool ok = Load(lib, "XQueryKeymap", &sX.queryKeymap);
    ok = Load(lib, "XSendEvent", &sX.sendEvent) && ok;
    ok = Load(lib, "XSync", &sX.sync) && ok;
    ok = Load(lib, "XDefaultRootWindow", &sX.defaultRootWindow) && ok;
    ok = Load(lib, "XCheckIfEvent", &sX.checkIfEvent) && ok;
    ok = Load(lib, "XInternAtom", &sX.internAtom) && ok;
    ok = Load(lib, "XkbGetDetectableAutoRepeat", &sX.getDetectableAutoRepeat) && ok;
    return ok;
}

// SDL's display, from the first X event SDL dispatches or the first window
// asked about, whichever comes first. Without libX11's functions sDisplay
// stays null and nothing is taken over.
void Attach(Display* display) {
    static bool tried = false;
    if (tried || display == nullptr) return;
    tried = true;
    if (!LoadXlib()) return;
    sDisplay = display;
    Bool detectable = False;
    sActive = sX.getDetectableAutoRepeat(display, &detectable) && detectable;
    sReleaseAtom = sX.internAtom(display, "_KRONDEL_KEY_RELEASE", False);
    if (sReleaseAtom == 0) sActive = false;
}

// The X event behind a system event, or null under another subsystem.
const XEvent* XEventOf(const SDL_SysWMEvent& event) {
    if (!event.msg || event.msg->subsystem != SDL_SYSWM_X11) return nullptr;
    return &event.msg->msg.x11.event;
}

// X sends keys to the focused window; SDL knows which of ours it is.
Window* FocusedWindow() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus ? FindWindow(SDL_GetWindowID(focus)) : nullptr;
}

bool IsHeld(unsigned keycode) {
    if (sDisplay == nullptr) return true;
    char held[32] = {};
    sX.queryKeymap(sDisplay, held);
    return keycode < 256 && (held[keycode / 8] & (1 << (keycode % 8)));
}

// True for a press this file sent that X no longer holds.
bool IsStaleResend(const XKeyEvent& key) {
    if (!key.send_event || key.keycode >= 256 || !sResent[key.keycode]) return false;
    sResent[key.keycode] = false;
    return !IsHeld(key.keycode);
}

bool IsUnreportedKey(unsigned keycode) {
    return DikFromSdlKey(SDL_SCANCODE_UNKNOWN, keycode) != 0;
}

// The walk of one pass: keycodes pressed ahead in the queue, and whether a
// press that SDL's test would take the release being dispatched (if any)
// for an autorepeat of waits in it.
struct Walk {
    bool pressed[256];
    unsigned releaseKeycode;  // 0: no release is being dispatched
    Time releaseTime;
    bool repeatFollows;
};

// Called by Xlib for each queued event, in order; never matches, so
// nothing is dequeued. Must not call Xlib.
Bool HideRelease(Display*, XEvent* event, XPointer arg) {
    Walk* walk = reinterpret_cast<Walk*>(arg);
    if (event->type == KeyPress) {
        const unsigned keycode = event->xkey.keycode & 0xFF;
        walk->pressed[keycode] = true;
        // SDL's own test, as it makes it.
        if (keycode == walk->releaseKeycode && event->xkey.time - walk->releaseTime <= 1)
            walk->repeatFollows = true;
    } else if (event->type == KeyRelease) {
        const XKeyEvent key = event->xkey;
        const unsigned keycode = key.keycode & 0xFF;
        if (sKeycodeDik[keycode] == 0 && !walk->pressed[keycode]) return False;
        XClientMessageEvent& message = event->xclient;
        message.type = ClientMessage;
        message.window = key.window;
        message.message_type = sReleaseAtom;
        message.format = 32;
        memset(message.data.l, 0, sizeof message.data.l);
        message.data.l[0] = (long)keycode;
        message.data.l[1] = (long)key.time;
        message.data.l[2] = (long)key.state;
    }
    return False;
}

// One pass over Xlib's queue and whatever the server has sent since.
// Given the release SDL is dispatching, tells whether SDL will take it for
// an autorepeat.
bool HidePass(const XKeyEvent* dispatched = nullptr) {
    Walk walk;
    memset(&walk, 0, sizeof walk);
    if (dispatched) {
        walk.releaseKeycode = dispatched->keycode & 0xFF;
        walk.releaseTime = dispatched->time;
    }
    XEvent unused;
    sX.checkIfEvent(sDisplay, &unused, HideRelease, reinterpret_cast<XPointer>(&walk));
    sExpectedQueue = QLength(sDisplay);
    return walk.repeatFollows;
}

// The release of a keycode as ours; false when its key was never reported.
bool GiveRelease(unsigned keycode, Event* out) {
    const uint8_t dik = sKeycodeDik[keycode & 0xFF];
    if (dik == 0) return false;
    out->type = Event::kKeyUp;
    out->window = FocusedWindow();
    out->dik = dik;
    return true;
}

// A release this file takes over, as SDL dispatches the X event x.
bool TakeRelease(const XEvent& x, Event* out) {
    Attach(x.xany.display);
    if (x.xany.display != sDisplay) return false;
    sLastTraffic = Now();
    if (!sActive) return false;
    // SDL took this event off the queue.
    if (sExpectedQueue > 0) --sExpectedQueue;
    if (x.type == KeyRelease) {
        // A release that came in so late that SDL saw it first (it read
        // the socket while it pumps): SDL walks the queue for it, and if
        // it will take it for an autorepeat and drop it, it is ours.
        return HidePass(&x.xkey) && GiveRelease(x.xkey.keycode, out);
    }
    // What is queued beyond the rest came in while SDL pumps and may hold
    // releases; and once the queue is empty SDL reads the socket itself,
    // so the socket is read and walked first.
    if (QLength(sDisplay) == 0 || QLength(sDisplay) > sExpectedQueue) HidePass();
    if (x.type != ClientMessage || x.xclient.message_type != sReleaseAtom) return false;
    return GiveRelease((unsigned)x.xclient.data.l[0], out);
}

}  // namespace

void X11Start() {
    static bool started = false;
    if (started) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    started = true;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11PumpDue() {
    if (sDisplay == nullptr) return true;
    const double now = Now();
    // Xlib moves the events xcb reads along with a reply into its own
    // queue before it returns the reply, so its queue and the socket are
    // all there is to look at. QLength and ConnectionNumber read the
    // display as it stands, without Xlib's lock: the display is used on
    // this thread only.
    bool due = now - sLastFullPump >= kFullPumpInterval || now - sLastTraffic < kSettleTime ||
               QLength(sDisplay) > 0;
    if (!due) {
        pollfd socket = {ConnectionNumber(sDisplay), POLLIN, 0};
        due = poll(&socket, 1, 0) > 0;
    }
    if (due) sLastFullPump = now;
    return due;
}

void X11HideReleases() {
    if (sActive && QLength(sDisplay) > 0) HidePass();
}

bool X11TakeEvent(const SDL_SysWMEvent& event, Event* out, unsigned* keycode) {
    const XEvent* x = XEventOf(event);
    if (!x) return false;
    *keycode = 0;
    if (TakeRelease(*x, out)) return true;
    if (x->type != KeyPress && x->type != KeyRelease) {
        sPendingKeycode = 0;
        sDropPendingKey = false;
        return false;
    }
    sPendingKeycode = x->xkey.keycode;
    sDropPendingKey = x->type == KeyPress && IsStaleResend(x->xkey);
    if (sDropPendingKey || !IsUnreportedKey(x->xkey.keycode)) return false;
    out->type = x->type == KeyPress ? Event::kKeyDown : Event::kKeyUp;
    out->window = FocusedWindow();
    out->dik = DikFromSdlKey(SDL_SCANCODE_UNKNOWN, x->xkey.keycode);
    // X's autorepeat (detectable, as SDL sets it) repeats the press alone.
    out->repeat = false;
    *keycode = x->xkey.keycode;
    return true;
}

bool X11TakeKey(const SDL_KeyboardEvent&, unsigned* keycode) {
    // SDL makes key events of its own too (releases when the focus goes,
    // modifiers when it comes back): those follow no X key event.
    *keycode = sPendingKeycode;
    const bool drop = sDropPendingKey;
    sPendingKeycode = 0;
    sDropPendingKey = false;
    return !drop;
}

void X11NotePress(unsigned keycode, uint8_t dik) {
    if (keycode > 0 && keycode < 256) sKeycodeDik[keycode] = dik;
}

void ResendHeldKeys(Window* window) {
    if (!window || !window->sdl) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Attach(info.info.x11.display);
    if (sDisplay == nullptr || sDisplay != info.info.x11.display) return;
    char held[32] = {};
    sX.queryKeymap(sDisplay, held);
    bool sent = false;
    // X keycodes run from 8 to 255.
    for (int keycode = 8; keycode < 256; ++keycode) {
        if (!(held[keycode / 8] & (1 << (keycode % 8)))) continue;
        XEvent event = {};
        event.xkey.type = KeyPress;
        event.xkey.display = sDisplay;
        event.xkey.window = info.info.x11.window;
        event.xkey.root = sX.defaultRootWindow(sDisplay);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = static_cast<unsigned>(keycode);
        event.xkey.same_screen = True;
        if (sX.sendEvent(sDisplay, info.info.x11.window, False, KeyPressMask, &event))
            sResent[keycode] = sent = true;
    }
    if (sent) sX.sync(sDisplay, False);
}

#else  // SDL built without X11

void X11Start() {}
bool X11PumpDue() { return true; }
void X11HideReleases() {}
bool X11TakeEvent(const SDL_SysWMEvent&, Event*, unsigned*) { return false; }
bool X11TakeKey(const SDL_KeyboardEvent&, unsigned* keycode) {
    *keycode = 0;
    return true;
}
void X11NotePress(unsigned, uint8_t) {}
void ResendHeldKeys(Window*) {}

#endif

}  // namespace kr::host
