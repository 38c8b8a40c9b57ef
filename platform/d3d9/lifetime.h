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

class Device;

// The counting that every child of a device (texture, vertex buffer)
// shares. Self is the concrete class, which makes this template its friend
// so that the last release can delete it; the device is held from the
// child's creation to its end, and let go of last, as that may free it.
template <class Interface, class Self, class Owner = Device>
class DeviceChild : public Interface {
public:
    ULONG AddRef() override { return ++counts_.refs; }
    ULONG Release() override {
        if (counts_.refs == 0) return 0;
        const ULONG left = --counts_.refs;
        DestroyIfUnreferenced();
        return left;
    }

    // The device's own references (stage bindings, stream source).
    void Hold() { ++counts_.holds; }
    void Unhold() {
        if (counts_.holds > 0) --counts_.holds;
        DestroyIfUnreferenced();
    }
    Owner* device() const { return device_; }

protected:
    explicit DeviceChild(Owner* device) : device_(device) { device_->Hold(); }
    ~DeviceChild() = default;

    Owner* const device_;

private:
    void DestroyIfUnreferenced() {
        if (!counts_.Unreferenced()) return;
        Owner* device = device_;
        delete static_cast<Self*>(this);
        device->Unhold();
    }

    RefCounts counts_;
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_LIFETIME_H
