/*
 * host/host_x11_pump.cpp - what keeps the event pump cheap under SDL's x11
 * driver, whatever the server sends: key releases are taken out of SDL's
 * hands, and SDL is not pumped while the server has sent nothing.
 *
 * SDL's X11 backend asks, for every KeyRelease it handles, whether a press
 * of the same key follows within a millisecond anywhere in Xlib's queue
 * (its test for autorepeat), with an XCheckIfEvent whose predicate never
 * matches: every release walks the whole queue. Under a backlog of n key
 * events that is n^2 / 2 steps (a 40,000-event flood froze the pump for
 * nearly two seconds), and a flood's releases that do meet a later press of their
 * key are taken for autorepeat and never reported. With detectable
 * autorepeat (SDL asks X for it; every XKB server has it) X sends no
 * releases for autorepeat at all, so the test only costs. So before SDL
 * reads Xlib's queue, each KeyRelease in it becomes a ClientMessage of our
 * own (same window, keycode, time and modifiers), in place: SDL walks past
 * it, and when SDL dispatches it (a system event) the pump makes it the
 * key's release, in its place among the other events. Releases that come
 * into the queue while SDL pumps are caught as SDL dispatches events (the
 * socket is read before SDL would read it), and one that SDL still meets
 * first is given back by us when SDL's test would drop it. SDL never
 * hears of these releases, so its own key state is not trusted for
 * repeats and releases (host_events.cpp keeps its own). A release is
 * taken over only once the pump knows its key (a press of it was reported
 * or waits ahead of it); the set-1 code is the press's.
 *
 * With nothing from the server in Xlib's queue or on the socket, SDL's
 * pump would only make its four failing reads (30 us and more right after
 * a frame's wait under Xvfb, most of a 60 fps frame's error): the pump
 * skips it and looks at the socket once. It pumps in full for kSettleTime after any
 * traffic, and at least every kFullPumpInterval: rarely enough to stay out
 * of a 60 fps loop's 99th percentile, often enough for SDL to keep the
 * screen saver off (it nudges the server every 30 s while pumped).
 *
 * Depends on SDL (the X display it uses, and libX11, which SDL's driver has
 * loaded: no link-time dependency) and Xlib's headers. Does nothing under
 * other drivers, and takes no release over from a server without
 * detectable autorepeat (SDL's test is needed there).
 */
#include <poll.h>
#include <string.h>
#include <time.h>

#include "host/host_internal.h"

// After our own headers: Xlib's macros (Bool, None, ...) reach only this file.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>

namespace kr::host {

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

constexpr double kFullPumpInterval = 10.0;  // seconds
constexpr double kSettleTime = 0.25;  // seconds

struct Xlib {
    Bool (*checkIfEvent)(Display*, XEvent*, Bool (*)(Display*, XEvent*, XPointer),
                         XPointer);
    Atom (*internAtom)(Display*, const char*, Bool);
    Bool (*getDetectableAutoRepeat)(Display*, Bool*);
};

Xlib sX;
Display* sDisplay = nullptr;  // SDL's connection, once an X event has shown it
bool sActive = false;         // releases are taken over
Atom sReleaseAtom = 0;
double sLastFullPump = -1e9, sLastTraffic = -1e9;
// Xlib's queue as the last pass left it, less what SDL has taken since.
int sExpectedQueue = 0;
// Per X keycode: the set-1 code its last reported press had (0: none yet).
uint8_t sKeycodeDik[256];

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

bool LoadXlib() {
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return false;
    sX.checkIfEvent = reinterpret_cast<decltype(sX.checkIfEvent)>(
        SDL_LoadFunction(lib, "XCheckIfEvent"));
    sX.internAtom = reinterpret_cast<decltype(sX.internAtom)>(
        SDL_LoadFunction(lib, "XInternAtom"));
    sX.getDetectableAutoRepeat = reinterpret_cast<decltype(sX.getDetectableAutoRepeat)>(
        SDL_LoadFunction(lib, "XkbGetDetectableAutoRepeat"));
    return sX.checkIfEvent && sX.internAtom && sX.getDetectableAutoRepeat;
}

// The first X event SDL dispatches names its display.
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
    // X sends keys to the focused window; SDL knows which of ours it is.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    out->window = focus ? FindWindow(SDL_GetWindowID(focus)) : nullptr;
    out->dik = dik;
    return true;
}

}  // namespace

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

bool X11TakeRelease(const SDL_SysWMEvent& event, Event* out) {
    if (!event.msg || event.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.msg->msg.x11.event;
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

unsigned X11Keycode(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        return event.key.keysym.unused;  // host_x11_keys.cpp writes it there
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == KeyPress || x.type == KeyRelease) return x.xkey.keycode;
    }
    return 0;
}

void X11NotePress(unsigned keycode, uint8_t dik) {
    if (keycode > 0 && keycode < 256) sKeycodeDik[keycode] = dik;
}

#else  // SDL built without X11

bool X11PumpDue() { return true; }
void X11HideReleases() {}
bool X11TakeRelease(const SDL_SysWMEvent&, Event*) { return false; }
unsigned X11Keycode(const SDL_Event&) { return 0; }
void X11NotePress(unsigned, uint8_t) {}

#endif

}  // namespace kr::host
