/*
 * pump_probe.c - a small Krondel game for the message pump's end-to-end
 * tests: a capped frame loop with its own window procedure, which reports
 * when the window is destroyed and what the keyboard and the key messages
 * said, so that a driver flooding or holding keys can check both.
 *
 * Output, one line each, flushed at once (times are KRGetTime seconds,
 * the clock x_events prints):
 *   ready                    start-up done, the loop runs
 *   active <0|1>             gKRSysAppActive changed
 *   close <time>             WM_CLOSE arrived
 *   down <n>                 keys the keyboard read down, in each frame
 *                            after WM_CLOSE until the window goes (while it
 *                            is still active)
 *   pointer <x> <y>          the last WM_MOUSEMOVE's client position, as the
 *                            window is destroyed (if any came)
 *   destroyed <time>         WM_DESTROY arrived: the game destroyed its
 *                            window, as a game ends its loop
 *   keys <downs> <ups> <repeats>
 *                            WM_KEYDOWN, WM_KEYUP handled so far, and the
 *                            repeats their repeat counts carried beyond the
 *                            first; after each frame that changed them
 *   longest <ms>             the longest start-to-start frame
 *
 * Usage: pump_probe <frame rate> [seconds [linger]]  (ends by itself after
 * that long, 60 s by default, or once its window is destroyed; it destroys
 * its window `linger` frames after the first that follows WM_CLOSE, 0 by
 * default).
 */
#include <Krondel.h>

#include <stdio.h>
#include <stdlib.h>

static int sClosed;
static int sMoved;
static LPARAM sLastMove;
static long sDowns, sUps, sRepeats;

static LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam,
                         LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            gKRSysAppActive = LOWORD(wParam) != WA_INACTIVE;
            return 0;
        case WM_KEYDOWN:
            ++sDowns;
            sRepeats += (long)(lParam & 0xFFFF) - 1;
            return 0;
        case WM_KEYUP:
            ++sUps;
            return 0;
        case WM_CLOSE:
            sClosed = 1;
            printf("close %.6f\n", KRGetTime(NULL));
            return 0;
        case WM_MOUSEMOVE:
            sMoved = 1;
            sLastMove = lParam;
            return 0;
        case WM_DESTROY:
            if (sMoved) printf("pointer %d %d\n", (int)(short)LOWORD(sLastMove),
                               (int)(short)HIWORD(sLastMove));
            printf("destroyed %.6f\n", KRGetTime(NULL));
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

int main(int argc, char** argv) {
    const int rate = argc > 1 ? atoi(argv[1]) : 60;
    const double seconds = argc > 2 ? atof(argv[2]) : 60.0;
    int linger = argc > 3 ? atoi(argv[3]) : 0;
    double start, previous, longest = 0;
    int lastActive = -1;
    long printed = 0;

    setvbuf(stdout, NULL, _IOLBF, 0);
    if (rate <= 0 || !KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 320, 240, ProbeProc)) {
        printf("start-up failed\n");
        return 1;
    }
    KRFrameRateControllerInit(rate);
    printf("ready\n");
    start = previous = KRGetTime(NULL);
    for (;;) {
        const int closed = sClosed;
        double now;
        KRSysFrameStart();
        now = KRGetTime(NULL);
        if (now - previous > longest) longest = now - previous;
        previous = now;
        KRInputUpdate();
        if (gKRSysAppActive != lastActive) {
            lastActive = gKRSysAppActive;
            printf("active %d\n", lastActive);
        }
        if (closed || now - start > seconds) {
            int key, down = 0;
            for (key = 0; key < 256; ++key) down += KRInputCheckCurr((uint32_t)key);
            printf("down %d\n", down);
            if (linger-- <= 0) {
                DestroyWindow(KRSysGetWindowHandle());
                break;
            }
        }
        KRSysFrameEnd();
        if (sDowns + sUps + sRepeats != printed) {
            printed = sDowns + sUps + sRepeats;
            printf("keys %ld %ld %ld\n", sDowns, sUps, sRepeats);
        }
    }
    printf("longest %.1f\n", longest * 1e3);
    KRSysExit();
    return 0;
}
