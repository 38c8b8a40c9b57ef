/*
 * fault/fault.h - call counting and fault injection for platform operations.
 *
 * Every platform operation that a caller tests for failure asks Hit() first:
 * Hit() counts the call and answers true when a test has armed a failure for
 * it. In a game nothing is ever armed, so Hit() is a counter bump and a
 * compare. Tests arm failures and read counts through testing/controls.h.
 */
#ifndef KR_PLATFORM_FAULT_H
#define KR_PLATFORM_FAULT_H

namespace kr::fault {

enum class Op {
    Direct3DCreate9,
    CreateDevice,
    CreateVertexBuffer,
    VertexBufferLock,
    CreateTexture,
    TextureLockRect,
    CreateFont,
    CreateTextureFromFile,
    DirectInput8Create,
    CreateKeyboardDevice,
    SetDataFormat,
    SetCooperativeLevel,
    Acquire,
    GetDeviceState,
    SetProperty,
    GetDeviceData,
    // Calls that are only counted (never armed by the library's tests).
    Unacquire,
    DeviceRelease,
    DirectInputRelease,
    kCount
};

// Counts a call of op; true when this call must fail.
bool Hit(Op op);

// Arms the next `count` calls of op to fail (count 0 disarms).
void FailNext(Op op, int count = 1);
// Number of calls of op since the last Reset.
int Calls(Op op);
// Disarms everything and zeroes every count.
void Reset();

}  // namespace kr::fault

#endif  // KR_PLATFORM_FAULT_H
