/*
 * support/device_states.h - the library's device states as the device
 * reports them (its Get* calls), for graphics tests on every platform.
 * 0xDEADBEEF when the device does not answer. ExpectStartUpStates checks
 * what KRGfxInit leaves the device with, on every platform alike.
 */
#ifndef KR_TEST_SUPPORT_DEVICE_STATES_H
#define KR_TEST_SUPPORT_DEVICE_STATES_H

#include <gtest/gtest.h>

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

// The states KRGfxInit sets, and the automatic depth buffer's defaults,
// which it leaves as the device has them.
inline void ExpectStartUpStates() {
    struct Case {
        const char* name;
        DWORD actual, expected;
    } cases[] = {
        {"LIGHTING", RenderState(D3DRS_LIGHTING), FALSE},
        {"CULLMODE", RenderState(D3DRS_CULLMODE), D3DCULL_CW},
        {"ALPHABLENDENABLE", RenderState(D3DRS_ALPHABLENDENABLE), TRUE},
        {"BLENDOP", RenderState(D3DRS_BLENDOP), D3DBLENDOP_ADD},
        {"SRCBLEND", RenderState(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA},
        {"DESTBLEND", RenderState(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA},
        {"COLOROP", StageState(D3DTSS_COLOROP), D3DTOP_SELECTARG1},
        {"COLORARG1", StageState(D3DTSS_COLORARG1), D3DTA_TEXTURE},
        {"ALPHAOP", StageState(D3DTSS_ALPHAOP), D3DTOP_SELECTARG1},
        {"ALPHAARG1", StageState(D3DTSS_ALPHAARG1), D3DTA_TEXTURE},
        {"MINFILTER", SamplerState(D3DSAMP_MINFILTER), D3DTEXF_POINT},
        {"MAGFILTER", SamplerState(D3DSAMP_MAGFILTER), D3DTEXF_POINT},
        {"MIPFILTER", SamplerState(D3DSAMP_MIPFILTER), D3DTEXF_POINT},
        {"ZENABLE", RenderState(D3DRS_ZENABLE), D3DZB_TRUE},
        {"ZWRITEENABLE", RenderState(D3DRS_ZWRITEENABLE), TRUE},
        {"ZFUNC", RenderState(D3DRS_ZFUNC), D3DCMP_LESSEQUAL},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace kr::test

#endif  // KR_TEST_SUPPORT_DEVICE_STATES_H
