/*
 * host/sdl/sdl_x11.cpp - what the event pump needs from X itself under
 * SDL's x11 driver: X's keycode of each key event, the keys already held
 * when a window gains the focus, and a pump that stays cheap and bounded
 * whatever the server sends.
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
 * delivers it within the same pump (XSync has queued it), or behind the
 * backlog that waits (below). A key SDL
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
 * all, so the test only costs. So each KeyRelease SDL is given becomes a
 * ClientMessage of our own (same window, keycode, time and modifiers):
 * SDL walks past it, and when SDL dispatches it the pump makes it the key's
 * release, in its place among the other events. One that SDL still meets
 * (where SDL's pump cannot be bounded, below, and a reply brings it in) is
 * given back here when SDL's test would drop it. SDL never hears of these releases,
 * so its key state is no guide (sdl_events.cpp keeps its own). A release
 * is taken over only once its key is known (a press of it was reported or
 * went ahead of it); the set-1 code is the press's.
 *
 * A bounded pump. SDL's pump reads X's events for as long as the server
 * keeps sending, so a flood would hold one pump for its whole length. So
 * the pump reads the socket itself, takes Xlib's queue into a queue of its
 * own (a run of pointer moves of one window becomes its last move, each
 * release becomes ours as above), and gives SDL at most kBatch events of
 * it each time, put back at the head of Xlib's queue; the rest waits for
 * the next pump, in order. While SDL pumps, xcb owns the event queue
 * (XSetEventQueueOwner), so SDL finds nothing beyond what it was given and
 * a reply SDL waits for leaves the events that came with it to xcb; Xlib
 * gets its queue back as SDL returns. The close button and the window
 * manager's pings (WM_PROTOCOLS) go to SDL in the pump that reads them,
 * ahead of the events that wait: on Windows too the close overtakes the
 * input. The data of an event of an extension (GenericEvent), which Xlib
 * keeps apart, is claimed as the event is taken and handed back with it.
 *
 * Pointer moves. SDL asks XInput 2 for its own moves on each window (to
 * tell touch from the mouse) and for raw ones on the root (for relative
 * mode): two events of an extension a move, each with data of its own,
 * where the core protocol sends one plain event, and reading them could
 * not keep up with a flood. The host uses neither touch nor relative mode
 * nor SDL's global mouse state (which the raw events keep fresh), so those
 * selections are taken back (XISelectEvents, from the libXi SDL loads) and
 * X sends core moves and buttons, which SDL reads as it always has.
 *
 * Idle pumps. With nothing from the server in Xlib's queue or on the
 * socket, and nothing waiting, SDL's pump would only make its failing
 * reads: the pump skips it and looks at the socket once. It pumps in full
 * for kSettleTime after any traffic, and at least every kFullPumpInterval,
 * often enough for SDL to keep the screen saver off (it nudges the server
 * while pumped).
 *
 * Depends on SDL (the X display it uses, and libX11, which SDL's driver has
 * loaded, with libX11-xcb and libXi: no link-time dependency) and on the
 * headers of Xlib and XInput 2.
 * Does nothing under other drivers, takes no release over from a server
 * without detectable autorepeat (SDL's test is needed there), leaves SDL's
 * pump unbounded where libX11-xcb is missing, and never reads or changes
 * the key state itself.
 */
#include <poll.h>
#include <stddef.h>
#include <string.h>
#include <time.h>

#include <deque>
#include <vector>

#include "host/sdl/sdl_host.h"

// After our own headers: Xlib's macros (Bool, None, ...) reach only this file.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

