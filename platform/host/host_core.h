/*
 * host/host_core.h - what the host's backends share: the key state
 * (host_keys.cpp) and the hand-over of events to the one event sink
 * (host_dispatch.cpp). Neither knows which backend reads the events.
 * Included only by the host's own sources (and their tests).
 */
#ifndef KR_PLATFORM_HOST_CORE_H
#define KR_PLATFORM_HOST_CORE_H

#include <stdint.h>

#include <vector>

#include "host/host.h"

namespace kr::host {

// Records a key going down or up; Deliver calls it for every key event,
// real or injected, before the event reaches the sink.
void OnKey(uint8_t dik, bool down);

// Hands an event to the sink: key events update the key state first, and
// a focus loss releases every key (the host says nothing more of keys held
// while the window is not active).
void Deliver(const Event& event);

// The injected events waiting now, in order. The backend's pump delivers
// them after its own; events injected meanwhile wait for the next pump, so
// a sink that injects cannot keep one pump going for ever.
std::vector<Event> TakeInjected();

}  // namespace kr::host

#endif  // KR_PLATFORM_HOST_CORE_H
