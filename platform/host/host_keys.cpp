/*
 * host/host_keys.cpp - the keyboard state behind the DirectInput keyboard.
 *
 * The event pump reports every key going down or up (OnKey); ReadKeys hands
 * out the 256-byte set-1 state. Between two reads a key may go down and up
 * again; a reader that samples once per frame would never see it, so every
 * key that went down is latched until the next read reports it.
 *
 * Depends on nothing but the codes the pump passes in (0 is "no such key").
 * Does not pump: callers decide when events are read.
 */
#include <string.h>

#include "host/host_internal.h"

namespace kr::host {
namespace {

bool sKeyDown[256];     // down now, as the last event said
bool sKeyLatched[256];  // went down since the last ReadKeys

}  // namespace

void OnKey(uint8_t dik, bool down) {
    if (dik == 0) return;  // a key a PC keyboard does not have
    sKeyDown[dik] = down;
    if (down) sKeyLatched[dik] = true;
}

void ReadKeys(uint8_t state[256]) {
    for (int k = 0; k < 256; ++k) {
        state[k] = (sKeyDown[k] || sKeyLatched[k]) ? 0x80 : 0x00;
        sKeyLatched[k] = false;
    }
}

void ReleaseAllKeys() { memset(sKeyDown, 0, sizeof sKeyDown); }

}  // namespace kr::host
