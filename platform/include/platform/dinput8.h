/*
 * platform/dinput8.h - the DirectInput 8 keyboard that Krondel reads, on
 * Linux (implemented in platform/dinput8 on the host's key state).
 *
 * The DIK_* key codes, result codes and cooperative-level flags compile as
 * C99 and as C++: games reach the key codes through <Krondel.h>. The
 * interfaces and DirectInput8Create are C++ only.
 *
 * Semantics of this stand-in:
 * - One device kind: the system keyboard (GUID_SysKeyboard) with the
 *   standard format c_dfDIKeyboard, a 256-byte state indexed by DIK_* code
 *   in which bit 7 (0x80) of a key's byte is set while the key is down.
 * - DIK_* codes are the PC set-1 scan codes; keys that send an 0xE0 prefix
 *   (arrows, Insert, Delete, Home, End, Page Up / Down, right Ctrl and Alt,
 *   keypad Enter and divide, the Windows and menu keys) have 0x80 added.
 * - GetDeviceState gives the immediate state, as DirectInput does: a key
 *   pressed and released between two reads is not in either. Buffered data
 *   is how a reader sees such a tap: SetProperty(DIPROP_BUFFERSIZE) before
 *   Acquire, then GetDeviceData hands out one DIDEVICEOBJECTDATA per key
 *   going down or up (dwOfs = DIK_* code, bit 7 of dwData set for down),
 *   oldest first. Autorepeat adds nothing. Each device keeps its own buffer,
 *   filled only while it is acquired; Acquire starts it empty. When it is
 *   full, newer changes are dropped and the next GetDeviceData returns
 *   DI_BUFFEROVERFLOW (a success code) with what was kept.
 * - GetDeviceState and GetDeviceData first pump the host's events, so the
 *   data is fresh and the window's messages reach its queue as PeekMessageA
 *   would read them. Both fail with DIERR_NOTACQUIRED when the device is not
 *   acquired; Acquire fails with DIERR_INVALIDPARAM until the data format is
 *   set; GetDeviceData fails with DIERR_NOTBUFFERED when no buffer size was
 *   set.
 * - Keys come only through the application's own windows: when the focus
 *   leaves them the keys held are reported released (in the state and the
 *   buffers), while another window has the focus no key goes down, whatever
 *   the cooperative level, and keys held when the focus comes back go down
 *   then (under X the host asks for them).
 *   Foreground and background levels are checked for validity and otherwise
 *   behave alike; exclusive mode takes nothing from other applications.
 * - Objects are reference counted (AddRef / Release) and freed at zero. A
 *   device does not keep its DirectInput object alive, nor the other way.
 * - Not thread-safe: everything runs on the game's one thread.
 */
#ifndef KR_PLATFORM_DINPUT8_H
#define KR_PLATFORM_DINPUT8_H

#include "platform/win32.h"

#define DIRECTINPUT_VERSION 0x0800

/* ---- Results ---- */
#define DI_OK ((HRESULT)0)
#define DI_NOEFFECT ((HRESULT)1)
#define DIERR_GENERIC ((HRESULT)0x80004005)
#define DIERR_UNSUPPORTED ((HRESULT)0x80004001)
#define DIERR_NOINTERFACE ((HRESULT)0x80004002)
#define DIERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#define DIERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015)
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_ACQUIRED ((HRESULT)0x800700AA)
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047E)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110)
#define DIERR_NOTBUFFERED ((HRESULT)0x80040207)
/* Success, but the buffer filled up and changes were lost. */
#define DI_BUFFEROVERFLOW ((HRESULT)1)

/* ---- SetCooperativeLevel flags ---- */
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

