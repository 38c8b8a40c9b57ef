/*
 * host/sdl/sdl_host.h - what the SDL backend's files share (SDL types).
 * Included only by the SDL backend's sources (and their tests).
 */
#ifndef KR_PLATFORM_HOST_SDL_HOST_H
#define KR_PLATFORM_HOST_SDL_HOST_H

#include <SDL.h>

#include <string>

#include "host/host.h"
#include "host/host_core.h"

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

// ---- key codes (sdl_keymap.cpp) ----
// The set-1 scan code (extended keys with 0x80) of an SDL scancode, or 0
// for a key that a PC keyboard does not have.
uint8_t DikFromSdlScancode(int scancode);
// The same for a key whose X keycode is known too (0: not known), which
// settles the keys SDL's scancodes confuse or lack.
uint8_t DikFromSdlKey(int scancode, unsigned x11Keycode);

// ---- the X11 part (sdl_x11.cpp): what the pump needs from X itself
// under SDL's x11 driver. Under other drivers, or an SDL built without
// X11, nothing is taken over and SDL is always pumped. ----
// Has SDL hand the X events it dispatches to the event filter (once; does
// nothing under other drivers).
void X11Start();
// Whether SDL must be pumped now: false while the server has sent nothing,
// nothing waits, and SDL was pumped in full lately.
bool X11PumpDue();
// Before SDL pumps: reads what the server sent and gives SDL a bounded
// share of X's events, the oldest, with pointer moves merged and key
// releases made ours (SDL's X11 backend walks the queue for each release);
// the rest waits for later pumps. X11EndPump, as SDL's pump returns, lets
// Xlib read events again.
void X11BeginPump();
void X11EndPump();
// For each X event SDL dispatches (a system event), in the event filter:
// true when it is a key event of ours (a release taken over, or a key
// SDL makes nothing of), given back as *out with X's keycode in *keycode.
bool X11TakeEvent(const SDL_SysWMEvent& event, Event* out, unsigned* keycode);
// For each key event SDL makes, in the event filter: *keycode is X's
// keycode behind it (0 for the key events SDL makes of its own); false
// when the event must be dropped (a held key resent, let go since).
bool X11TakeKey(const SDL_KeyboardEvent& key, unsigned* keycode);
// The set-1 code a reported press of the keycode had: its release is
// given back as that key.
void X11NotePress(unsigned keycode, uint8_t dik);
// Has X send the window core pointer moves, one event a move, in place of
// the two of XInput 2 SDL asks for (its own moves on the window, for touch,
// and raw ones on the root, for relative mode: the host uses neither).
void X11UseCoreMoves(Window* window);
// Has the keys held now come to the window as key events in this pump,
// when the window has just gained the focus.
void ResendHeldKeys(Window* window);

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_SDL_HOST_H
