/*
 * The DirectInput 8 keyboard: creation and its refusals, the device's life
 * cycle (format, cooperative level, buffer size, acquisition), the
 * immediate state and the buffered changes it reads from the host, armed
 * failures and reference counts.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "fault/fault.h"
#include "host/host.h"
#include "platform/dinput8.h"
#include "platform/win32.h"
#include "support/test_window.h"
#include "testing/keys.h"

namespace {

// Drives one emulated keyboard device through its whole interface and checks exact result codes,
// not just success or failure. The fixture makes a window, a DirectInput object and an
// unconfigured device; tests then either call Ready or take the setup steps one by one. Key events
// are fed in through kr::testing, and reading the device brings them in: Changes reads the
// buffered records, Down the immediate state. The simulated keys and the fault counters are shared
// by the whole process, so both are cleared before and after every fixture test.
const char* const kClassName = "DInput8Test";

// A window, a DirectInput object and a keyboard device, nothing configured.
class DInput8Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clearing comes before any creation: a failure still armed, or a key still held, from an
        // earlier test would otherwise hit the calls below.
        kr::fault::Reset();
        kr::testing::ClearKeys();
        kr::test::RegisterTestClass(kClassName);
        window_ = kr::test::CreateTestWindow(kClassName, 100, 100, 160, 120, "keyboard");
        ASSERT_NE(window_, nullptr);
        void* object = nullptr;
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                     IID_IDirectInput8A, &object, nullptr),
                  DI_OK);
        input_ = static_cast<IDirectInput8A*>(object);
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &device_, nullptr), DI_OK);
    }

    void TearDown() override {
        // Either pointer can be null here: googletest runs TearDown even when an assertion in
        // SetUp stopped it halfway, and a test that releases an object itself sets its pointer to
        // null.
        if (device_) device_->Release();
        if (input_) input_->Release();
        // Drop the messages the pumped keys posted before the window goes.
        MSG msg;
        // The null window handle takes messages for any window of this thread, not just window_.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        DestroyWindow(window_);
        // The class can go only after its window, because UnregisterClassA fails while a window of
        // the class exists.
        UnregisterClassA(kClassName, nullptr);
        kr::testing::ClearKeys();
        kr::fault::Reset();
    }

    // Format, level, buffer (0: none) and acquisition as a game sets them up.
    void Ready(DWORD bufferSize = 0) {
        // The format comes first because Acquire is refused without one, and Acquire comes last
        // because format, level and buffer size can't be changed on an acquired device.
        ASSERT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(device_->SetCooperativeLevel(window_,
                                               DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
                  DI_OK);
        // With 0 the property is left as it was; on a fresh device that means no buffer, and
        // GetDeviceData answers DIERR_NOTBUFFERED.
        if (bufferSize) {
            ASSERT_EQ(SetBufferSize(bufferSize), DI_OK);
        }
        // A failed ASSERT returns from Ready only; the calling test is marked failed but goes on
        // with its next line.
        ASSERT_EQ(device_->Acquire(), DI_OK);
    }

    // Returns the result unchecked so that tests can also expect a refusal. The zero initialiser
    // matters: dwObj must be 0 when dwHow is DIPH_DEVICE. It acts on device_ alone, so a second
    // device needs its property set by hand.
    HRESULT SetBufferSize(DWORD size) {
        DIPROPDWORD prop = {};
        prop.diph.dwSize = sizeof prop;
        prop.diph.dwHeaderSize = sizeof prop.diph;
        prop.diph.dwHow = DIPH_DEVICE;
        prop.dwData = size;
        return device_->SetProperty(DIPROP_BUFFERSIZE, &prop.diph);
    }

    // The buffered changes as "d1E u1E ..." (down / up, DIK_* in hex).
    std::string Changes(DWORD flags = 0, HRESULT expected = DI_OK) {
        DIDEVICEOBJECTDATA data[16];
        // In and out: the room in data before the call, the number of records delivered after it.
        // Sixteen is more than any test here buffers.
        DWORD count = 16;
        EXPECT_EQ(device_->GetDeviceData(sizeof data[0], data, &count, flags), expected);
        std::string s;
        char one[8];
        for (DWORD i = 0; i < count; ++i) {
            // Bit 7 of dwData tells a press from a release, and dwOfs is the key's byte offset in
            // the format, which equals its DIK code. A tap of DIK_RIGHT (0xCD) thus gives "dCD
            // uCD". The longest piece, such as " uCD", is four characters, well within the eight
            // bytes.
            snprintf(one, sizeof one, "%s%c%02X", i ? " " : "",
                     (data[i].dwData & 0x80) ? 'd' : 'u', unsigned(data[i].dwOfs));
            s += one;
            // Sequence numbers must rise strictly within one read, but gaps are allowed. Nothing
            // is compared across two calls.
            if (i > 0) {
                EXPECT_GT(data[i].dwSequence, data[i - 1].dwSequence);
            }
        }
        return s;
    }

    // Bit 7 of key in a fresh state; every other byte must be 0.
    bool Down(uint8_t key) {
        uint8_t state[256];
        // 0x55 is neither 0 nor 0x80, so a byte the call fails to write is caught by the checks
        // below.
        memset(state, 0x55, sizeof state);
        EXPECT_EQ(device_->GetDeviceState(sizeof state, state), DI_OK);
        // This makes Down usable only while no key other than the one asked about is held; a
        // second held key would fail the test.
        for (int k = 0; k < 256; ++k) {
            if (k == key) continue;
            EXPECT_EQ(state[k], 0) << "key " << k;
        }
        // The byte must be exactly 0 or 0x80, with no stray low bits. EXPECT is used because
        // ASSERT can't be placed in a function that returns a value.
        EXPECT_TRUE(state[key] == 0 || state[key] == 0x80) << int(state[key]);
        return state[key] == 0x80;
    }

    HWND window_ = nullptr;
    IDirectInput8A* input_ = nullptr;
    // The fixture owns one reference to the device and one to input_. A test that gives one up
    // early must null the pointer, or TearDown would release it again.
    IDirectInputDevice8A* device_ = nullptr;
};

// Needs no window or device, so it stands outside the fixture. The version must match exactly:
// 0x07FF is refused as too old and 0x0801 as too new. The last two rows keep the right version and
// spoil the interface or the aggregation argument instead.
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
    // Any non-null address will do as the outer object, since aggregation is refused.
    int outer = 0;
    for (const Case& c : cases) {
        // A non-null start value shows that a refusal really writes null to the output instead of
        // leaving it alone.
        void* object = reinterpret_cast<void*>(0x1);
        const HRESULT hr = DirectInput8Create(GetModuleHandleA(nullptr), c.version,
                                              *c.iid, &object,
                                              c.outer ? &outer : nullptr);
        EXPECT_EQ(hr, c.expected) << "version " << std::hex << c.version;
        if (hr == DI_OK) {
            ASSERT_NE(object, nullptr);
            // A return of 0 proves that creation handed out exactly one reference.
            EXPECT_EQ(static_cast<IDirectInput8A*>(object)->Release(), 0u);
        } else {
            EXPECT_EQ(object, nullptr) << "version " << std::hex << c.version;
        }
    }
    EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                 IID_IDirectInput8A, nullptr, nullptr),
              DIERR_INVALIDPARAM);
    // As Windows (and Wine) has it: a null instance is refused, before the
    // version is looked at.
    for (DWORD version : {0x0800u, 0x0700u}) {
        void* object = reinterpret_cast<void*>(0x1);
        // With a real instance, 0x0700 gives DIERR_OLDDIRECTINPUTVERSION in the table above;
        // getting DIERR_INVALIDPARAM for it here is what proves the order of the checks.
        EXPECT_EQ(DirectInput8Create(nullptr, version, IID_IDirectInput8A, &object,
                                     nullptr),
                  DIERR_INVALIDPARAM)
            << "version " << std::hex << version;
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(DInput8Keyboard, CreateDeviceKnowsOnlyTheKeyboard) {
    IDirectInputDevice8A* other = reinterpret_cast<IDirectInputDevice8A*>(0x1);
    // An interface id serves as a well-formed GUID that names no device.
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
    // Only the data size differs from the real format, half of its 256 bytes, and that is enough
    // for a refusal.
    half.dwDataSize = 128;
    EXPECT_EQ(device_->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->SetDataFormat(&half), DIERR_INVALIDPARAM);
    const DIDATAFORMAT copy = c_dfDIKeyboard;  // a copy is the same format
    EXPECT_EQ(device_->SetDataFormat(&copy), DI_OK);
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);

    // No cooperative level set: DirectInput's default serves.
    EXPECT_EQ(device_->Acquire(), DI_OK);
    // DI_NOEFFECT is a success code, so a mere test for failure couldn't tell it from DI_OK. The
    // same holds for the second Unacquire below.
    EXPECT_EQ(device_->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
    EXPECT_EQ(device_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DIERR_ACQUIRED);
    // The size must be exactly 256, one byte per key. The 257 case also has to be refused before
    // anything is written, as state has no room for it.
    EXPECT_EQ(device_->GetDeviceState(255, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(257, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    // The refused calls above have not disturbed the acquisition.
    EXPECT_EQ(device_->GetDeviceState(256, state), DI_OK);

    EXPECT_EQ(device_->Unacquire(), DI_OK);
    EXPECT_EQ(device_->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->Acquire(), DI_OK);  // the format survives
}

// A valid level has exactly one of exclusive and nonexclusive, and exactly one of foreground and
// background. Exclusive with background is well formed but gets DIERR_UNSUPPORTED, while malformed
// sets, such as none, both of a pair or an extra 0x20 bit, get DIERR_INVALIDPARAM. DISCL_NOWINKEY
// is accepted with foreground and refused with background.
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
    // The device is never acquired in this test, so the level can be set again and again.
    for (const Case& c : cases)
        EXPECT_EQ(device_->SetCooperativeLevel(window_, c.flags), c.expected)
            << "flags " << c.flags;

    // The device is bound to a live window.
    const DWORD flags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    EXPECT_EQ(device_->SetCooperativeLevel(nullptr, flags), DIERR_INVALIDPARAM);
    // A handle that was once valid must be refused just like a null one, so the window is created
    // and destroyed first.
    HWND gone = kr::test::CreateTestWindow(kClassName, 0, 0, 32, 32, "gone");
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(device_->SetCooperativeLevel(gone, flags), DIERR_INVALIDPARAM);
}

TEST_F(DInput8Keyboard, StateIsTheKeyboardAsItIsNow) {
    // No buffer is requested: the immediate state works without one.
    Ready();
    EXPECT_FALSE(Down(DIK_SPACE));

    // Queued events are read by GetDeviceState itself: it pumps the host.
    kr::testing::QueueKeyDown(DIK_SPACE);
    EXPECT_TRUE(Down(DIK_SPACE));
    EXPECT_TRUE(Down(DIK_SPACE));  // held
    kr::testing::QueueKeyUp(DIK_SPACE);
    EXPECT_FALSE(Down(DIK_SPACE));

    // Down and up between two reads: the immediate state never shows it.
    kr::testing::QueueKeyTap(DIK_RIGHT);
    EXPECT_FALSE(Down(DIK_RIGHT));
}

// The first row is the valid request, and the others spoil it: a size that covers the header
// alone, a header size of 0, a single key addressed by offset, and a non-zero object with
// DIPH_DEVICE.
TEST_F(DInput8Keyboard, BufferSizeIsADeviceDwordSetBeforeAcquire) {
    struct Case {
        DWORD size, headerSize, obj, how;
        HRESULT expected;
    } const cases[] = {
        {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE, DI_OK},
        {sizeof(DIPROPHEADER), sizeof(DIPROPHEADER), 0, DIPH_DEVICE, DIERR_INVALIDPARAM},
        {sizeof(DIPROPDWORD), 0, 0, DIPH_DEVICE, DIERR_INVALIDPARAM},
        {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIK_A, DIPH_BYOFFSET,
         DIERR_INVALIDPARAM},
        {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 1, DIPH_DEVICE, DIERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        DIPROPDWORD prop = {{c.size, c.headerSize, c.obj, c.how}, 8};
        EXPECT_EQ(device_->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), c.expected)
            << "size " << c.size << " header " << c.headerSize << " how " << c.how;
    }
    EXPECT_EQ(device_->SetProperty(DIPROP_BUFFERSIZE, nullptr), DIERR_INVALIDPARAM);
    // The structure itself is valid, so the refusals that follow come from the property and are
    // DIERR_UNSUPPORTED, not DIERR_INVALIDPARAM.
    DIPROPDWORD prop = {{sizeof prop, sizeof prop.diph, 0, DIPH_DEVICE}, 8};
    EXPECT_EQ(device_->SetProperty(MAKEDIPROP(0), &prop.diph), DIERR_UNSUPPORTED);
    EXPECT_EQ(device_->SetProperty(GUID_SysKeyboard, &prop.diph), DIERR_UNSUPPORTED);
    // A copy of the property's GUID is not the property: DirectInput tells
    // predefined properties by their number, not by their value.
    const GUID copy = DIPROP_BUFFERSIZE;
    EXPECT_EQ(device_->SetProperty(copy, &prop.diph), DIERR_UNSUPPORTED);

    Ready();
    EXPECT_EQ(SetBufferSize(8), DIERR_ACQUIRED);
    ASSERT_EQ(device_->Unacquire(), DI_OK);
    EXPECT_EQ(SetBufferSize(8), DI_OK);
}

TEST_F(DInput8Keyboard, BufferedDataHasEveryChangeInOrder) {
    Ready(8);
    EXPECT_EQ(Changes(), "");
    // GetDeviceData pumps the host too. A tap, a held key, autorepeat.
    kr::testing::QueueKeyTap(DIK_RIGHT);
    kr::testing::QueueKeyDown(DIK_A);
    kr::testing::QueueKeyDown(DIK_A);
    // The tap gives two records and the held key one; the repeated press of A adds none. Peeking
    // leaves the records in place, so the plain read after it returns the same three and the one
    // after that nothing.
    EXPECT_EQ(Changes(DIGDD_PEEK), "dCD uCD d1E");
    EXPECT_EQ(Changes(), "dCD uCD d1E");
    EXPECT_EQ(Changes(), "");
    // A focus loss releases what is held.
    kr::host::Event lost;
    lost.type = kr::host::Event::kFocusLost;
    kr::host::InjectEvent(lost);
    // A (0x1E) is the one key still down, so it alone gets a release record; DIK_RIGHT was already
    // up.
    EXPECT_EQ(Changes(), "u1E");

    // Fewer asked for than buffered: the oldest first, the rest stays.
    kr::testing::QueueKeyTap(DIK_B);
    DIDEVICEOBJECTDATA one = {};
    DWORD count = 1;
    EXPECT_EQ(device_->GetDeviceData(sizeof one, &one, &count, 0), DI_OK);
    // The tap of B buffered a press and a release. One record was asked for, so the press comes
    // out and "u30" is left for the next read.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(one.dwOfs, DWORD{DIK_B});
    EXPECT_EQ(one.dwData, 0x80u);
    EXPECT_EQ(Changes(), "u30");

    // A null array discards: INFINITE empties the buffer.
    kr::testing::QueueKeyTap(DIK_C);
    kr::testing::QueueKeyTap(DIK_D);
    count = INFINITE;
    EXPECT_EQ(device_->GetDeviceData(sizeof one, nullptr, &count, 0), DI_OK);
    // On return count holds the number of records dropped: two taps of two changes each make 4.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Changes(), "");
}

TEST_F(DInput8Keyboard, FullBufferKeepsTheOldestAndReportsTheLoss) {
    // Two taps make four changes, d02 u02 d03 u03, and the buffer has room for three, so the last
    // one is lost.
    Ready(3);
    kr::testing::QueueKeyTap(DIK_1);
    kr::testing::QueueKeyTap(DIK_2);
    // DI_BUFFEROVERFLOW is a success code, and the records that fitted are still delivered. A peek
    // doesn't use up the report, so the plain read below gets it again.
    EXPECT_EQ(Changes(DIGDD_PEEK, DI_BUFFEROVERFLOW), "d02 u02 d03");
    EXPECT_EQ(Changes(0, DI_BUFFEROVERFLOW), "d02 u02 d03");
    EXPECT_EQ(Changes(), "");  // the loss is reported once
    // Key 2's release was lost with the buffer full, not the key state.
    EXPECT_FALSE(Down(DIK_2));
}

TEST_F(DInput8Keyboard, BufferHoldsOnlyWhatHappenedWhileAcquired) {
    ASSERT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    // Acquired, but no buffer size set.
    ASSERT_EQ(device_->Acquire(), DI_OK);
    // The two refusals are told apart: acquired without a buffer gives DIERR_NOTBUFFERED, and a
    // buffer without acquisition, a few lines below, gives DIERR_NOTACQUIRED.
    EXPECT_EQ(device_->GetDeviceData(sizeof data[0], data, &count, 0), DIERR_NOTBUFFERED);
    ASSERT_EQ(device_->Unacquire(), DI_OK);
    ASSERT_EQ(SetBufferSize(4), DI_OK);
    EXPECT_EQ(device_->GetDeviceData(sizeof data[0], data, &count, 0), DIERR_NOTACQUIRED);

    kr::testing::PressKey(DIK_A);  // before Acquire: not in the buffer
    ASSERT_EQ(device_->Acquire(), DI_OK);
    EXPECT_EQ(Changes(), "");
    // The press left no record, yet the immediate state shows the key as held.
    EXPECT_TRUE(Down(DIK_A));
    kr::testing::ReleaseKey(DIK_A);
    ASSERT_EQ(device_->Unacquire(), DI_OK);
    kr::testing::PressKey(DIK_B);  // not acquired: not buffered
    ASSERT_EQ(device_->Acquire(), DI_OK);  // and Acquire starts empty
    kr::testing::ReleaseKey(DIK_B);
    // The release of A was buffered but never read, and B went down while unacquired. Neither
    // "u1E" nor "d30" may appear after the new Acquire, which leaves just the release of B.
    EXPECT_EQ(Changes(), "u30");

    // Record size, count pointer and flags are checked.
    count = 4;
    // Sixteen bytes would hold the four DWORD fields of a record but not uAppData, so the size
    // doesn't match.
    EXPECT_EQ(device_->GetDeviceData(16, data, &count, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceData(sizeof data[0], data, nullptr, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceData(sizeof data[0], data, &count, 2), DIERR_INVALIDPARAM);
}

TEST_F(DInput8Keyboard, EachAcquiredDeviceHasItsOwnBuffer) {
    Ready(4);
    IDirectInputDevice8A* second = nullptr;
    ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &second, nullptr), DI_OK);
    ASSERT_EQ(second->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    DIPROPDWORD prop = {{sizeof prop, sizeof prop.diph, 0, DIPH_DEVICE}, 4};
    ASSERT_EQ(second->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DI_OK);
    ASSERT_EQ(second->Acquire(), DI_OK);
    kr::testing::QueueKeyTap(DIK_Q);
    // This read brings the tap in from the host and empties the buffer of device_; the second
    // device must still find its own two records afterwards.
    EXPECT_EQ(Changes(), "d10 u10");
    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    EXPECT_EQ(second->GetDeviceData(sizeof data[0], data, &count, 0), DI_OK);
    EXPECT_EQ(count, 2u);
    // A device released while acquired hears no more.
    EXPECT_EQ(second->Release(), 0u);
    kr::testing::QueueKeyTap(DIK_W);
    EXPECT_EQ(Changes(), "d11 u11");
}

TEST_F(DInput8Keyboard, AcquireStartsFromTheKeysAsTheyAre) {
    // Ready isn't used because it would acquire at once, and the key changes have to come before
    // Acquire.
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
    // This read is what pumps the event, and with it the WM_KEYDOWN fetched below is posted.
    EXPECT_TRUE(Down(DIK_LEFT));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    // DIK_LEFT is 0xCB. Its low seven bits, 0x4B, are the scan code in bits 16 to 23 of lParam,
    // and its high bit turns up as the extended-key flag in bit 24.
    EXPECT_EQ((msg.lParam >> 16) & 0xFF, DIK_LEFT & 0x7F);
    EXPECT_EQ((msg.lParam >> 24) & 1, 1);  // extended key
}

TEST_F(DInput8Keyboard, ArmedFailuresFailOnceAndAreCounted) {
    using kr::fault::Op;
    kr::fault::Reset();  // count from here, not from the fixture's creations
    kr::fault::FailNext(Op::SetDataFormat);
    // Any negative HRESULT passes, since the test fixes no particular code for an armed failure.
    // The same call is then repeated to show that the fault is spent.
    EXPECT_LT(device_->SetDataFormat(&c_dfDIKeyboard), 0);
    EXPECT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    kr::fault::FailNext(Op::SetCooperativeLevel);
    EXPECT_LT(device_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), 0);
    EXPECT_EQ(device_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DI_OK);
    kr::fault::FailNext(Op::Acquire);
    EXPECT_LT(device_->Acquire(), 0);
    uint8_t state[256];
    // A failed Acquire must leave the device unacquired.
    EXPECT_EQ(device_->GetDeviceState(256, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->Acquire(), DI_OK);
    kr::fault::FailNext(Op::GetDeviceState);
    EXPECT_LT(device_->GetDeviceState(256, state), 0);
    EXPECT_EQ(device_->GetDeviceState(256, state), DI_OK);
    // The buffer size can't be set while acquired, so without this step the second SetBufferSize
    // would be refused for a reason other than the fault.
    ASSERT_EQ(device_->Unacquire(), DI_OK);
    kr::fault::FailNext(Op::SetProperty);
    EXPECT_LT(SetBufferSize(4), 0);
    EXPECT_EQ(SetBufferSize(4), DI_OK);
    ASSERT_EQ(device_->Acquire(), DI_OK);
    kr::fault::FailNext(Op::GetDeviceData);
    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    EXPECT_LT(device_->GetDeviceData(sizeof data[0], data, &count, 0), 0);
    EXPECT_EQ(device_->GetDeviceData(sizeof data[0], data, &count, 0), DI_OK);

    kr::fault::FailNext(Op::CreateKeyboardDevice);
    IDirectInputDevice8A* second = reinterpret_cast<IDirectInputDevice8A*>(0x1);
    EXPECT_LT(input_->CreateDevice(GUID_SysKeyboard, &second, nullptr), 0);
    EXPECT_EQ(second, nullptr);
    kr::fault::FailNext(Op::DirectInput8Create);
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_LT(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                 IID_IDirectInput8A, &object, nullptr),
              0);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(kr::fault::Calls(Op::SetDataFormat), 2);
    EXPECT_EQ(kr::fault::Calls(Op::SetCooperativeLevel), 2);
    // Failed calls count as well. Acquire was called three times: the armed failure, the retry,
    // and once more after the buffer size was set. For GetDeviceState the third call is the one
    // refused as not acquired.
    EXPECT_EQ(kr::fault::Calls(Op::Acquire), 3);
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceState), 3);
    EXPECT_EQ(kr::fault::Calls(Op::SetProperty), 2);
    EXPECT_EQ(kr::fault::Calls(Op::GetDeviceData), 2);
    EXPECT_EQ(kr::fault::Calls(Op::CreateKeyboardDevice), 1);
    EXPECT_EQ(kr::fault::Calls(Op::DirectInput8Create), 1);
}

TEST_F(DInput8Keyboard, ReferencesAreCountedPerObject) {
    Ready();
    // Creation gave the first reference, so AddRef reports 2.
    EXPECT_EQ(device_->AddRef(), 2u);
    EXPECT_EQ(device_->Release(), 1u);
    // The device does not need its DirectInput object to go on reading.
    EXPECT_EQ(input_->Release(), 0u);
    // Nulled so that TearDown doesn't release it a second time; device_ gets the same treatment
    // below.
    input_ = nullptr;
    kr::testing::QueueKeyDown(DIK_ESCAPE);
    EXPECT_TRUE(Down(DIK_ESCAPE));
    EXPECT_EQ(device_->Unacquire(), DI_OK);
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    // Each Release call is counted, not just the one that ends the object: the first took the
    // count from 2 to 1, the second to 0.
    EXPECT_EQ(kr::fault::Calls(kr::fault::Op::DeviceRelease), 2);
    EXPECT_EQ(kr::fault::Calls(kr::fault::Op::DirectInputRelease), 1);
    EXPECT_EQ(kr::fault::Calls(kr::fault::Op::Unacquire), 1);
}

}  // namespace