/* ---- Key codes: PC set-1 scan codes, extended keys with 0x80 ---- */
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E /* Backspace */
#define DIK_TAB 0x0F
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C /* Enter on the main keyboard */
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29 /* accent grave */
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B /* also the key beside Enter on ISO keyboards */
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34 /* . on the main keyboard */
#define DIK_SLASH 0x35  /* / on the main keyboard */
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37 /* * on the keypad */
#define DIK_LMENU 0x38    /* left Alt */
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A /* Caps Lock */
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46 /* Scroll Lock */
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A /* - on the keypad */
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E /* + on the keypad */
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53 /* . on the keypad */
#define DIK_OEM_102 0x56 /* the extra key left of Z on ISO keyboards */
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_F13 0x64
#define DIK_F14 0x65
#define DIK_F15 0x66
#define DIK_KANA 0x70
#define DIK_ABNT_C1 0x73 /* / ? on Brazilian keyboards, Ro on Japanese */
#define DIK_CONVERT 0x79
#define DIK_NOCONVERT 0x7B
#define DIK_YEN 0x7D
#define DIK_ABNT_C2 0x7E /* . on the Brazilian keypad */
#define DIK_NUMPADEQUALS 0x8D
#define DIK_PREVTRACK 0x90
#define DIK_AT 0x91
#define DIK_COLON 0x92
#define DIK_UNDERLINE 0x93
#define DIK_KANJI 0x94
#define DIK_STOP 0x95
#define DIK_AX 0x96
#define DIK_UNLABELED 0x97
#define DIK_NEXTTRACK 0x99
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_MUTE 0xA0
#define DIK_CALCULATOR 0xA1
#define DIK_PLAYPAUSE 0xA2
#define DIK_MEDIASTOP 0xA4
#define DIK_VOLUMEDOWN 0xAE
#define DIK_VOLUMEUP 0xB0
#define DIK_WEBHOME 0xB2
#define DIK_NUMPADCOMMA 0xB3
#define DIK_DIVIDE 0xB5 /* / on the keypad */
#define DIK_SYSRQ 0xB7  /* Print Screen */
#define DIK_RMENU 0xB8  /* right Alt */
#define DIK_PAUSE 0xC5
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9 /* Page Up */
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1 /* Page Down */
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD /* the menu key */
#define DIK_POWER 0xDE
#define DIK_SLEEP 0xDF
#define DIK_WAKE 0xE3
#define DIK_WEBSEARCH 0xE5
#define DIK_WEBFAVORITES 0xE6
#define DIK_WEBREFRESH 0xE7
#define DIK_WEBSTOP 0xE8
#define DIK_WEBFORWARD 0xE9
#define DIK_WEBBACK 0xEA
#define DIK_MYCOMPUTER 0xEB
#define DIK_MAIL 0xEC
#define DIK_MEDIASELECT 0xED

/* Second names of the same keys. */
#define DIK_BACKSPACE DIK_BACK
#define DIK_NUMPADSTAR DIK_MULTIPLY
#define DIK_LALT DIK_LMENU
#define DIK_CAPSLOCK DIK_CAPITAL
#define DIK_NUMPADMINUS DIK_SUBTRACT
#define DIK_NUMPADPLUS DIK_ADD
#define DIK_NUMPADPERIOD DIK_DECIMAL
#define DIK_NUMPADSLASH DIK_DIVIDE
#define DIK_RALT DIK_RMENU
#define DIK_UPARROW DIK_UP
#define DIK_PGUP DIK_PRIOR
#define DIK_LEFTARROW DIK_LEFT
#define DIK_RIGHTARROW DIK_RIGHT
#define DIK_DOWNARROW DIK_DOWN
#define DIK_PGDN DIK_NEXT
#define DIK_CIRCUMFLEX DIK_PREVTRACK

#ifdef __cplusplus

/* ---- GUIDs ---- */
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef const GUID& REFGUID;
typedef const GUID& REFIID;

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

/* ---- Data formats ---- */
struct DIOBJECTDATAFORMAT;  // per-object layout; not used by this stand-in
struct DIDATAFORMAT {
    DWORD dwSize;      // sizeof(DIDATAFORMAT)
    DWORD dwObjSize;   // size of one object record
    DWORD dwFlags;     // DIDF_*
    DWORD dwDataSize;  // bytes of device state: 256 for the keyboard
    DWORD dwNumObjs;
    const DIOBJECTDATAFORMAT* rgodf;
};
#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002

/* ---- Properties ---- */
/* Header of every property record; dwHow says what dwObj names. */
struct DIPROPHEADER {
    DWORD dwSize;        // size of the whole record (e.g. DIPROPDWORD)
    DWORD dwHeaderSize;  // sizeof(DIPROPHEADER)
    DWORD dwObj;         // 0 with DIPH_DEVICE
    DWORD dwHow;         // DIPH_*
};
typedef const DIPROPHEADER* LPCDIPROPHEADER;
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPH_BYUSAGE 3

