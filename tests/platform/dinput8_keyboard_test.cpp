/*
 * The DirectInput 8 keyboard: creation and its refusals, the device's life
 * cycle (format, cooperative level, acquisition), the state it reads from
 * the host, armed failures and reference counts.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "fault/fault.h"
#include "platform/dinput8.h"
#include "platform/win32.h"
#include "testing/keys.h"

namespace {

const char* const kClassName = "DInput8Test";

LRESULT TestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// A window, a DirectInput object and a keyboard device, nothing configured.
class DInput8Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        kr::fault::Reset();
        kr::testing::ClearKeys();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = kClassName;
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, kClassName, "keyboard", WS_OVERLAPPEDWINDOW,
                                  100, 100, 160, 120, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
        void* object = nullptr;
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION,
                                     IID_IDirectInput8A, &object, nullptr),
                  DI_OK);
        input_ = static_cast<IDirectInput8A*>(object);
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &device_, nullptr), DI_OK);
    }

    void TearDown() override {
        if (device_) device_->Release();
        if (input_) input_->Release();
        // Drop the messages the pumped keys posted before the window goes.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        DestroyWindow(window_);
        UnregisterClassA(kClassName, nullptr);
        kr::testing::ClearKeys();
        kr::fault::Reset();
    }

    // Format, level and acquisition as a game sets them up.
    void Ready() {
        ASSERT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(device_->SetCooperativeLevel(window_,
                                               DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
                  DI_OK);
        ASSERT_EQ(device_->Acquire(), DI_OK);
    }

    // Bit 7 of key in a fresh state; every other byte must be 0.
    bool Down(uint8_t key) {
        uint8_t state[256];
        memset(state, 0x55, sizeof state);
        EXPECT_EQ(device_->GetDeviceState(sizeof state, state), DI_OK);
        for (int k = 0; k < 256; ++k) {
            if (k == key) continue;
            EXPECT_EQ(state[k], 0) << "key " << k;
        }
        EXPECT_TRUE(state[key] == 0 || state[key] == 0x80) << int(state[key]);
        return state[key] == 0x80;
    }

    HWND window_ = nullptr;
    IDirectInput8A* input_ = nullptr;
    IDirectInputDevice8A* device_ = nullptr;
};

TEST(DInput8Create, VersionInterfaceAndAggregation) {
    struct Case {
        DWORD version;
        const GUID* iid;
        bool outer;
        HRESULT expected;
    } const cases[] = {
        {0x0800, &IID_IDirectInput8A, false, DI_OK},
        {0x0700, &IID_IDirectInput8A, false, DIERR_OLDDIRECTINPUTVERSION},
        {0x07FF, &IID_IDirectInput8A, false, DIERR_OLDDIRECTINPUTVERSION},
        {0x0801, &IID_IDirectInput8A, false, DIERR_BETADIRECTINPUTVERSION},
        {0x0800, &GUID_SysKeyboard, false, DIERR_NOINTERFACE},
        {0x0800, &IID_IDirectInput8A, true, DIERR_NOAGGREGATION},
    };
    int outer = 0;
    for (const Case& c : cases) {
        void* object = reinterpret_cast<void*>(0x1);
        const HRESULT hr = DirectInput8Create(nullptr, c.version, *c.iid, &object,
                                              c.outer ? &outer : nullptr);
        EXPECT_EQ(hr, c.expected) << "version " << std::hex << c.version;
        if (hr == DI_OK) {
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(static_cast<IDirectInput8A*>(object)->Release(), 0u);
        } else {
            EXPECT_EQ(object, nullptr) << "version " << std::hex << c.version;
        }
    }
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 nullptr, nullptr),
              DIERR_INVALIDPARAM);
}

TEST_F(DInput8Keyboard, CreateDeviceKnowsOnlyTheKeyboard) {
    IDirectInputDevice8A* other = reinterpret_cast<IDirectInputDevice8A*>(0x1);
    EXPECT_EQ(input_->CreateDevice(IID_IDirectInput8A, &other, nullptr),
              DIERR_DEVICENOTREG);
    EXPECT_EQ(other, nullptr);
    int outer = 0;
    EXPECT_EQ(input_->CreateDevice(GUID_SysKeyboard, &other, &outer),
              DIERR_NOAGGREGATION);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(input_->CreateDevice(GUID_SysKeyboard, nullptr, nullptr),
              DIERR_INVALIDPARAM);
}

TEST_F(DInput8Keyboard, LifeCycleRefusesCallsOutOfOrder) {
    uint8_t state[256];
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->Acquire(), DIERR_INVALIDPARAM);  // no data format yet

    DIDATAFORMAT half = c_dfDIKeyboard;
    half.dwDataSize = 128;
    EXPECT_EQ(device_->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->SetDataFormat(&half), DIERR_INVALIDPARAM);
    const DIDATAFORMAT copy = c_dfDIKeyboard;  // a copy is the same format
    EXPECT_EQ(device_->SetDataFormat(&copy), DI_OK);
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);

    // No cooperative level set: DirectInput's default serves.
    EXPECT_EQ(device_->Acquire(), DI_OK);
    EXPECT_EQ(device_->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
    EXPECT_EQ(device_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DIERR_ACQUIRED);
    EXPECT_EQ(device_->GetDeviceState(255, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(257, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(256, state), DI_OK);

    EXPECT_EQ(device_->Unacquire(), DI_OK);
    EXPECT_EQ(device_->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->Acquire(), DI_OK);  // the format survives
}

TEST_F(DInput8Keyboard, CooperativeLevels) {
    struct Case {
        DWORD flags;
        HRESULT expected;
    } const cases[] = {
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | DISCL_NOWINKEY, DIERR_INVALIDPARAM},
        {0, DIERR_INVALIDPARAM},
        {DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | 0x20, DIERR_INVALIDPARAM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device_->SetCooperativeLevel(window_, c.flags), c.expected)
            << "flags " << c.flags;

    // The device is bound to a live window.
    const DWORD flags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    EXPECT_EQ(device_->SetCooperativeLevel(nullptr, flags), DIERR_INVALIDPARAM);
    HWND gone = CreateWindowExA(0, kClassName, "gone", WS_OVERLAPPEDWINDOW, 0, 0,
                                32, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(device_->SetCooperativeLevel(gone, flags), DIERR_INVALIDPARAM);
}

TEST_F(DInput8Keyboard, StateFollowsTheKeysAndKeepsATapForOneRead) {
    Ready();
    EXPECT_FALSE(Down(DIK_SPACE));

    // Queued events are read by GetDeviceState itself: it pumps the host.
    kr::testing::QueueKeyDown(DIK_SPACE);
    EXPECT_TRUE(Down(DIK_SPACE));
    EXPECT_TRUE(Down(DIK_SPACE));  // held
    kr::testing::QueueKeyUp(DIK_SPACE);
    EXPECT_FALSE(Down(DIK_SPACE));

    // Down and up between two reads: down in the next read, then up.
    kr::testing::QueueKeyTap(DIK_RIGHT);
    EXPECT_TRUE(Down(DIK_RIGHT));
    EXPECT_FALSE(Down(DIK_RIGHT));
}

TEST_F(DInput8Keyboard, AcquireStartsFromTheKeysAsTheyAre) {
    ASSERT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    kr::testing::PressKey(DIK_A);    // tapped before anyone reads
    kr::testing::ReleaseKey(DIK_A);
    kr::testing::PressKey(DIK_UP);   // held through Acquire
    ASSERT_EQ(device_->Acquire(), DI_OK);
    uint8_t state[256];
    ASSERT_EQ(device_->GetDeviceState(sizeof state, state), DI_OK);
    EXPECT_EQ(state[DIK_A], 0);
    EXPECT_EQ(state[DIK_UP], 0x80);
}

TEST_F(DInput8Keyboard, PumpedKeysAlsoReachTheWindowQueue) {
    Ready();
    kr::testing::QueueKeyDown(DIK_LEFT, window_);
    EXPECT_TRUE(Down(DIK_LEFT));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ((msg.lParam >> 16) & 0xFF, DIK_LEFT & 0x7F);
    EXPECT_EQ((msg.lParam >> 24) & 1, 1);  // extended key
}

TEST_F(DInput8Keyboard, ArmedFailuresFailOnceAndAreCounted) {
    using kr::fault::Op;
    kr::fault::Reset();  // count from here, not from the fixture's creations
    kr::fault::FailNext(Op::SetDataFormat);
    EXPECT_LT(device_->SetDataFormat(&c_dfDIKeyboard), 0);
    EXPECT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    kr::fault::FailNext(Op::SetCooperativeLevel);
    EXPECT_LT(device_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), 0);
    EXPECT_EQ(device_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DI_OK);
    kr::fault::FailNext(Op::Acquire);
    EXPECT_LT(device_->Acquire(), 0);
    uint8_t state[256];
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->Acquire(), DI_OK);
    kr::fault::FailNext(Op::GetDeviceState);
    EXPECT_LT(device_->GetDeviceState(256, state), 0);
    EXPECT_EQ(device_->GetDeviceState(256, state), DI_OK);

    kr::fault::FailNext(Op::CreateKeyboardDevice);
    IDirectInputDevice8A* second = reinterpret_cast<IDirectInputDevice8A*>(0x1);
    EXPECT_LT(input_->CreateDevice(GUID_SysKeyboard, &second, nullptr), 0);
    EXPECT_EQ(second, nullptr);
    kr::fault::FailNext(Op::DirectInput8Create);
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_LT(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 &object, nullptr),
              0);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(kr::fault::Calls(Op::SetDataFormat), 2);
    EXPECT_EQ(kr::fault::Calls(Op::SetCooperativeLevel), 2);
    EXPECT_EQ(kr::fault::Calls(Op::Acquire), 2);
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceState), 3);
    EXPECT_EQ(kr::fault::Calls(Op::CreateKeyboardDevice), 1);
    EXPECT_EQ(kr::fault::Calls(Op::DirectInput8Create), 1);
}

TEST_F(DInput8Keyboard, ReferencesAreCountedPerObject) {
    Ready();
    EXPECT_EQ(device_->AddRef(), 2u);
    EXPECT_EQ(device_->Release(), 1u);
    // The device does not need its DirectInput object to go on reading.
    EXPECT_EQ(input_->Release(), 0u);
    input_ = nullptr;
    kr::testing::QueueKeyDown(DIK_ESCAPE);
    EXPECT_TRUE(Down(DIK_ESCAPE));
    EXPECT_EQ(device_->Unacquire(), DI_OK);
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    EXPECT_EQ(kr::fault::Calls(kr::fault::Op::DeviceRelease), 2);
    EXPECT_EQ(kr::fault::Calls(kr::fault::Op::DirectInputRelease), 1);
    EXPECT_EQ(kr::fault::Calls(kr::fault::Op::Unacquire), 1);
}

}  // namespace
