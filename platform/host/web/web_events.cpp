/*
 * host/web/web_events.cpp - the browser backend's event pump: the page's
 * key, focus, blur and visibility events become kr::host::Event and are
 * delivered (host_dispatch.cpp), then the injected ones.
 *
 * The browser calls our handlers while the game has given it the thread
 * (between frames); they only queue, and Pump delivers in order. Keys come
 * from the whole page (KeyboardEvent.code, so the layout does not matter),
 * so the game keeps them wherever in the page the player clicks: only the
 * document's own focus and blur, and its being hidden or shown again, are
 * the window's activation, never an element's (the canvas's). Keys the
 * game may use are kept from scrolling or leaving the page, unless Ctrl,
 * Alt or Meta is held or it is a function key (reload, full screen, the
 * browser's own tools stay with the player).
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

void QueueActivation(bool active) {
    Event event;
    event.type = active ? Event::kFocusGained : Event::kFocusLost;
    event.window = TheWindow();
    if (event.window) sFromPage.push_back(event);
}

bool PageHasFocus() {
    return EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0;
}

EM_BOOL OnFocusEvent(int type, const EmscriptenFocusEvent*, void*) {
    QueueActivation(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// A hidden page (another tab, a minimised browser) has no player; shown
// again, it is active if it has the focus too.
EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) QueueActivation(false);
    else if (PageHasFocus()) QueueActivation(true);
    return EM_FALSE;
}

void Listen() {
    if (sListening) return;
    sListening = true;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, OnKeyEvent);
    // Focus and blur do not bubble: listened to without capture, the
    // window hears its own and none of its elements'.
    emscripten_set_focus_callback(page, nullptr, EM_FALSE, OnFocusEvent);
    emscripten_set_blur_callback(page, nullptr, EM_FALSE, OnFocusEvent);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityEvent);
}

}  // namespace

void QueueFocusIfPageHasIt(Window* window) {
    Listen();
    if (window && PageHasFocus()) {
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
