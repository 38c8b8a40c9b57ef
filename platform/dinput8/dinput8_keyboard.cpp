/*
 * dinput8/dinput8_keyboard.cpp - DirectInput8Create, the DirectInput object
 * and the system keyboard device.
 *
 * The device is a thin, checked view of the host's key state: it keeps the
 * DirectInput life cycle (data format, cooperative level, buffer size,
 * acquisition) so that a caller that gets the protocol wrong fails as it
 * would on Windows, reads the immediate 256-byte state from the host after
 * pumping its events, and, while acquired, buffers every key change the
 * host reports. Every call a caller tests for failure asks kr::fault first.
 * A caller's mistake that is refused is reported (report/report.h); the
 * refusals kr::fault injects stand for the system's and are not.
 *
 * Depends on host/host.h (Pump, ReadKeys, WatchKeys), key_buffer.h and the
 * Win32 stand-in (IsWindow). Knows nothing of SDL; does not track focus (the
 * host does).
 */
#include <new>

#include "dinput8/key_buffer.h"
#include "fault/fault.h"
#include "host/host.h"
#include "platform/dinput8.h"
#include "report/report.h"

extern "C" {

const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

// The layout is implied (one byte per DIK_* code), so no object records.
const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT), 0, DIDF_RELAXIS, 256, 0, nullptr};

// Index = the property's number; 0 is none. The values only need to differ.
const GUID kr_dinput8_property_guids[] = {
    {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0x4B52'0001, 0x4449, 0x5052, {'B', 'U', 'F', 'F', 'E', 'R', 'S', 'Z'}},
};

}  // extern "C"

namespace kr::dinput8 {
namespace {

constexpr DWORD kKeyboardStateSize = 256;

bool IsKeyboardFormat(const DIDATAFORMAT& format) {
    return format.dwSize == c_dfDIKeyboard.dwSize &&
           format.dwObjSize == c_dfDIKeyboard.dwObjSize &&
           format.dwFlags == c_dfDIKeyboard.dwFlags &&
           format.dwDataSize == c_dfDIKeyboard.dwDataSize &&
           format.dwNumObjs == c_dfDIKeyboard.dwNumObjs &&
           format.rgodf == c_dfDIKeyboard.rgodf;
}

// DI_OK for a level DirectInput accepts on a keyboard.
HRESULT CheckCooperativeLevel(DWORD flags) {
    constexpr DWORD kKnown = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE |
                             DISCL_FOREGROUND | DISCL_BACKGROUND |
                             DISCL_NOWINKEY;
    if (flags & ~kKnown) return DIERR_INVALIDPARAM;
    const DWORD access = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    if (access != DISCL_EXCLUSIVE && access != DISCL_NONEXCLUSIVE)
        return DIERR_INVALIDPARAM;
    if (focus != DISCL_FOREGROUND && focus != DISCL_BACKGROUND)
        return DIERR_INVALIDPARAM;
    // The Windows key can only be held back from a window that has the focus.
    if ((flags & DISCL_NOWINKEY) && focus != DISCL_FOREGROUND)
        return DIERR_INVALIDPARAM;
    // A keyboard cannot be owned exclusively while another window types.
    if (access == DISCL_EXCLUSIVE && focus == DISCL_BACKGROUND)
        return DIERR_UNSUPPORTED;
    return DI_OK;
}

class Keyboard final : public IDirectInputDevice8A {
  public:
    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override {
        fault::Hit(fault::Op::DeviceRelease);
        const ULONG left = --refs_;
        if (left == 0) {
            if (acquired_) host::UnwatchKeys(OnKeyChange, this);
            delete this;
        }
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* lpdf) override {
        if (fault::Hit(fault::Op::SetDataFormat)) return DIERR_GENERIC;
        if (!lpdf || !IsKeyboardFormat(*lpdf)) {
            report::Failure("SetDataFormat: the keyboard takes c_dfDIKeyboard "
                            "only");
            return DIERR_INVALIDPARAM;
        }
        if (acquired_) return DIERR_ACQUIRED;
        formatSet_ = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override {
        if (fault::Hit(fault::Op::SetCooperativeLevel)) return DIERR_GENERIC;
        if (!IsWindow(hwnd)) {
            report::Failure("SetCooperativeLevel: %p is not a window",
                            (void*)hwnd);
            return DIERR_INVALIDPARAM;
        }
        const HRESULT level = CheckCooperativeLevel(dwFlags);
        if (level != DI_OK) {
            report::Failure("SetCooperativeLevel: flags 0x%lX refused for a "
                            "keyboard",
                            (unsigned long)dwFlags);
            return level;
        }
        if (acquired_) return DIERR_ACQUIRED;
        return DI_OK;
    }

    HRESULT Acquire() override {
        if (fault::Hit(fault::Op::Acquire)) return DIERR_OTHERAPPHASPRIO;
        if (!formatSet_) return DIERR_INVALIDPARAM;
        if (acquired_) return DI_NOEFFECT;
        acquired_ = true;
        // Changes are buffered from here on: what happened while nobody
        // held the device is not reported.
        buffer_.Clear();
        host::WatchKeys(OnKeyChange, this);
        return DI_OK;
    }

    HRESULT Unacquire() override {
        fault::Hit(fault::Op::Unacquire);
        if (!acquired_) return DI_NOEFFECT;
        acquired_ = false;
        host::UnwatchKeys(OnKeyChange, this);
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) override {
        if (fault::Hit(fault::Op::GetDeviceState)) return DIERR_INPUTLOST;
        // Acquire needs the data format, so an acquired device has one.
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (!lpvData || cbData != kKeyboardStateSize) return DIERR_INVALIDPARAM;
        host::Pump();
        host::ReadKeys(static_cast<uint8_t*>(lpvData));
        return DI_OK;
    }

    HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) override {
        if (fault::Hit(fault::Op::SetProperty)) return DIERR_GENERIC;
        if (&rguidProp != &DIPROP_BUFFERSIZE) return DIERR_UNSUPPORTED;
        if (!pdiph || pdiph->dwHeaderSize != sizeof(DIPROPHEADER) ||
            pdiph->dwSize != sizeof(DIPROPDWORD) || pdiph->dwHow != DIPH_DEVICE ||
            pdiph->dwObj != 0)
            return DIERR_INVALIDPARAM;
        if (acquired_) return DIERR_ACQUIRED;
        buffer_.SetCapacity(reinterpret_cast<const DIPROPDWORD*>(pdiph)->dwData);
        return DI_OK;
    }

