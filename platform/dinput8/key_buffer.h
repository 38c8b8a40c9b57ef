/*
 * dinput8/key_buffer.h - one keyboard device's buffered data: the key
 * changes GetDeviceData hands out, oldest first, up to DIPROP_BUFFERSIZE.
 *
 * Depends on the DIDEVICEOBJECTDATA record only. Does not listen to the
 * host itself (the device feeds it while acquired) and does not pump.
 */
#ifndef KR_PLATFORM_DINPUT8_KEY_BUFFER_H
#define KR_PLATFORM_DINPUT8_KEY_BUFFER_H

#include <deque>

#include "platform/dinput8.h"

namespace kr::dinput8 {

class KeyBuffer {
  public:
    // 0 turns buffering off. Changes already kept beyond it are dropped.
    void SetCapacity(DWORD capacity);
    DWORD Capacity() const { return capacity_; }

    // Records a change; when full the change is dropped and the loss is
    // remembered for the next Take.
    void Push(uint8_t dik, bool down);

    // Takes up to *count changes, oldest first, copying them to out unless
    // it is null, and sets *count to the number taken. peek leaves them in
    // place (and the loss remembered). Returns DI_BUFFEROVERFLOW once after
    // a loss, DI_OK otherwise.
    HRESULT Take(DIDEVICEOBJECTDATA* out, DWORD* count, bool peek);

    void Clear();

  private:
    std::deque<DIDEVICEOBJECTDATA> changes_;
    DWORD capacity_ = 0;
    bool overflowed_ = false;
};

}  // namespace kr::dinput8

#endif  // KR_PLATFORM_DINPUT8_KEY_BUFFER_H