namespace kr::host {

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

constexpr double kFullPumpInterval = 10.0;  // seconds
constexpr double kSettleTime = 0.25;  // seconds
// Events SDL is given per pump: what SDL's X11 backend gets through in a
// few milliseconds.
constexpr size_t kBatch = 4096;
// Xlib-xcb.h's XEventQueueOwner (the header is not installed with libX11's).
constexpr int kXlibOwnsEventQueue = 0, kXcbOwnsEventQueue = 1;

using Predicate = Bool (*)(Display*, XEvent*, XPointer);

// The Xlib functions this file calls, from the libX11 SDL has loaded.
struct Xlib {
    int (*queryKeymap)(Display*, char[32]);
    Status (*sendEvent)(Display*, ::Window, Bool, long, XEvent*);
    int (*sync)(Display*, Bool);
    ::Window (*defaultRootWindow)(Display*);
    Bool (*checkIfEvent)(Display*, XEvent*, Predicate, XPointer);
    int (*putBackEvent)(Display*, XEvent*);
    Bool (*getEventData)(Display*, XGenericEventCookie*);
    void (*freeEventData)(Display*, XGenericEventCookie*);
    int (*eventsQueued)(Display*, int);
    Atom (*internAtom)(Display*, const char*, Bool);
    Bool (*getDetectableAutoRepeat)(Display*, Bool*);
    void (*setEventQueueOwner)(Display*, int);  // libX11-xcb; may be missing
    int (*selectXInput)(Display*, ::Window, XIEventMask*, int);  // libXi; may be missing
};

Xlib sX;
Display* sDisplay = nullptr;  // SDL's connection, once Attach has seen it
bool sActive = false;         // releases are taken over
bool sBounded = false;        // SDL is given only what the pump puts back
Atom sReleaseAtom = 0, sProtocolsAtom = 0;
double sLastFullPump = -1e9, sLastTraffic = -1e9;
// X's events taken from Xlib's queue and not yet given to SDL, oldest
// first; the close button and pings waiting to go ahead of them.
std::deque<XEvent> sWaiting;
std::vector<XEvent> sUrgent;
// Per X keycode: a press of it has been taken from Xlib's queue.
bool sPressTaken[256];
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
    ok = Load(lib, "XPutBackEvent", &sX.putBackEvent) && ok;
    ok = Load(lib, "XGetEventData", &sX.getEventData) && ok;
    ok = Load(lib, "XFreeEventData", &sX.freeEventData) && ok;
    ok = Load(lib, "XEventsQueued", &sX.eventsQueued) && ok;
    ok = Load(lib, "XInternAtom", &sX.internAtom) && ok;
    ok = Load(lib, "XkbGetDetectableAutoRepeat", &sX.getDetectableAutoRepeat) && ok;
    if (void* xcb = SDL_LoadObject("libX11-xcb.so.1"))
        Load(xcb, "XSetEventQueueOwner", &sX.setEventQueueOwner);
    if (void* xi = SDL_LoadObject("libXi.so.6")) Load(xi, "XISelectEvents", &sX.selectXInput);
    return ok;
}

