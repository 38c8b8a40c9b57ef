/*
 * host/web/web_keymap.cpp - KeyboardEvent.code to PC set-1 scan codes (the
 * DIK_* codes of the DirectInput keyboard).
 *
 * KeyboardEvent.code names the physical key ("KeyA" is the key where A sits
 * on a US layout, whatever it types), as a set-1 scan code does, so the
 * pairing below holds for every layout. Keys that send an 0xE0 prefix carry
 * 0x80, as DirectInput has them. Codes a PC keyboard does not have map to 0
 * and are ignored.
 *
 * Depends on the DIK codes only; knows nothing of key state or the browser.
 */
#include <string.h>

#include "host/web/web_host.h"
#include "platform/dinput8.h"

namespace kr::host {
namespace {

struct KeyPair {
    const char* code;
    uint8_t dik;
};

constexpr KeyPair kKeyPairs[] = {
    // Letters.
    {"KeyA", DIK_A}, {"KeyB", DIK_B}, {"KeyC", DIK_C}, {"KeyD", DIK_D},
    {"KeyE", DIK_E}, {"KeyF", DIK_F}, {"KeyG", DIK_G}, {"KeyH", DIK_H},
    {"KeyI", DIK_I}, {"KeyJ", DIK_J}, {"KeyK", DIK_K}, {"KeyL", DIK_L},
    {"KeyM", DIK_M}, {"KeyN", DIK_N}, {"KeyO", DIK_O}, {"KeyP", DIK_P},
    {"KeyQ", DIK_Q}, {"KeyR", DIK_R}, {"KeyS", DIK_S}, {"KeyT", DIK_T},
    {"KeyU", DIK_U}, {"KeyV", DIK_V}, {"KeyW", DIK_W}, {"KeyX", DIK_X},
    {"KeyY", DIK_Y}, {"KeyZ", DIK_Z},
    // Digit row.
    {"Digit1", DIK_1}, {"Digit2", DIK_2}, {"Digit3", DIK_3},
    {"Digit4", DIK_4}, {"Digit5", DIK_5}, {"Digit6", DIK_6},
    {"Digit7", DIK_7}, {"Digit8", DIK_8}, {"Digit9", DIK_9},
    {"Digit0", DIK_0},
    // Main block.
    {"Enter", DIK_RETURN},
    {"Escape", DIK_ESCAPE},
    {"Backspace", DIK_BACK},
    {"Tab", DIK_TAB},
    {"Space", DIK_SPACE},
    {"Minus", DIK_MINUS},
    {"Equal", DIK_EQUALS},
    {"BracketLeft", DIK_LBRACKET},
    {"BracketRight", DIK_RBRACKET},
    // The ISO key beside Enter reports as Backslash too.
    {"Backslash", DIK_BACKSLASH},
    {"Semicolon", DIK_SEMICOLON},
    {"Quote", DIK_APOSTROPHE},
    {"Backquote", DIK_GRAVE},
    {"Comma", DIK_COMMA},
    {"Period", DIK_PERIOD},
    {"Slash", DIK_SLASH},
    {"CapsLock", DIK_CAPITAL},
    {"IntlBackslash", DIK_OEM_102},
    {"ControlLeft", DIK_LCONTROL},
    {"ShiftLeft", DIK_LSHIFT},
    {"AltLeft", DIK_LMENU},
    {"MetaLeft", DIK_LWIN},
    {"OSLeft", DIK_LWIN},  // the older name
    {"ControlRight", DIK_RCONTROL},
    {"ShiftRight", DIK_RSHIFT},
    {"AltRight", DIK_RMENU},
    {"MetaRight", DIK_RWIN},
    {"OSRight", DIK_RWIN},
    {"ContextMenu", DIK_APPS},
    // Function keys.
    {"F1", DIK_F1}, {"F2", DIK_F2}, {"F3", DIK_F3}, {"F4", DIK_F4},
    {"F5", DIK_F5}, {"F6", DIK_F6}, {"F7", DIK_F7}, {"F8", DIK_F8},
    {"F9", DIK_F9}, {"F10", DIK_F10}, {"F11", DIK_F11}, {"F12", DIK_F12},
    {"F13", DIK_F13}, {"F14", DIK_F14}, {"F15", DIK_F15},
    // Above the arrows.
    {"PrintScreen", DIK_SYSRQ},
    {"ScrollLock", DIK_SCROLL},
    {"Pause", DIK_PAUSE},
    {"Insert", DIK_INSERT},
    {"Home", DIK_HOME},
    {"PageUp", DIK_PRIOR},
    {"Delete", DIK_DELETE},
    {"End", DIK_END},
    {"PageDown", DIK_NEXT},
    // Arrows.
    {"ArrowRight", DIK_RIGHT},
    {"ArrowLeft", DIK_LEFT},
    {"ArrowDown", DIK_DOWN},
    {"ArrowUp", DIK_UP},
    // Keypad.
    {"NumLock", DIK_NUMLOCK},
    {"NumpadDivide", DIK_DIVIDE},
    {"NumpadMultiply", DIK_MULTIPLY},
    {"NumpadSubtract", DIK_SUBTRACT},
    {"NumpadAdd", DIK_ADD},
    {"NumpadEnter", DIK_NUMPADENTER},
    {"Numpad1", DIK_NUMPAD1}, {"Numpad2", DIK_NUMPAD2},
    {"Numpad3", DIK_NUMPAD3}, {"Numpad4", DIK_NUMPAD4},
    {"Numpad5", DIK_NUMPAD5}, {"Numpad6", DIK_NUMPAD6},
    {"Numpad7", DIK_NUMPAD7}, {"Numpad8", DIK_NUMPAD8},
    {"Numpad9", DIK_NUMPAD9}, {"Numpad0", DIK_NUMPAD0},
    {"NumpadDecimal", DIK_DECIMAL},
    {"NumpadEqual", DIK_NUMPADEQUALS},
    {"NumpadComma", DIK_NUMPADCOMMA},
    // Japanese and Brazilian keys.
    {"IntlRo", DIK_ABNT_C1},
    {"KanaMode", DIK_KANA},
    {"IntlYen", DIK_YEN},
    {"Convert", DIK_CONVERT},
    {"NonConvert", DIK_NOCONVERT},
    // System and media keys; browsers have used two names for some.
    {"Power", DIK_POWER},
    {"Sleep", DIK_SLEEP},
    {"WakeUp", DIK_WAKE},
    {"AudioVolumeMute", DIK_MUTE},
    {"VolumeMute", DIK_MUTE},
    {"AudioVolumeUp", DIK_VOLUMEUP},
    {"VolumeUp", DIK_VOLUMEUP},
    {"AudioVolumeDown", DIK_VOLUMEDOWN},
    {"VolumeDown", DIK_VOLUMEDOWN},
    {"MediaTrackNext", DIK_NEXTTRACK},
    {"MediaTrackPrevious", DIK_PREVTRACK},
    {"MediaStop", DIK_MEDIASTOP},
    {"MediaPlayPause", DIK_PLAYPAUSE},
    {"MediaSelect", DIK_MEDIASELECT},
    {"LaunchMail", DIK_MAIL},
    {"LaunchApp2", DIK_CALCULATOR},
    {"LaunchApp1", DIK_MYCOMPUTER},
    {"BrowserSearch", DIK_WEBSEARCH},
    {"BrowserHome", DIK_WEBHOME},
    {"BrowserBack", DIK_WEBBACK},
    {"BrowserForward", DIK_WEBFORWARD},
    {"BrowserStop", DIK_WEBSTOP},
    {"BrowserRefresh", DIK_WEBREFRESH},
    {"BrowserFavorites", DIK_WEBFAVORITES},
};

}  // namespace

// A scan of some 140 short names, once per key event: cheap enough.
uint8_t DikFromKeyCode(const char* code) {
    if (code == nullptr || *code == '\0') return 0;
    for (const KeyPair& pair : kKeyPairs)
        if (strcmp(pair.code, code) == 0) return pair.dik;
    return 0;
}

}  // namespace kr::host
