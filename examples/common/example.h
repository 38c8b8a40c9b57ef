/*
 * example.h - what the small windowed examples share: a window procedure
 * that ends the loop when the window is destroyed and keeps gKRSysAppActive
 * up to date (the library's own does neither), and the --frames N option
 * that stops a run by itself (for headless runs and the smoke tests).
 *
 * Header only, included by each example's one source file: this folder has
 * no program of its own. A game of its own starts from scripts/new-game.
 */
#ifndef EXAMPLE_H
#define EXAMPLE_H

#include <Krondel.h>

#include <stdlib.h>
#include <string.h>

/* 1 until the window is destroyed or the example decides to stop. */
static int sRunning = 1;

static LRESULT CALLBACK ExampleWindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            gKRSysAppActive = LOWORD(wParam) != WA_INACTIVE;
            return 0;
        case WM_DESTROY:
            sRunning = 0;
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

/* The N of --frames N, or -1 (run until the window closes or Escape). */
static long ExampleFrameLimit(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--frames") == 0) return strtol(argv[i + 1], NULL, 10);
    return -1;
}

/* Whether the loop runs another frame after the given number of frames. */
static int ExampleGoesOn(long frames, long frameLimit) {
    return sRunning && (frameLimit < 0 || frames < frameLimit);
}

#endif /* EXAMPLE_H */
