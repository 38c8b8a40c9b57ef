/*
 * host/web/web_events.cpp - the browser backend's event pump: the page's
 * key, focus and blur events become kr::host::Event and are delivered
 * (host_dispatch.cpp), then the injected ones.
 *
 * The browser calls our handlers while the game has given it the thread
 * (between frames); they only queue, and Pump delivers in order. Keys come
 * from the whole page (KeyboardEvent.code, so the layout does not matter);
 * window focus and blur are the window's activation. Keys the game may
 * use are kept from scrolling or leaving the page, unless Ctrl, Alt or
 * Meta is held or it is a function key (reload, full screen, the browser's
 * own tools stay with the player).
 *
 * Depends on html5.h, and on the host's core for the key state and sink.
 * Does not block and does not create windows.
 */
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <string.h>

#include <vector>

#include "host/web/web_host.h"
#include "platform/dinput8.h"

namespace kr::host {
namespace {

std::vector<Event> sFromPage;  // read by the browser's handlers
bool sListening = false;

// The one character a key types, or false for named keys ("ArrowLeft")
// and shortcuts.
bool TypedText(const EmscriptenKeyboardEvent& e, char out[32]) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    const unsigned char first = (unsigned char)e.key[0];
    const size_t length = strlen(e.key);
    const size_t expected = first < 0x80 ? 1 : first >= 0xF0 ? 4
                            : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
    if (length == 0 || length != expected) return false;
    memcpy(out, e.key, length + 1);
    return true;
}

bool IsFunctionKey(uint8_t dik) {
    return (dik >= DIK_F1 && dik <= DIK_F10) || dik == DIK_F11 ||
           dik == DIK_F12 || (dik >= DIK_F13 && dik <= DIK_F15);
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    Event event;
    event.type = down ? Event::kKeyDown : Event::kKeyUp;
    event.window = TheWindow();
    event.dik = DikFromKeyCode(e->code);
    event.repeat = e->repeat != 0;
    if (event.dik == 0) return EM_FALSE;
    sFromPage.push_back(event);
    if (down) {
        Event text;
        text.type = Event::kText;
        text.window = event.window;
        if (TypedText(*e, text.text)) sFromPage.push_back(text);
    }
    const bool shortcut = e->ctrlKey || e->altKey || e->metaKey;
    return !shortcut && !IsFunctionKey(event.dik);
}

EM_BOOL OnFocusEvent(int type, const EmscriptenFocusEvent*, void*) {
    Event event;
    event.type = type == EMSCRIPTEN_EVENT_FOCUS ? Event::kFocusGained
                                                : Event::kFocusLost;
    event.window = TheWindow();
    if (event.window) sFromPage.push_back(event);
    return EM_FALSE;
}

void Listen() {
    if (sListening) return;
    sListening = true;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, OnKeyEvent);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, OnFocusEvent);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, OnFocusEvent);
}

}  // namespace

void QueueFocusIfPageHasIt(Window* window) {
    Listen();
    if (window && EM_ASM_INT({ return document.hasFocus() ? 1 : 0; })) {
        Event event;
        event.type = Event::kFocusGained;
        event.window = window;
        sFromPage.push_back(event);
    }
}

void Pump() {
    Listen();
    // Events that arrive while these are delivered wait for the next pump.
    std::vector<Event> events;
    events.swap(sFromPage);
    const std::vector<Event> injected = TakeInjected();
    events.insert(events.end(), injected.begin(), injected.end());
    for (Event& event : events) {
        // A window destroyed since the event was read is no one's.
        if (event.window != nullptr && event.window != TheWindow())
            event.window = nullptr;
        Deliver(event);
    }
}

}  // namespace kr::host
