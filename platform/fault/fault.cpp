/*
 * fault/fault.cpp - counters and armed failures for fault/fault.h.
 */
#include "fault/fault.h"

namespace kr::fault {
namespace {

// Hit tallies calls per Op and spends the failures FailNext armed, in static arrays that Calls
// reads and Reset zeroes.
constexpr int kOpCount = static_cast<int>(Op::kCount);
int sCalls[kOpCount];
int sArmed[kOpCount];

}  // namespace

bool Hit(Op op) {
    const int i = static_cast<int>(op);
    // Counted before the armed check, so Calls includes failed calls.
    ++sCalls[i];
    if (sArmed[i] > 0) {
        --sArmed[i];
        return true;
    }
    return false;
}

// Replaces what is left rather than adding: arming 3, then 2, leaves 2.
void FailNext(Op op, int count) { sArmed[static_cast<int>(op)] = count; }

int Calls(Op op) { return sCalls[static_cast<int>(op)]; }

void Reset() {
    for (int i = 0; i < kOpCount; ++i) {
        sCalls[i] = 0;
        sArmed[i] = 0;
    }
}

}  // namespace kr::fault
