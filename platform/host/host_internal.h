/*
 * host/host_internal.h - what the host's own files share (SDL types).
 * Included only by the host's own sources.
 */
#ifndef KR_PLATFORM_HOST_INTERNAL_H
#define KR_PLATFORM_HOST_INTERNAL_H

#include <SDL.h>

#include <string>

#include "host/host.h"

namespace kr::host {

struct Window {
    SDL_Window* sdl = nullptr;
    Uint32 id = 0;
    std::string title;
};

// The window with this SDL id, or null.
Window* FindWindow(Uint32 sdlWindowId);
// Whether video is up, without asking SDL (the pump asks every frame).
bool VideoReady();

// ---- keyboard state, shared by the event pump and ReadKeys ----
// The set-1 scan code (extended keys with 0x80) of an SDL scancode, or 0
// for a key that a PC keyboard does not have.
uint8_t DikFromSdlScancode(int scancode);
// The same for a key whose X keycode is known too (0: not known), which
// settles the keys SDL's scancodes confuse or lack (host_keymap.cpp).
uint8_t DikFromSdlKey(int scancode, unsigned x11Keycode);
// Records a key going down or up; the pump calls it for every key event,
// real or injected, before the event reaches the sink.
void OnKey(uint8_t dik, bool down);
// Has the keys held now come to the window as key events in this pump,
// when the window has just gained the focus (host_x11_keys.cpp; nothing
// outside X).
void ResendHeldKeys(Window* window);
// Under SDL's x11 driver, has X's keycode of every key event reach the
// pump (once; nothing elsewhere): X11KeyDik then gives the set-1 code of an
// SDL key event, and X11KeyEvent turns the X key events SDL does not
// report into ours (false for every other event). Takes SDL's one event
// filter; a filter set before is called from it, one set after replaces it.
void WatchX11Keys();
uint8_t X11KeyDik(const SDL_KeyboardEvent& key);
bool X11KeyEvent(const SDL_SysWMEvent& event, Event* out);

// ---- the pump under SDL's x11 driver (host_x11_pump.cpp; elsewhere
// SDL is always pumped and nothing is taken over) ----
// Whether SDL must be pumped now: false while the server has sent nothing
// and SDL was pumped in full lately.
bool X11PumpDue();
// Before SDL pumps: the key releases in X's queue become events of ours,
// so that SDL's X11 backend does not walk the queue for each of them.
void X11HideReleases();
// For each X event SDL dispatches (a system event): true when it is one of
// those releases, given back as *out.
bool X11TakeRelease(const SDL_SysWMEvent& event, Event* out);
// X's keycode behind an SDL key event or a system key event, or 0.
unsigned X11Keycode(const SDL_Event& event);
// The set-1 code a reported press of the keycode had: its release is
// given back as that key.
void X11NotePress(unsigned keycode, uint8_t dik);

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_INTERNAL_H
