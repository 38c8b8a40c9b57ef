/*
 * support/device_states.h - the library's device states as the device
 * reports them (its Get* calls), for graphics tests on every platform.
 * 0xDEADBEEF when the device does not answer.
 */
#ifndef KR_TEST_SUPPORT_DEVICE_STATES_H
#define KR_TEST_SUPPORT_DEVICE_STATES_H

#include "graphics/KRGraphicsState.h"

namespace kr::test {

inline DWORD RenderState(D3DRENDERSTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    gKRD3DDevice->GetRenderState(state, &value);
    return value;
}

inline DWORD StageState(D3DTEXTURESTAGESTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    gKRD3DDevice->GetTextureStageState(0, state, &value);
    return value;
}

inline DWORD SamplerState(D3DSAMPLERSTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    gKRD3DDevice->GetSamplerState(0, state, &value);
    return value;
}

}  // namespace kr::test

#endif  // KR_TEST_SUPPORT_DEVICE_STATES_H
