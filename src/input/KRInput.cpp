/*
 * KRInput.cpp - the keyboard module: one DirectInput sample per frame, kept
 * as the latest and the previous state of 256 keys.
 *
 * A sample is the device's immediate state plus every key that the
 * device's buffered data shows going down since the previous sample, so a
 * key tapped between two samples is down in exactly one of them (the
 * immediate state alone would miss a tap shorter than a frame). Buffered
 * changes from before the current run of active samples are dropped: they
 * belong to a time when the keyboard read all keys up.
 *
 * Depends on DirectInput 8 (platform/dinput8.h) and on the start-up
 * module's instance, window and activation flag (KRSystemState.h); a
 * refused start-up step is reported through report/report.h. Does not
 * acquire the device at start-up, and never samples on its own: the game
 * calls KRInputUpdate.
 */
#include "KRInput.h"

#include <string.h>

#include "report/report.h"
#include "system/KRSystemState.h"

namespace {

constexpr int KEY_NUM = 256;
// Key changes the device keeps between two samples: 128 taps.
constexpr DWORD KEY_BUFFER_SIZE = 256;

uint8_t sKeyCurr[KEY_NUM];  // 1 = down in the latest sample
uint8_t sKeyPrev[KEY_NUM];  // 1 = down in the sample before it

IDirectInput8A* sDirectInput = nullptr;
IDirectInputDevice8A* sKeyboard = nullptr;

// The previous update read the device: its buffered changes since then
// belong to this sample.
bool sSampledLastUpdate = false;
DIDEVICEOBJECTDATA sKeyChanges[KEY_BUFFER_SIZE];

// Without a buffer (the device refused its size) the immediate state
// stands alone; a buffer that overflowed still holds presses worth seeing.
void AddBufferedPresses(uint8_t sample[KEY_NUM]) {
    DWORD count = KEY_BUFFER_SIZE;
    if (FAILED(sKeyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), sKeyChanges,
                                        &count, 0)))
        return;
    for (DWORD i = 0; i < count && i < KEY_BUFFER_SIZE; ++i)
        if (sKeyChanges[i].dwData & 0x80) sample[sKeyChanges[i].dwOfs & 0xFF] |= 0x80;
}

// A start-up step the platform refused: reported, and start-up fails.
int32_t Refused(const char* call, HRESULT hr) {
    kr::report::Failure("KRInputInit: %s: %s", call, kr::report::ResultName(hr));
    return 0;
}

void DropBufferedChanges() {
    DWORD all = INFINITE;
    sKeyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &all, 0);
}

}  // namespace

extern "C" {

KR_API int32_t KRInputInit(void) {
    void* object = nullptr;
    HRESULT hr = DirectInput8Create(gKRAppInstance, DIRECTINPUT_VERSION,
                                    IID_IDirectInput8A, &object, nullptr);
    if (FAILED(hr)) return Refused("DirectInput8Create", hr);
    sDirectInput = static_cast<IDirectInput8A*>(object);
    hr = sDirectInput->CreateDevice(GUID_SysKeyboard, &sKeyboard, nullptr);
    if (FAILED(hr)) return Refused("CreateDevice (keyboard)", hr);
    hr = sKeyboard->SetDataFormat(&c_dfDIKeyboard);
    if (FAILED(hr)) return Refused("SetDataFormat", hr);
    // Background: the module itself discards keys while the window is
    // inactive (gKRSysAppActive), so the device never has to be re-acquired.
    hr = sKeyboard->SetCooperativeLevel(gKRWinHandle,
                                        DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    if (FAILED(hr)) return Refused("SetCooperativeLevel", hr);
    // The buffer only adds short taps to what the immediate state shows, so
    // a device that refuses it still makes a working keyboard: the result
    // is ignored and start-up goes on.
    DIPROPDWORD bufferSize = {};
    bufferSize.diph.dwSize = sizeof(DIPROPDWORD);
    bufferSize.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    bufferSize.diph.dwObj = 0;
    bufferSize.diph.dwHow = DIPH_DEVICE;
    bufferSize.dwData = KEY_BUFFER_SIZE;
    sKeyboard->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph);
    sSampledLastUpdate = false;
    return 1;
}

KR_API void KRInputUpdate(void) {
    uint8_t sample[KEY_NUM] = {};
    bool sampled = false;
    if (gKRSysAppActive && sKeyboard) {
        sKeyboard->Acquire();
        // A tap made just before the window lost the focus, or keys typed
        // into other windows (the device reads in the background), were
        // buffered while samples read all keys up; they are not news now.
        if (!sSampledLastUpdate) DropBufferedChanges();
        if (SUCCEEDED(sKeyboard->GetDeviceState(sizeof sample, sample))) {
            sampled = true;
            AddBufferedPresses(sample);
        } else {
            memset(sample, 0, sizeof sample);
        }
    }
    sSampledLastUpdate = sampled;
    for (int k = 0; k < KEY_NUM; ++k) {
        sKeyPrev[k] = sKeyCurr[k];
        sKeyCurr[k] = (sample[k] & 0x80) ? 1 : 0;
    }
}

KR_API void KRInputReset(void) {
    memset(sKeyCurr, 0, sizeof sKeyCurr);
    memset(sKeyPrev, 0, sizeof sKeyPrev);
}

KR_API void KRInputExit(void) {
    if (sKeyboard) {
        sKeyboard->Unacquire();
        sKeyboard->Release();
        sKeyboard = nullptr;
    }
    sSampledLastUpdate = false;
    if (sDirectInput) {
        sDirectInput->Release();
        sDirectInput = nullptr;
    }
}

KR_API uint8_t KRInputCheckCurr(uint32_t key) { return sKeyCurr[key & 0xFF]; }

KR_API uint8_t KRInputCheckPrev(uint32_t key) { return sKeyPrev[key & 0xFF]; }

KR_API uint8_t KRInputCheckTriggered(uint32_t key) {
    const uint32_t k = key & 0xFF;
    return (sKeyCurr[k] && !sKeyPrev[k]) ? 1 : 0;
}

KR_API uint8_t KRInputCheckReleased(uint32_t key) {
    const uint32_t k = key & 0xFF;
    return (sKeyPrev[k] && !sKeyCurr[k]) ? 1 : 0;
}

}  // extern "C"
