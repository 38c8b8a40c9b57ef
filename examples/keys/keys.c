/*
 * keys - the keyboard's four checks, shown for a row of keys: Curr (down
 * in this frame's sample), Prev (down in the one before), Triggered (down
 * now, up before: the frame a press is seen) and Released (up now, down
 * before). Each key is a box: lit while held, flashing green on the frame
 * it is triggered and red on the frame it is released, with its press and
 * release counts below.
 *
 * The samples are taken once per frame by KRInputUpdate, so every check in
 * a frame agrees with the others; the program checks that on every frame
 * (Triggered = Curr and not Prev, Released = Prev and not Curr) and says
 * so at the end. A tap shorter than a frame still counts once.
 *
 * Keys: the arrows, Space, A, S, D and W are shown; Escape quits.
 * Options: --frames N stops by itself after N frames (for headless runs).
 * The window procedure and that option: ../common/example.h.
 */
#include "../common/example.h"

#include <stdio.h>

typedef struct Key {
    uint32_t code;
    const char* name;
    long presses, releases;
    float flash;        /* seconds of flash left */
    uint32_t flashColour;
} Key;

/* Reads the four checks of one key; returns 0 when they disagree. */
static int Sample(Key* key, float dt) {
    uint8_t curr = KRInputCheckCurr(key->code);
    uint8_t prev = KRInputCheckPrev(key->code);
    uint8_t triggered = KRInputCheckTriggered(key->code);
    uint8_t released = KRInputCheckReleased(key->code);
    if (triggered) {
        ++key->presses;
        key->flash = 0.25f;
        key->flashColour = 0xFF40FF40;
    }
    if (released) {
        ++key->releases;
        key->flash = 0.25f;
        key->flashColour = 0xFFFF4040;
    }
    key->flash = KRMax(0.0f, key->flash - dt);
    return triggered == (curr && !prev) && released == (prev && !curr);
}

/* One key's box centred at world (x, 0), its name and counts below. At the
 * default zoom of 60 an 800 x 600 window shows x from -80 to 80 and y from
 * -60 to 60: five pixels per unit, the origin at pixel (400, 300). */
static void DrawKey(const Key* key, float x) {
    uint32_t fill = KRInputCheckCurr(key->code) ? 0xFFFFFFFF : 0xFF303030;
    if (key->flash > 0.0f) fill = key->flashColour;
    KRGfxSetPosition(x, 0.0f);
    KRGfxQuad(-4, -4, 0, fill, 4, -4, 0, fill, 4, 4, 0, fill, -4, 4, 0, fill);
    char line[32];
    int px = (int)(5.0f * (x + 80.0f)) - 20;
    KRGfxPrint(px, 330, 0xFFFFFFFF, key->name);
    snprintf(line, sizeof line, "+%ld -%ld", key->presses, key->releases);
    KRGfxPrint(px, 350, 0xFFA0A0A0, line);
}

int main(int argc, char** argv) {
    long frameLimit = ExampleFrameLimit(argc, argv);
    long frames = 0;
    long disagreements = 0;
    Key keys[] = {
        {DIK_LEFT, "Left", 0, 0, 0.0f, 0}, {DIK_RIGHT, "Right", 0, 0, 0.0f, 0},
        {DIK_UP, "Up", 0, 0, 0.0f, 0},     {DIK_DOWN, "Down", 0, 0, 0.0f, 0},
        {DIK_SPACE, "Space", 0, 0, 0.0f, 0}, {DIK_A, "A", 0, 0, 0.0f, 0},
        {DIK_S, "S", 0, 0, 0.0f, 0},       {DIK_D, "D", 0, 0, 0.0f, 0},
        {DIK_W, "W", 0, 0, 0.0f, 0},
    };
    const int keyNum = (int)(sizeof keys / sizeof keys[0]);

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 800, 600, ExampleWindowProc)) {
        printf("keys: Krondel could not start\n");
        KRSysExit();
        return 1;
    }

    while (ExampleGoesOn(frames, frameLimit)) {
        KRSysFrameStart();
        KRInputUpdate();
        if (KRInputCheckTriggered(DIK_ESCAPE)) sRunning = 0;
        float dt = (float)gKRFrameTime;
        for (int i = 0; i < keyNum; ++i) {
            if (!Sample(&keys[i], dt)) ++disagreements;
            DrawKey(&keys[i], -72.0f + 18.0f * (float)i);
        }
        KRGfxPrint(10, 10, 0xFFFFFFFF,
                   gKRSysAppActive ? "press the keys below; Escape quits"
                                   : "the window is inactive: every key reads up");
        KRGfxPrint(10, 26, 0xFFA0A0A0, "white: held   green: triggered   red: released");
        KRSysFrameEnd();
        ++frames;
    }

    long presses = 0, releases = 0;
    for (int i = 0; i < keyNum; ++i) {
        presses += keys[i].presses;
        releases += keys[i].releases;
    }
    KRSysExit();
    printf("keys: %ld frames, %ld presses, %ld releases, checks agree: %s\n", frames,
           presses, releases, disagreements == 0 ? "yes" : "no");
    return 0;
}
