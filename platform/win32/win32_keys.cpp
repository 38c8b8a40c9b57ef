/*
 * win32/win32_keys.cpp - from the keyboard's set-1 scan codes to virtual-key
 * codes (WM_KEYDOWN / WM_KEYUP wParam) and to the characters that
 * TranslateMessage turns key downs into.
 *
 * Characters follow the US keyboard layout whatever the host's layout is:
 * the host reports physical keys, and that is all WM_CHAR is made from here.
 * The numeric keypad reads as with Num Lock on.
 */
#include "win32/win32_windows.h"

namespace kr::win32 {
namespace {

// Virtual keys of the keys without the extended flag, indexed by scan code.
const UINT kPlainVirtualKeys[0x59] = {
    0, VK_ESCAPE, '1', '2', '3', '4', '5', '6',                  // 0x00
    '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, VK_BACK, VK_TAB,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I',                      // 0x10
    'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN, VK_CONTROL, 'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1,                 // 0x20
    VK_OEM_7, VK_OEM_3, VK_SHIFT, VK_OEM_5, 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_SHIFT,
    VK_MULTIPLY,                                                 // 0x30
    VK_MENU, VK_SPACE, VK_CAPITAL, VK_F1, VK_F1 + 1, VK_F1 + 2, VK_F1 + 3,
    VK_F1 + 4,
    VK_F1 + 5, VK_F1 + 6, VK_F1 + 7, VK_F1 + 8, VK_F1 + 9, VK_NUMLOCK,
    VK_SCROLL, VK_NUMPAD0 + 7,                                   // 0x40
    VK_NUMPAD0 + 8, VK_NUMPAD0 + 9, VK_SUBTRACT, VK_NUMPAD0 + 4,
    VK_NUMPAD0 + 5, VK_NUMPAD0 + 6, VK_ADD, VK_NUMPAD0 + 1,
    VK_NUMPAD0 + 2, VK_NUMPAD0 + 3, VK_NUMPAD0 + 0, VK_DECIMAL,  // 0x50
    0, 0, 0, VK_F1 + 10, VK_F1 + 11,
};

struct ExtendedKey {
    uint8_t dik;
    UINT vk;
};

const ExtendedKey kExtendedVirtualKeys[] = {
    {0x9C, VK_RETURN}, {0x9D, VK_CONTROL}, {0xB5, VK_DIVIDE},
    {0xB7, VK_SNAPSHOT}, {0xB8, VK_MENU}, {0xC5, VK_PAUSE},
    {0xC7, VK_HOME}, {0xC8, VK_UP}, {0xC9, VK_PRIOR},
    {0xCB, VK_LEFT}, {0xCD, VK_RIGHT}, {0xCF, VK_END},
    {0xD0, VK_DOWN}, {0xD1, VK_NEXT}, {0xD2, VK_INSERT},
    {0xD3, VK_DELETE}, {0xDB, VK_LWIN}, {0xDC, VK_RWIN},
    {0xDD, VK_APPS},
};

struct Punctuation {
    UINT vk;
    char plain;
    char shifted;
};

const Punctuation kPunctuation[] = {
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_4, '[', '{'},     {VK_OEM_6, ']', '}'},
    {VK_OEM_1, ';', ':'},     {VK_OEM_7, '\'', '"'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_5, '\\', '|'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},     {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},
    {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
    {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},
    {VK_BACK, '\b', '\b'},    {VK_TAB, '\t', '\t'},
    {VK_ESCAPE, 0x1B, 0x1B},
};

const char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

UINT VirtualKeyFromDik(uint8_t dik) {
    if (dik < 0x80)
        return dik < sizeof kPlainVirtualKeys / sizeof kPlainVirtualKeys[0]
                   ? kPlainVirtualKeys[dik]
                   : 0;
    for (const ExtendedKey& key : kExtendedVirtualKeys)
        if (key.dik == dik) return key.vk;
    return 0;
}

char CharFromVirtualKey(UINT vk, const KeyModifiers& mods) {
    if (mods.alt) return 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (mods.control) return (char)(vk - 'A' + 1);
        const bool upper = mods.shift != mods.capsLock;
        return (char)(upper ? vk : vk - 'A' + 'a');
    }
    if (mods.control) return 0;
    if (vk >= '0' && vk <= '9')
        return mods.shift ? kShiftedDigits[vk - '0'] : (char)vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return (char)('0' + (vk - VK_NUMPAD0));
    for (const Punctuation& p : kPunctuation)
        if (p.vk == vk) return mods.shift ? p.shifted : p.plain;
    return 0;
}

}  // namespace kr::win32
