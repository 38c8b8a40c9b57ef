/*
 * host/host_dispatch.cpp - the one event sink, and the events injected by
 * the platform layer or the tests, for whichever backend pumps.
 *
 * Depends on the key state (host_keys.cpp). Reads no host events: each
 * backend's Pump does, and delivers through here.
 */
#include "host/host_core.h"

namespace kr::host {
namespace {

EventSink sSink = nullptr;
void* sSinkUser = nullptr;
std::vector<Event> sInjected;

}  // namespace

void SetEventSink(EventSink sink, void* user) {
    sSink = sink;
    sSinkUser = user;
}

void InjectEvent(const Event& event) { sInjected.push_back(event); }

std::vector<Event> TakeInjected() {
    std::vector<Event> injected;
    injected.swap(sInjected);
    return injected;
}

void Deliver(const Event& event) {
    if (event.type == Event::kKeyDown || event.type == Event::kKeyUp)
        OnKey(event.dik, event.type == Event::kKeyDown);
    if (event.type == Event::kFocusLost) ReleaseAllKeys();
    if (sSink) sSink(event, sSinkUser);
}

}  // namespace kr::host