/* DirectInput names its predefined properties by small numbers passed where
 * a GUID reference is expected. A reference bound to address 1 is undefined
 * behaviour in C++, so here each number names a real GUID of this table,
 * and the device tells them apart by address. */
extern "C" KR_PLATFORM_API const GUID kr_dinput8_property_guids[];
#define MAKEDIPROP(prop) (kr_dinput8_property_guids[(prop)])
/* DIPROPDWORD: how many changes GetDeviceData keeps; 0 = none (default). */
#define DIPROP_BUFFERSIZE MAKEDIPROP(1)

/* ---- Buffered data ---- */
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;        // the DIK_* code
    DWORD dwData;       // bit 7 (0x80) set: the key went down
    DWORD dwTimeStamp;  // milliseconds, as GetTickCount counts them
    DWORD dwSequence;   // rises by one per change, across devices
    uintptr_t uAppData; // UINT_PTR; always 0 here
};
typedef DIDEVICEOBJECTDATA* LPDIDEVICEOBJECTDATA;
/* GetDeviceData flag: copy the data but leave it in the buffer. */
#define DIGDD_PEEK 0x00000001
#ifndef INFINITE
/* The Win32 count that means "all of them" (GetDeviceData's flush). */
#define INFINITE 0xFFFFFFFF
#endif

/* ---- Interfaces ---- */
struct IDirectInputDevice8A : IUnknown {
    // Only c_dfDIKeyboard is accepted; DIERR_ACQUIRED while acquired.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* lpdf) = 0;
    // Exactly one of DISCL_EXCLUSIVE / DISCL_NONEXCLUSIVE and one of
    // DISCL_FOREGROUND / DISCL_BACKGROUND, on a live window.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;
    // DI_NOEFFECT when already acquired.
    virtual HRESULT Acquire() = 0;
    // DI_NOEFFECT when not acquired.
    virtual HRESULT Unacquire() = 0;
    // cbData must be the format's size (256).
    virtual HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;
    // Only DIPROP_BUFFERSIZE with DIPH_DEVICE; DIERR_ACQUIRED while
    // acquired, DIERR_UNSUPPORTED for any other property.
    virtual HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) = 0;
    // Takes up to *pdwInOut changes, oldest first, into rgdod and sets
    // *pdwInOut to the number taken. cbObjectData must be
    // sizeof(DIDEVICEOBJECTDATA). A null rgdod discards instead of copying:
    // with *pdwInOut = INFINITE that empties the buffer. DIGDD_PEEK leaves
    // the changes in the buffer.
    virtual HRESULT GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod,
                                  DWORD* pdwInOut, DWORD dwFlags) = 0;

  protected:
    ~IDirectInputDevice8A() = default;
};

struct IDirectInput8A : IUnknown {
    // Only GUID_SysKeyboard; pUnkOuter must be null.
    virtual HRESULT CreateDevice(REFGUID rguid,
                                 IDirectInputDevice8A** lplpDirectInputDevice,
                                 void* pUnkOuter) = 0;

  protected:
    ~IDirectInput8A() = default;
};

typedef IDirectInput8A IDirectInput8;
typedef IDirectInputDevice8A IDirectInputDevice8;
typedef IDirectInput8A* LPDIRECTINPUT8A;
typedef IDirectInput8A* LPDIRECTINPUT8;
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8;

extern "C" {

KR_PLATFORM_API extern const GUID GUID_SysKeyboard;
KR_PLATFORM_API extern const GUID IID_IDirectInput8A;
/* The standard keyboard format: one byte per DIK_* code, 256 bytes. */
KR_PLATFORM_API extern const DIDATAFORMAT c_dfDIKeyboard;

/* Creates the DirectInput object. dwVersion must be DIRECTINPUT_VERSION
 * (older: DIERR_OLDDIRECTINPUTVERSION, newer: DIERR_BETADIRECTINPUTVERSION),
 * riidltf IID_IDirectInput8A, punkOuter null. *ppvOut is null on failure. */
KR_PLATFORM_API HRESULT DirectInput8Create(HINSTANCE hinst, DWORD dwVersion,
                                           REFIID riidltf, void** ppvOut,
                                           void* punkOuter);

}  // extern "C"

#define IID_IDirectInput8 IID_IDirectInput8A

#endif /* __cplusplus */

#endif /* KR_PLATFORM_DINPUT8_H */
