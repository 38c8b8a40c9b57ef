/*
 * keyboard_probe.c - a small Krondel game for the keyboard's end-to-end
 * test: it opens the real window and, every frame, prints what the keyboard
 * module reports, so that a driver typing into the window can check it.
 *
 * Output, one line per change, flushed at once; every line but the first
 * starts with the number of the frame (of its KRInputUpdate) it belongs to:
 *   ready                 start-up done, the loop runs
 *   <f> active <0|1>      gKRSysAppActive changed (as the update saw it)
 *   <f> T <code>          KRInputCheckTriggered(code) was 1 this frame
 *   <f> R <code>          KRInputCheckReleased(code) was 1 this frame
 *   <f> down <n>          the number of keys down changed to n
 * Codes are DIK_* values in two hexadecimal digits.
 *
 * Usage: keyboard_probe [frames [rate]]  (stops by itself after that many
 * frames, 3600 by default; the driver normally ends it sooner; rate is the
 * frame rate, 60 by default).
 */
#include <Krondel.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    long frames = argc > 1 ? atol(argv[1]) : 3600;
    int rate = argc > 2 ? atoi(argv[2]) : 60;
    long frame;
    int lastActive = -1;
    int lastDown = 0;

    /* Unbuffered: the C runtime of Windows buffers a "line-buffered" stream
     * fully. */
    setvbuf(stdout, NULL, _IONBF, 0);
    /* The library's own window procedure keeps gKRSysAppActive. */
    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 320, 240, NULL)) {
        printf("start-up failed\n");
        return 1;
    }
    if (rate > 0) KRFrameRateControllerInit(rate);
    printf("ready\n");

    for (frame = 0; frame < frames; ++frame) {
        int key;
        int down = 0;
        int active;
        KRSysFrameStart();
        /* The flag as the update reads it: a focus change that the update's
         * own device read delivers takes effect in the next frame. */
        active = gKRSysAppActive;
        KRInputUpdate();
        if (active != lastActive) {
            lastActive = active;
            printf("%ld active %d\n", frame, lastActive);
        }
        for (key = 0; key < 256; ++key) {
            if (KRInputCheckTriggered((uint32_t)key)) printf("%ld T %02X\n", frame, key);
            if (KRInputCheckReleased((uint32_t)key)) printf("%ld R %02X\n", frame, key);
            down += KRInputCheckCurr((uint32_t)key);
        }
        if (down != lastDown) {
            lastDown = down;
            printf("%ld down %d\n", frame, down);
        }
        KRSysFrameEnd();
    }
    KRSysExit();
    return 0;
}
