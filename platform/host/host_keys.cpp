/*
 * host/host_keys.cpp - the keyboard state behind the DirectInput keyboard.
 *
 * Delivery reports every key going down or up (OnKey); ReadKeys hands
 * out the 256-byte set-1 state as it is now, and watchers (the DirectInput
 * devices' buffers) hear of every change, so that a reader can see a key
 * that went down and up between two of its reads.
 *
 * Depends on nothing but the codes the pump passes in (0 is "no such key").
 * Does not pump: callers decide when events are read. Keeps no history:
 * that is the watchers' business.
 */
#include <algorithm>
#include <vector>

#include "host/host_core.h"

namespace kr::host {
namespace {

bool sKeyDown[256];  // down now, as the last event said

struct Watch {
    KeyWatcher watcher;
    void* user;
    bool operator==(const Watch& other) const {
        return watcher == other.watcher && user == other.user;
    }
};
std::vector<Watch> sWatches;

void Change(uint8_t dik, bool down) {
    sKeyDown[dik] = down;
    // A copy: a watcher may add or remove watches.
    const std::vector<Watch> watches = sWatches;
    for (const Watch& w : watches) w.watcher(dik, down, w.user);
}

}  // namespace

void OnKey(uint8_t dik, bool down) {
    if (dik == 0) return;  // a key a PC keyboard does not have
    if (sKeyDown[dik] == down) return;  // autorepeat, or up without down
    Change(dik, down);
}

void ReadKeys(uint8_t state[256]) {
    for (int k = 0; k < 256; ++k) state[k] = sKeyDown[k] ? 0x80 : 0x00;
}

void ReleaseAllKeys() {
    for (int k = 1; k < 256; ++k)
        if (sKeyDown[k]) Change(static_cast<uint8_t>(k), false);
}

void WatchKeys(KeyWatcher watcher, void* user) {
    const Watch w{watcher, user};
    if (std::find(sWatches.begin(), sWatches.end(), w) == sWatches.end())
        sWatches.push_back(w);
}

void UnwatchKeys(KeyWatcher watcher, void* user) {
    const Watch w{watcher, user};
    sWatches.erase(std::remove(sWatches.begin(), sWatches.end(), w),
                   sWatches.end());
}

}  // namespace kr::host
