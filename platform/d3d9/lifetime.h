/*
 * d3d9/lifetime.h - how the device's objects count their references.
 *
 * Each object counts the references its callers hold (what AddRef and
 * Release return) apart from the holds the layer keeps itself: a texture
 * bound to a stage or a buffer set as stream source is held by the device,
 * and every texture and buffer holds its device. An object goes when both
 * counts are zero, so that releasing a bound texture, or the device while
 * textures remain, never leaves anything dangling, while the counts callers
 * see are the ones they made.
 */
#ifndef KR_PLATFORM_D3D9_LIFETIME_H
#define KR_PLATFORM_D3D9_LIFETIME_H

#include "platform/win32.h"

namespace kr::d3d9 {

struct RefCounts {
    ULONG refs = 1;   // references of callers
    ULONG holds = 0;  // references of the layer itself
    bool Unreferenced() const { return refs == 0 && holds == 0; }
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_LIFETIME_H
