/*
 * host/host_events.cpp - the event pump: SDL events, and events injected
 * by the platform layer or the tests, become kr::host::Event and go to the
 * one event sink (the Win32 layer's queue).
 *
 * Key events update the key state (OnKey, host_keys.cpp) before the sink
 * sees them, real and injected alike, and a focus loss releases every key.
 * Before video is initialised there is nothing to read from SDL, but
 * injected events are still delivered. Does not block and does not create
 * windows.
 *
 * SDL's events are taken as SDL makes them, by SDL's event filter, into a
 * list of our own, and a pump asks SDL to pump once, not once per event
 * as SDL_PollEvent would: under a backlog SDL's queue (65,535 events, the
 * rest dropped) never fills, and nothing is read twice. The events are
 * delivered after SDL's pump returns, never from inside it: delivery runs
 * window procedures, which may call SDL. Under X, host_x11_pump.cpp keeps
 * SDL's pump cheap (releases taken over, no pump while nothing waits).
 * The filter may be called only on the game's thread (SDL makes no events
 * on threads of its own here).
 */
#include <string.h>

#include <vector>

#include "host/host_internal.h"

namespace kr::host {
namespace {

EventSink sSink = nullptr;
void* sSinkUser = nullptr;
std::vector<Event> sInjected;
std::vector<Event> sCollected;  // SDL's events since the last delivery
SDL_EventFilter sInnerFilter = nullptr;  // the key watch's, run first
void* sInnerFilterUser = nullptr;
// Keys SDL's events have reported down and not up. SDL's own key state
// is no guide: under X it never hears of the releases taken over, and its
// focus changes release keys it alone counts as held.
bool sSdlDown[256];

void Deliver(const Event& event) {
    if (event.type == Event::kKeyDown || event.type == Event::kKeyUp)
        OnKey(event.dik, event.type == Event::kKeyDown);
    // SDL reports held keys as released when focus goes; an injected focus
    // loss must leave the keyboard in the same state.
    if (event.type == Event::kFocusLost) ReleaseAllKeys();
    if (sSink) sSink(event, sSinkUser);
}

// Fills *out from an SDL window event; false for the kinds we ignore.
bool FromWindowEvent(const SDL_WindowEvent& e, Event* out) {
    out->window = FindWindow(e.windowID);
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: out->type = Event::kClose; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out->type = Event::kFocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out->type = Event::kFocusLost; break;
        case SDL_WINDOWEVENT_MINIMIZED: out->type = Event::kMinimized; break;
        case SDL_WINDOWEVENT_RESTORED: out->type = Event::kRestored; break;
        case SDL_WINDOWEVENT_EXPOSED: out->type = Event::kExposed; break;
        case SDL_WINDOWEVENT_MOVED:
            out->type = Event::kMoved;
            out->x = e.data1;
            out->y = e.data2;
            break;
        // SIZE_CHANGED follows every size change, RESIZED only those the
        // user made; one report per change is enough.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out->type = Event::kResized;
            out->x = e.data1;
            out->y = e.data2;
            break;
        default: return false;
    }
    return true;
}

// Fills *out from an SDL event; false for the kinds we ignore.
bool FromSdl(const SDL_Event& e, Event* out) {
    switch (e.type) {
        case SDL_QUIT:
            out->type = Event::kQuit;
            return true;
        case SDL_WINDOWEVENT:
            return FromWindowEvent(e.window, out);
        case SDL_SYSWMEVENT:
            return X11KeyEvent(e.syswm, out);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out->type = e.type == SDL_KEYDOWN ? Event::kKeyDown : Event::kKeyUp;
            out->window = FindWindow(e.key.windowID);
            out->dik = X11KeyDik(e.key);
            out->repeat = e.key.repeat != 0;
            return true;
        case SDL_TEXTINPUT:
            out->type = Event::kText;
            out->window = FindWindow(e.text.windowID);
            static_assert(sizeof out->text >= sizeof e.text.text,
                          "text events fit");
            memcpy(out->text, e.text.text, sizeof e.text.text);
            out->text[sizeof out->text - 1] = '\0';
            return true;
        case SDL_MOUSEMOTION:
            out->type = Event::kMouseMove;
            out->window = FindWindow(e.motion.windowID);
            out->x = e.motion.x;
            out->y = e.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out->type = Event::kMouseButton;
            out->window = FindWindow(e.button.windowID);
            out->pressed = e.type == SDL_MOUSEBUTTONDOWN;
            out->button = e.button.button;  // SDL: 1 left, 2 middle, 3 right
            out->x = e.button.x;
            out->y = e.button.y;
            return true;
        default:
            return false;
    }
}

// Takes an event as SDL makes it: repeats and releases follow our record
// of the keys, and the keycode of a press is remembered for its release.
void Keep(Event event, unsigned keycode) {
    if (event.type == Event::kKeyDown) {
        event.repeat = sSdlDown[event.dik];
        sSdlDown[event.dik] = true;
        X11NotePress(keycode, event.dik);
    } else if (event.type == Event::kKeyUp) {
        if (!sSdlDown[event.dik]) return;
        sSdlDown[event.dik] = false;
    } else if (event.type == Event::kFocusLost) {
        memset(sSdlDown, 0, sizeof sSdlDown);
    }
    sCollected.push_back(event);
}

int SDLCALL CollectEvent(void*, SDL_Event* e) {
    Event event;
    if (e->type == SDL_SYSWMEVENT && X11TakeRelease(e->syswm, &event)) {
        Keep(event, 0);
        return 0;
    }
    if (sInnerFilter && !sInnerFilter(sInnerFilterUser, e)) return 0;
    if (FromSdl(*e, &event)) Keep(event, X11Keycode(*e));
    return 0;  // kept here, never in SDL's queue
}

void StartCollecting() {
    static bool collecting = false;
    if (collecting) return;
    collecting = true;
    // Setting a filter empties SDL's queue: what it holds comes first.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Event event;
        if (FromSdl(e, &event)) Keep(event, 0);
    }
    WatchX11Keys();
    SDL_GetEventFilter(&sInnerFilter, &sInnerFilterUser);
    SDL_SetEventFilter(CollectEvent, nullptr);
}

// Delivers what SDL made; true when a window gained the focus, whose held
// keys are then on their way (ResendHeldKeys).
bool DeliverCollected() {
    std::vector<Event> events;
    events.swap(sCollected);
    bool focusGained = false;
    for (const Event& event : events) {
        Deliver(event);
        // Keys held since before the focus came are not reported again.
        if (event.type == Event::kFocusGained) {
            ResendHeldKeys(event.window);
            focusGained = true;
        }
    }
    return focusGained;
}

}  // namespace

void SetEventSink(EventSink sink, void* user) {
    sSink = sink;
    sSinkUser = user;
}

void InjectEvent(const Event& event) { sInjected.push_back(event); }

void Pump() {
    if (VideoReady()) {
        StartCollecting();
        // A second round brings in the held keys a focus gain asked for.
        for (int round = 0; round < 2; ++round) {
            if (X11PumpDue()) {
                X11HideReleases();
                SDL_PumpEvents();
            }
            if (!DeliverCollected()) break;
        }
    }
    // Events injected while these are delivered wait for the next pump, so
    // a sink that injects cannot keep one pump going for ever.
    std::vector<Event> injected;
    injected.swap(sInjected);
    for (const Event& event : injected) Deliver(event);
}

}  // namespace kr::host
