/*
 * The host's key state: the immediate state, the changes watchers hear of,
 * the release of every key, and the table from SDL scancodes to set-1
 * codes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/sdl/sdl_host.h"
#include "platform/dinput8.h"
#include "testing/keys.h"

namespace {

// Each case is a script of events on one key, the key's bit 7 in every
// read and the changes a watcher heard: d = key down, u = key up, a = every
// key released (focus loss), r = pump the host and read. Events queue until
// the next pump, as real ones do, so "dur" is a tap between two reads.
struct KeyCase {
    const char* script;
    const char* reads;
    const char* changes;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.script; }

void Record(uint8_t dik, bool down, void* user) {
    *static_cast<std::string*>(user) += dik == DIK_A ? (down ? 'd' : 'u') : '?';
}

class HostKeys : public ::testing::TestWithParam<KeyCase> {
  protected:
    void SetUp() override {
        kr::testing::ClearKeys();
        kr::host::WatchKeys(Record, &changes_);
    }
    void TearDown() override {
        kr::host::UnwatchKeys(Record, &changes_);
        kr::host::Pump();
        kr::testing::ClearKeys();
    }
    std::string changes_;
};

TEST_P(HostKeys, StateIsImmediateAndWatchersHearEachChange) {
    const uint8_t key = DIK_A;
    std::string reads;
    for (const char* c = GetParam().script; *c; ++c) {
        switch (*c) {
            case 'd': kr::testing::QueueKeyDown(key); break;
            case 'u': kr::testing::QueueKeyUp(key); break;
            case 'a': {
                // Queued like the key events: the pump delivers it in order.
                kr::host::Event lost;
                lost.type = kr::host::Event::kFocusLost;
                kr::host::InjectEvent(lost);
                break;
            }
            case 'r': {
                kr::host::Pump();
                uint8_t state[256];
                kr::host::ReadKeys(state);
                for (int k = 0; k < 256; ++k) {
                    if (k == key) continue;
                    ASSERT_EQ(state[k], 0) << "key " << k;
                }
                ASSERT_TRUE(state[key] == 0x80 || state[key] == 0) << int(state[key]);
                reads += state[key] ? '1' : '0';
                break;
            }
        }
    }
    EXPECT_EQ(reads, GetParam().reads) << "script " << GetParam().script;
    EXPECT_EQ(changes_, GetParam().changes) << "script " << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostKeys,
    ::testing::Values(KeyCase{"rdrr", "011", "d"},       // held across reads
                      KeyCase{"durr", "00", "du"},       // a tap is no state
                      KeyCase{"drurr", "100", "du"},     // released after a read
                      KeyCase{"dudrr", "11", "dud"},     // tap, then held
                      KeyCase{"duduurr", "00", "dudu"},  // up twice: one change
                      KeyCase{"drdrur", "110", "du"},    // auto-repeat: no change
                      KeyCase{"drarr", "100", "du"},     // focus loss releases
                      KeyCase{"darr", "00", "du"},       // even before a read
                      KeyCase{"urr", "00", ""}));        // up without down

TEST(HostKeyState, KeysWithoutAScanCodeAreIgnored) {
    kr::testing::ClearKeys();
    kr::testing::PressKey(0);
    uint8_t state[256];
    kr::host::ReadKeys(state);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(state[k], 0) << "key " << k;
}

TEST(HostKeyState, KeysAreIndependent) {
    kr::testing::ClearKeys();
    kr::testing::PressKey(DIK_LEFT);
    kr::testing::PressKey(DIK_LCONTROL);
    kr::testing::ReleaseKey(DIK_LEFT);
    uint8_t state[256];
    kr::host::ReadKeys(state);
    EXPECT_EQ(state[DIK_LEFT], 0);
    EXPECT_EQ(state[DIK_LCONTROL], 0x80);
    kr::testing::ClearKeys();
}

// The extended keys are where a table goes wrong: they share the low seven
// bits with keypad keys (Up 0xC8 and keypad 8 0x48) and differ in 0x80 only.
TEST(HostKeymap, ScancodesGiveSetOneCodes) {
    const std::pair<int, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},    {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},         {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_Q, 0x10},         {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D},     {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_L, 0x26},         {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A},    {SDL_SCANCODE_BACKSLASH, 0x2B},
        {SDL_SCANCODE_Z, 0x2C},         {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_SLASH, 0x35},     {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_F1, 0x3B},        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_KP_7, 0x47},      {SDL_SCANCODE_KP_8, 0x48},
        {SDL_SCANCODE_KP_MINUS, 0x4A},  {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_0, 0x52},      {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        // Extended keys.
        {SDL_SCANCODE_KP_ENTER, 0x9C},  {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_RALT, 0xB8},      {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_UP, 0xC8},        {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_LEFT, 0xCB},      {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_END, 0xCF},       {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},  {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},    {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_RGUI, 0xDC},      {SDL_SCANCODE_APPLICATION, 0xDD},
        // Past F15: no DIK_ name, but the scan codes DirectInput reports.
        {SDL_SCANCODE_F16, 0x67},       {SDL_SCANCODE_F23, 0x6E},
        {SDL_SCANCODE_F24, 0x76},
        // Not on a PC keyboard, and out of range.
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_KP_HEXADECIMAL, 0}, {-1, 0},
        {SDL_NUM_SCANCODES, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kr::host::DikFromSdlScancode(c.first), c.second)
            << "SDL scancode " << c.first;
}

// X's keycode settles the keys SDL's scancodes confuse or lack, and only
// when SDL said of the keycode what it says of that key.
TEST(HostKeymap, X11KeycodesSettleWhatScancodesConfuse) {
    struct Case {
        int scancode;
        unsigned keycode;
        int dik;
    } const cases[] = {
        {SDL_SCANCODE_KP_PERIOD, 129, DIK_NUMPADCOMMA},  // keypad separator
        {SDL_SCANCODE_KP_PERIOD, 91, DIK_DECIMAL},       // keypad '.'
        {SDL_SCANCODE_KP_PERIOD, 0, DIK_DECIMAL},        // keycode not known
        {SDL_SCANCODE_F13, 179, DIK_MEDIASELECT},        // Tools (Config)
        {SDL_SCANCODE_F13, 191, DIK_F13},                // the real F13
        {SDL_SCANCODE_UNKNOWN, 151, DIK_WAKE},           // SDL has no Wake
        {SDL_SCANCODE_UNKNOWN, 0, 0},
        {SDL_SCANCODE_A, 129, DIK_A},                    // not the pair
        {SDL_SCANCODE_F16, 194, 0x67},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kr::host::DikFromSdlKey(c.scancode, c.keycode), c.dik)
            << "scancode " << c.scancode << " keycode " << c.keycode;
}

// Two SDL keys on one code would make one physical key read as another;
// only the known pairs share.
TEST(HostKeymap, NoTwoKeysShareACodeButTheKnownPairs) {
    std::map<int, int> firstScancodeOf;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const int dik = kr::host::DikFromSdlScancode(sc);
        if (dik == 0) continue;
        auto found = firstScancodeOf.find(dik);
        if (found == firstScancodeOf.end()) {
            firstScancodeOf[dik] = sc;
            continue;
        }
        const std::pair<int, int> pair{found->second, sc};
        const bool known =
            pair == std::make_pair<int, int>(SDL_SCANCODE_BACKSLASH,
                                             SDL_SCANCODE_NONUSHASH) ||
            pair == std::make_pair<int, int>(SDL_SCANCODE_MUTE,
                                             SDL_SCANCODE_AUDIOMUTE);
        EXPECT_TRUE(known) << "scancodes " << pair.first << " and " << sc
                           << " both give " << dik;
    }
    // Every key of the 104-key board and the keypad has its code.
    EXPECT_GE(firstScancodeOf.size(), 104u);
}

}  // namespace
