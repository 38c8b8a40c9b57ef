/*
 * dinput8/key_buffer.cpp - the bounded queue of key changes behind
 * GetDeviceData (see key_buffer.h).
 *
 * Time stamps count milliseconds of the monotonic clock, as GetTickCount
 * would; sequence numbers rise across every buffer of the process, so two
 * devices' data can be merged in order.
 */
#include "dinput8/key_buffer.h"

#include <chrono>

namespace kr::dinput8 {
namespace {

DWORD sSequence = 0;

DWORD Milliseconds() {
    using namespace std::chrono;
    const auto now = steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(duration_cast<milliseconds>(now).count());
}

}  // namespace

void KeyBuffer::SetCapacity(DWORD capacity) {
    capacity_ = capacity;
    if (changes_.size() > capacity_) changes_.resize(capacity_);
}

void KeyBuffer::Push(uint8_t dik, bool down) {
    // DirectInput keeps what it has and loses what comes after.
    if (changes_.size() >= capacity_) {
        overflowed_ = true;
        return;
    }
    DIDEVICEOBJECTDATA change = {};
    change.dwOfs = dik;
    change.dwData = down ? 0x80 : 0x00;
    change.dwTimeStamp = Milliseconds();
    change.dwSequence = ++sSequence;
    changes_.push_back(change);
}

HRESULT KeyBuffer::Take(DIDEVICEOBJECTDATA* out, DWORD* count, bool peek) {
    DWORD taken = 0;
    while (taken < *count && taken < changes_.size()) {
        if (out) out[taken] = changes_[taken];
        ++taken;
    }
    *count = taken;
    const bool lost = overflowed_;
    if (!peek) {
        changes_.erase(changes_.begin(), changes_.begin() + taken);
        overflowed_ = false;
    }
    return lost ? DI_BUFFEROVERFLOW : DI_OK;
}

void KeyBuffer::Clear() {
    changes_.clear();
    overflowed_ = false;
}

}  // namespace kr::dinput8
