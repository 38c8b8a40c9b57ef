/*
 * host/host_events.cpp - the event pump: SDL events, and events injected
 * by the platform layer or the tests, become kr::host::Event and go to the
 * one event sink (the Win32 layer's queue).
 *
 * Key events update the key state (OnKey, host_keys.cpp) before the sink
 * sees them, real and injected alike, and a focus loss releases every key. Before video is initialised there is
 * nothing to read from SDL, but injected events are still delivered.
 * Does not block and does not create windows.
 */
#include <string.h>

#include <vector>

#include "host/host_internal.h"

namespace kr::host {
namespace {

EventSink sSink = nullptr;
void* sSinkUser = nullptr;
std::vector<Event> sInjected;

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

}  // namespace

void SetEventSink(EventSink sink, void* user) {
    sSink = sink;
    sSinkUser = user;
}

void InjectEvent(const Event& event) { sInjected.push_back(event); }

void Pump() {
    // Video is started with SDL_VideoInit, which SDL_WasInit does not see.
    if (VideoDriverName()[0] != '\0') {
        WatchX11Keys();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Event event;
            if (!FromSdl(e, &event)) continue;
            Deliver(event);
            // Keys held since before the focus came are not reported again.
            if (event.type == Event::kFocusGained) ResendHeldKeys(event.window);
        }
    }
    // Events injected while these are delivered wait for the next pump, so
    // a sink that injects cannot keep one pump going for ever.
    std::vector<Event> injected;
    injected.swap(sInjected);
    for (const Event& event : injected) Deliver(event);
}

}  // namespace kr::host
