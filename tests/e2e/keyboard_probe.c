/*
 * keyboard_probe.c - a small Krondel game for the keyboard's end-to-end
 * test: it opens the real window and, every frame, prints what the keyboard
 * module reports, so that a driver typing into the window can check it.
 *
 * Output, one line per change, flushed at once:
 *   ready                 start-up done, the loop runs
 *   active <0|1>          gKRSysAppActive changed
 *   T <code>              KRInputCheckTriggered(code) was 1 this frame
 *   R <code>              KRInputCheckReleased(code) was 1 this frame
 *   down <n>              the number of keys down changed to n
 * Codes are DIK_* values in two hexadecimal digits.
 *
 * Usage: keyboard_probe [frames]  (stops by itself after that many frames,
 * 3600 by default; the driver normally ends it sooner).
 */
#include <Krondel.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    long frames = argc > 1 ? atol(argv[1]) : 3600;
    long frame;
    int lastActive = -1;
    int lastDown = 0;

    setvbuf(stdout, NULL, _IOLBF, 0);
    /* The library's own window procedure keeps gKRSysAppActive. */
    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 320, 240, NULL)) {
        printf("start-up failed\n");
        return 1;
    }
    printf("ready\n");

    for (frame = 0; frame < frames; ++frame) {
        int key;
        int down = 0;
        KRSysFrameStart();
        KRInputUpdate();
        if (gKRSysAppActive != lastActive) {
            lastActive = gKRSysAppActive;
            printf("active %d\n", lastActive);
        }
        for (key = 0; key < 256; ++key) {
            if (KRInputCheckTriggered((uint32_t)key)) printf("T %02X\n", key);
            if (KRInputCheckReleased((uint32_t)key)) printf("R %02X\n", key);
            down += KRInputCheckCurr((uint32_t)key);
        }
        if (down != lastDown) {
            lastDown = down;
            printf("down %d\n", down);
        }
        KRSysFrameEnd();
    }
    KRSysExit();
    return 0;
}
