/*
 * host/sdl/sdl_events.cpp - the SDL backend's event pump: SDL's events
 * become kr::host::Event and are delivered (host_dispatch.cpp), then the
 * injected ones.
 *
 * Before video is initialised there is nothing to read from SDL, but
 * injected events are still delivered. Does not block and does not create
 * windows.
 *
 * SDL's events are taken as SDL makes them, by SDL's one event filter,
 * into a list of our own, and a pump asks SDL to pump once, not once per
 * event as SDL_PollEvent would: under a backlog SDL's queue (65,535
 * events, the rest dropped) never fills, and nothing is read twice. The
 * events are delivered after SDL's pump returns, never from inside it:
 * delivery runs window procedures, which may call SDL. Under X, the
 * filter lets sdl_x11.cpp see each X event first, and sdl_x11.cpp keeps
 * SDL's pump cheap. The filter may be called only on the game's thread
 * (SDL makes no events on threads of its own here).
 */
#include <string.h>

#include <vector>

#include "host/sdl/sdl_host.h"

namespace kr::host {
namespace {

std::vector<Event> sCollected;  // SDL's events since the last delivery
SDL_EventFilter sPriorFilter = nullptr;  // a filter set before ours
void* sPriorFilterUser = nullptr;
// Keys SDL's events have reported down and not up. SDL's own key state
// is no guide: under X it never hears of the releases taken over, and its
// focus changes release keys it alone counts as held.
bool sSdlDown[256];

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

// Fills *out from an SDL event, a key event's X keycode given (0: none);
// false for the kinds we ignore.
bool FromSdl(const SDL_Event& e, unsigned keycode, Event* out) {
    switch (e.type) {
        case SDL_QUIT:
            out->type = Event::kQuit;
            return true;
        case SDL_WINDOWEVENT:
            return FromWindowEvent(e.window, out);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out->type = e.type == SDL_KEYDOWN ? Event::kKeyDown : Event::kKeyUp;
            out->window = FindWindow(e.key.windowID);
            out->dik = DikFromSdlKey(e.key.keysym.scancode, keycode);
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
    unsigned keycode = 0;
    if (e->type == SDL_SYSWMEVENT) {
        if (X11TakeEvent(e->syswm, &event, &keycode)) Keep(event, keycode);
        return 0;
    }
    if ((e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) && !X11TakeKey(e->key, &keycode))
        return 0;
    if (sPriorFilter && !sPriorFilter(sPriorFilterUser, e)) return 0;
    if (FromSdl(*e, keycode, &event)) Keep(event, keycode);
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
        if (FromSdl(e, 0, &event)) Keep(event, 0);
    }
    X11Start();
    // A filter set before ours still sees SDL's events; one set after
    // replaces ours.
    SDL_GetEventFilter(&sPriorFilter, &sPriorFilterUser);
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

void Pump() {
    if (VideoReady()) {
        StartCollecting();
        // A second round brings in the held keys a focus gain asked for.
        for (int round = 0; round < 2; ++round) {
            if (X11PumpDue()) {
                X11BeginPump();
                SDL_PumpEvents();
                X11EndPump();
            }
            if (!DeliverCollected()) break;
        }
    }
    for (const Event& event : TakeInjected()) Deliver(event);
}

}  // namespace kr::host
