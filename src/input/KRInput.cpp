/*
 * KRInput.cpp - the keyboard module: one DirectInput sample per frame, kept
 * as the latest and the previous state of 256 keys.
 *
 * Depends on the DirectInput 8 stand-in and on the start-up module's
 * instance, window and activation flag (KRSystemState.h). Does not acquire
 * the device at start-up, and never samples on its own: the game calls
 * KRInputUpdate.
 */
#include "KRInput.h"

#include <string.h>

#include "system/KRSystemState.h"

namespace {

constexpr int KEY_NUM = 256;

uint8_t sKeyCurr[KEY_NUM];  // 1 = down in the latest sample
uint8_t sKeyPrev[KEY_NUM];  // 1 = down in the sample before it

IDirectInput8A* sDirectInput = nullptr;
IDirectInputDevice8A* sKeyboard = nullptr;

}  // namespace

extern "C" {

KR_API int32_t KRInputInit(void) {
    void* object = nullptr;
    if (FAILED(DirectInput8Create(gKRAppInstance, DIRECTINPUT_VERSION,
                                  IID_IDirectInput8A, &object, nullptr)))
        return 0;
    sDirectInput = static_cast<IDirectInput8A*>(object);
    if (FAILED(sDirectInput->CreateDevice(GUID_SysKeyboard, &sKeyboard, nullptr)))
        return 0;
    if (FAILED(sKeyboard->SetDataFormat(&c_dfDIKeyboard))) return 0;
    // Background: the module itself discards keys while the window is
    // inactive (gKRSysAppActive), so the device never has to be re-acquired.
    if (FAILED(sKeyboard->SetCooperativeLevel(gKRWinHandle,
                                              DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
        return 0;
    return 1;
}

KR_API void KRInputUpdate(void) {
    uint8_t sample[KEY_NUM] = {};
    if (gKRSysAppActive && sKeyboard) {
        sKeyboard->Acquire();
        if (FAILED(sKeyboard->GetDeviceState(sizeof sample, sample)))
            memset(sample, 0, sizeof sample);
    }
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