    HRESULT GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod,
                          DWORD* pdwInOut, DWORD dwFlags) override {
        if (fault::Hit(fault::Op::GetDeviceData)) return DIERR_INPUTLOST;
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (cbObjectData != sizeof(DIDEVICEOBJECTDATA) || !pdwInOut ||
            (dwFlags & ~DWORD{DIGDD_PEEK}))
            return DIERR_INVALIDPARAM;
        if (buffer_.Capacity() == 0) return DIERR_NOTBUFFERED;
        host::Pump();
        return buffer_.Take(rgdod, pdwInOut, (dwFlags & DIGDD_PEEK) != 0);
    }

  private:
    static void OnKeyChange(uint8_t dik, bool down, void* user) {
        static_cast<Keyboard*>(user)->buffer_.Push(dik, down);
    }

    ULONG refs_ = 1;
    bool formatSet_ = false;
    bool acquired_ = false;
    KeyBuffer buffer_;
};

class DirectInput final : public IDirectInput8A {
  public:
    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override {
        fault::Hit(fault::Op::DirectInputRelease);
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateDevice(REFGUID rguid, IDirectInputDevice8A** device,
                         void* pUnkOuter) override {
        const bool refused = fault::Hit(fault::Op::CreateKeyboardDevice);
        if (!device) return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (refused) return DIERR_OUTOFMEMORY;
        if (pUnkOuter) return DIERR_NOAGGREGATION;
        if (rguid != GUID_SysKeyboard) {
            report::Failure("CreateDevice: only the system keyboard "
                            "(GUID_SysKeyboard) is offered");
            return DIERR_DEVICENOTREG;
        }
        Keyboard* keyboard = new (std::nothrow) Keyboard;
        if (!keyboard) return DIERR_OUTOFMEMORY;
        *device = keyboard;
        return DI_OK;
    }

  private:
    ULONG refs_ = 1;
};

}  // namespace
}  // namespace kr::dinput8

extern "C" KR_PLATFORM_API HRESULT DirectInput8Create(HINSTANCE hinst,
                                                      DWORD dwVersion,
                                                      REFIID riidltf,
                                                      void** ppvOut,
                                                      void* punkOuter) {
    const bool refused = kr::fault::Hit(kr::fault::Op::DirectInput8Create);
    if (!ppvOut) return DIERR_INVALIDPARAM;
    *ppvOut = nullptr;
    if (refused) return DIERR_OUTOFMEMORY;
    // Any module will do, but there must be one (GetModuleHandleA(NULL)
    // for the program's own); a null instance is refused before the
    // version is looked at.
    if (!hinst) {
        kr::report::Failure("DirectInput8Create: null instance");
        return DIERR_INVALIDPARAM;
    }
    if (dwVersion != DIRECTINPUT_VERSION) {
        kr::report::Failure("DirectInput8Create: version 0x%04lX, not 0x%04X",
                            (unsigned long)dwVersion,
                            (unsigned)DIRECTINPUT_VERSION);
        return dwVersion < DIRECTINPUT_VERSION ? DIERR_OLDDIRECTINPUTVERSION
                                               : DIERR_BETADIRECTINPUTVERSION;
    }
    if (riidltf != IID_IDirectInput8A) return DIERR_NOINTERFACE;
    if (punkOuter) return DIERR_NOAGGREGATION;
    auto* object = new (std::nothrow) kr::dinput8::DirectInput;
    if (!object) return DIERR_OUTOFMEMORY;
    *ppvOut = static_cast<IDirectInput8A*>(object);
    return DI_OK;
}