// Takes back what SDL asked XInput 2 to send to the window (or the root)
// for all master devices: the moves and buttons X then sends are core ones.
void ForgetXInputMoves(::Window window) {
    if (sX.selectXInput == nullptr) return;
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof none;
    mask.mask = none;
    sX.selectXInput(sDisplay, window, &mask, 1);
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
    sProtocolsAtom = sX.internAtom(display, "WM_PROTOCOLS", False);
    if (sReleaseAtom == 0) sActive = false;
    sBounded = sX.setEventQueueOwner != nullptr;
    ForgetXInputMoves(sX.defaultRootWindow(display));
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

// Makes a KeyRelease of a known key ours, in place; pressed tells which
// keycodes have a press ahead of it that is not reported yet.
void HideRelease(XEvent* event, const bool pressed[256]) {
    const XKeyEvent key = event->xkey;
    const unsigned keycode = key.keycode & 0xFF;
    if (sKeycodeDik[keycode] == 0 && !pressed[keycode]) return;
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

// The walk of Xlib's queue for a release SDL meets itself: keycodes
// pressed ahead in the queue, and whether a press that SDL's test would
// take the release for an autorepeat of waits in it.
struct Walk {
    bool pressed[256];
    unsigned releaseKeycode;
    Time releaseTime;
    bool repeatFollows;
};

// Called by Xlib for each queued event, in order; never matches, so
// nothing is dequeued. Must not call Xlib.
Bool WalkQueued(Display*, XEvent* event, XPointer arg) {
    Walk* walk = reinterpret_cast<Walk*>(arg);
    if (event->type == KeyPress) {
        const unsigned keycode = event->xkey.keycode & 0xFF;
        walk->pressed[keycode] = true;
        // SDL's own test, as it makes it.
        if (keycode == walk->releaseKeycode && event->xkey.time - walk->releaseTime <= 1)
            walk->repeatFollows = true;
    } else if (event->type == KeyRelease) {
        HideRelease(event, walk->pressed);
    }
    return False;
}

// Whether SDL will take the release it is dispatching for an autorepeat;
// hides the releases still in Xlib's queue on the way. While SDL pumps,
// bounded, the walk covers what SDL was given and reads nothing more.
bool RepeatFollows(const XKeyEvent& release) {
    Walk walk;
    memset(&walk, 0, sizeof walk);
    walk.releaseKeycode = release.keycode & 0xFF;
    walk.releaseTime = release.time;
    XEvent unused;
    sX.checkIfEvent(sDisplay, &unused, WalkQueued, reinterpret_cast<XPointer>(&walk));
    return walk.repeatFollows;
}

// Pointer moves: the core event, and XInput 2's own (SDL selects XI2's
// moves on its windows, which then replace the core ones, and XI2's raw
// moves on the root, which SDL reads only in relative mode, never set here).
bool IsMove(const XEvent& event) {
    if (event.type == MotionNotify) return true;
    if (event.type != GenericEvent || event.xcookie.data == nullptr) return false;
    return event.xcookie.evtype == XI_Motion || event.xcookie.evtype == XI_RawMotion;
}

// Whether the newer move tells SDL all the older one did: the same kind
// from the same device to the same window, with the same buttons and
// modifiers.
bool Supersedes(const XEvent& newer, const XEvent& older) {
    if (newer.type != older.type) return false;
    if (newer.type == MotionNotify)
        return newer.xmotion.window == older.xmotion.window &&
               newer.xmotion.state == older.xmotion.state;
    const XGenericEventCookie& a = newer.xcookie;
    const XGenericEventCookie& b = older.xcookie;
    if (a.extension != b.extension || a.evtype != b.evtype) return false;
    if (a.evtype == XI_RawMotion)
        return static_cast<const XIRawEvent*>(a.data)->deviceid ==
               static_cast<const XIRawEvent*>(b.data)->deviceid;
    const XIDeviceEvent* x = static_cast<const XIDeviceEvent*>(a.data);
    const XIDeviceEvent* y = static_cast<const XIDeviceEvent*>(b.data);
    return x->deviceid == y->deviceid && x->event == y->event && x->flags == y->flags &&
           x->mods.effective == y->mods.effective && x->buttons.mask_len == y->buttons.mask_len &&
           memcmp(x->buttons.mask, y->buttons.mask, (size_t)x->buttons.mask_len) == 0;
}

// Replaces the move a newer one supersedes among the moves at the end of
// what waits (one of each kind at most: the search is short); false when
// there is none.
bool MergeMove(const XEvent& event) {
    for (auto it = sWaiting.rbegin(); it != sWaiting.rend() && IsMove(*it); ++it) {
        if (!Supersedes(event, *it)) continue;
        if (it->type == GenericEvent) sX.freeEventData(sDisplay, &it->xcookie);
        *it = event;
        return true;
    }
    return false;
}

// An X event taken from Xlib's queue joins those waiting for SDL. The
// data of an event of an extension is claimed at once: Xlib would look
// for it in a list as long as the events waiting.
void Take(XEvent event) {
    if (event.type == GenericEvent) sX.getEventData(sDisplay, &event.xcookie);
    if (IsMove(event) && MergeMove(event)) return;
    switch (event.type) {
        case KeyPress:
            sPressTaken[event.xkey.keycode & 0xFF] = true;
            break;
        case KeyRelease:
            if (sActive) HideRelease(&event, sPressTaken);
            break;
        case ClientMessage:
            if (event.xclient.message_type == sProtocolsAtom) {
                sUrgent.push_back(event);
                return;
            }
            break;
        default:
            break;
    }
    sWaiting.push_back(event);
}

// Puts an event back at the head of Xlib's queue; Xlib keeps a copy of
// the claimed data of an event of an extension.
void PutBack(XEvent* event) {
    sX.putBackEvent(sDisplay, event);
    if (event->type == GenericEvent) sX.freeEventData(sDisplay, &event->xcookie);
}

Bool IsAny(Display*, XEvent*, XPointer) { return True; }

// Reads what the server has sent and takes Xlib's whole queue.
void TakeQueue() {
    sX.eventsQueued(sDisplay, QueuedAfterReading);
    if (sBounded) sX.setEventQueueOwner(sDisplay, kXcbOwnsEventQueue);
    XEvent event;
    while (QLength(sDisplay) > 0 && sX.checkIfEvent(sDisplay, &event, IsAny, nullptr))
        Take(event);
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
    if (x.type == KeyRelease) {
        // A release the pump did not take (it came with a reply, or behind
        // an event of an extension): if SDL will take it for an autorepeat
        // and drop it, it is ours.
        return RepeatFollows(x.xkey) && GiveRelease(x.xkey.keycode, out);
    }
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
    // Outside the pump Xlib moves the events xcb reads along with a reply
    // into its own queue before it returns the reply, so its queue and the
    // socket are all there is to look at (what a reply leaves to xcb while
    // SDL pumps follows traffic, and traffic keeps the pump due). QLength and ConnectionNumber read the
    // display as it stands, without Xlib's lock: the display is used on
    // this thread only.
    bool due = now - sLastFullPump >= kFullPumpInterval || now - sLastTraffic < kSettleTime ||
               QLength(sDisplay) > 0 || !sWaiting.empty();
    if (!due) {
        pollfd socket = {ConnectionNumber(sDisplay), POLLIN, 0};
        due = poll(&socket, 1, 0) > 0;
    }
    if (due) sLastFullPump = now;
    return due;
}

void X11BeginPump() {
    if (sDisplay == nullptr) return;
    TakeQueue();
    // Without the queue's owner to hand over SDL would read on past the
    // batch, ahead of what waits.
    size_t count = sWaiting.size();
    if (sBounded && count > kBatch) count = kBatch;
    // Put back newest first: each goes to the head of Xlib's queue.
    for (size_t i = count; i-- > 0;) PutBack(&sWaiting[i]);
    sWaiting.erase(sWaiting.begin(), sWaiting.begin() + (ptrdiff_t)count);
    for (size_t i = sUrgent.size(); i-- > 0;) PutBack(&sUrgent[i]);
    sUrgent.clear();
    // What is left is behind SDL's next reports of these keys' presses.
    if (sWaiting.empty()) memset(sPressTaken, 0, sizeof sPressTaken);
}

void X11EndPump() {
    if (sBounded) sX.setEventQueueOwner(sDisplay, kXlibOwnsEventQueue);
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

void X11UseCoreMoves(Window* window) {
    if (!window || !window->sdl) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Attach(info.info.x11.display);
    if (sDisplay == nullptr || sDisplay != info.info.x11.display) return;
    ForgetXInputMoves(info.info.x11.window);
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
void X11BeginPump() {}
void X11EndPump() {}
bool X11TakeEvent(const SDL_SysWMEvent&, Event*, unsigned*) { return false; }
bool X11TakeKey(const SDL_KeyboardEvent&, unsigned* keycode) {
    *keycode = 0;
    return true;
}
void X11NotePress(unsigned, uint8_t) {}
void X11UseCoreMoves(Window*) {}
void ResendHeldKeys(Window*) {}

#endif

}  // namespace kr::host
