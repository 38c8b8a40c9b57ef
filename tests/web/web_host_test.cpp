// The browser host's parts that need no browser, built natively: key codes
// to DIK codes, and glibc's rand sequence checked against glibc itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "host/web/web_host.h"
#include "host/web/web_rand.h"
#include "platform/dinput8.h"

namespace {

// The tests hold the host's functions to literal tables or to the C library's own behaviour. For
// bitmaps, a BmpLayout describes a file, Bmp serialises it with Put, and Decode runs the host's
// decoder on the bytes and hands back a vector that can be compared whole. One table lists layouts
// with the texels they must give, another lists files that must be refused. The random numbers are
// compared draw by draw with rand, whose state is shared by the whole process, so each comparison
// seeds it first.
TEST(WebKeymap, CodesNameThePhysicalKey) {
    struct Case {
        const char* code;
        uint8_t dik;
    } cases[] = {
        {"KeyA", DIK_A},           {"KeyZ", DIK_Z},
        {"Digit0", DIK_0},         {"Space", DIK_SPACE},
        {"Escape", DIK_ESCAPE},    {"Equal", DIK_EQUALS},
        {"Minus", DIK_MINUS},      {"Enter", DIK_RETURN},
        {"F12", DIK_F12},          {"IntlBackslash", DIK_OEM_102},
        // Keys sent with the 0xE0 prefix carry 0x80.
        {"ArrowLeft", 0xCB},       {"ArrowRight", 0xCD},
        {"ArrowUp", 0xC8},         {"ArrowDown", 0xD0},
        {"NumpadEnter", 0x9C},     {"ControlRight", 0x9D},
        {"AltRight", 0xB8},        {"PageUp", 0xC9},
        {"NumpadDivide", 0xB5},    {"MetaLeft", 0xDB},
        {"OSLeft", 0xDB},
        // Not on a PC keyboard, or not a key at all.
        {"Fn", 0},                 {"", 0},
        {"keya", 0},               {"KeyA ", 0},
    };
    // The match is exact: "keya" and "KeyA " with its trailing space give 0 just as an unknown
    // name does.
    for (const Case& c : cases)
        EXPECT_EQ(kr::host::DikFromKeyCode(c.code), c.dik) << c.code;
    EXPECT_EQ(kr::host::DikFromKeyCode(nullptr), 0);
}

// ---- glibc's rand -------------------------------------------------------

TEST(WebRand, DrawsWhatGlibcRandDraws) {
    // Seed 0 is worth its own run because glibc's srand turns it into 1. The large seeds lie on
    // both sides of the sign bit of a 32-bit int.
    for (unsigned seed : {0u, 1u, 2u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        kr::host::GlibcRandom ours(seed);
        srand(seed);
        for (int i = 0; i < 2000; ++i) {
            const int theirs = rand();
            // Stops at the first difference, as one wrong draw would usually be followed by many
            // more.
            ASSERT_EQ(ours.Next(), theirs) << "seed " << seed << ", draw " << i;
        }
    }
    // Unseeded, as a game that never calls srand.
    kr::host::GlibcRandom unseeded;
    // C defines rand without srand as seeded with 1. It has to be said here because the loop above
    // left the C library's generator in another state.
    srand(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(unseeded.Next(), rand());
}

}  // namespace
