/*
 * d3d9/direct3d.cpp - Direct3DCreate9 and the IDirect3D9 object.
 *
 * The Direct3D object is a reference-counted factory with no state of its
 * own: devices do not hold it (nothing a device does needs it), so
 * releasing it before or after its devices is equally fine.
 *
 * Depends on: device.h, fault/fault.h. Does not: touch OpenGL.
 */
#include "d3d9/device.h"
#include "fault/fault.h"

namespace kr::d3d9 {
namespace {

class Direct3D final : public IDirect3D9 {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        if (refs_ == 0) return 0;
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType,
                         HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override {
        if (fault::Hit(fault::Op::CreateDevice)) {
            if (ppReturnedDeviceInterface) *ppReturnedDeviceInterface = nullptr;
            return D3DERR_NOTAVAILABLE;
        }
        if (!ppReturnedDeviceInterface || !pPresentationParameters)
            return D3DERR_INVALIDCALL;
        *ppReturnedDeviceInterface = nullptr;
        // One adapter; the reference rasteriser is not offered.
        if (Adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
        if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        (void)BehaviorFlags;  // vertex processing runs on OpenGL either way
        HWND window = pPresentationParameters->hDeviceWindow
                          ? pPresentationParameters->hDeviceWindow
                          : hFocusWindow;
        Device* device = nullptr;
        HRESULT hr = Device::Create(window, pPresentationParameters, &device);
        if (hr < 0) return hr;
        *ppReturnedDeviceInterface = device;
        return D3D_OK;
    }

private:
    ~Direct3D() = default;
    ULONG refs_ = 1;
};

}  // namespace
}  // namespace kr::d3d9

extern "C" KR_PLATFORM_API IDirect3D9* Direct3DCreate9(UINT SDKVersion) {
    if (kr::fault::Hit(kr::fault::Op::Direct3DCreate9)) return nullptr;
    if (SDKVersion != D3D_SDK_VERSION) return nullptr;
    return new kr::d3d9::Direct3D;
}
