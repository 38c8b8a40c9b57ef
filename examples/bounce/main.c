/*
 * main.c - Bounce's entry point: options, start-up, the state loop and
 * shut-down.
 *
 *   bounce                 plays in a window until quit (Escape on the
 *                          title screen, or closing the window)
 *   bounce --frames N      plays N frames with the autopilot at the keys,
 *                          then prints a one-line summary: frames, average
 *                          frame time, best score of the run (works
 *                          headless; the same N always plays the same game)
 *   bounce --size WxH      window size in pixels (default 800x600)
 *
 * The game passes its own window procedure to KRSysInit: the library's
 * default one does not end the loop when the window is closed, and with a
 * procedure of its own the game must keep gKRSysAppActive itself.
 */
#include "bounce.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

Game gGame;

static LRESULT CALLBACK BounceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        gGame.quit = 1;
        return 0;
    case WM_ACTIVATE:
        /* The keyboard reads every key as up while this is 0. */
        gKRSysAppActive = LOWORD(wParam) != WA_INACTIVE;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static void Usage(FILE* out) {
    fprintf(out, "usage: bounce [--frames N] [--size WxH]\n");
}

/* Returns 0 when the options are good; otherwise the exit code. */
static int ParseOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        char* end = NULL;
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            Usage(stdout);
            return -1;
        } else if (strcmp(arg, "--frames") == 0 && value) {
            long n = strtol(value, &end, 10);
            if (*end != '\0' || n < 1 || n > 100000000L) {
                fprintf(stderr, "bounce: --frames wants a positive count, not '%s'\n", value);
                return 2;
            }
            gGame.frameMax = (int)n;
            gGame.autopilot = 1;
            ++i;
        } else if (strcmp(arg, "--size") == 0 && value) {
            int w = 0, h = 0;
            char extra;
            if (sscanf(value, "%dx%d%c", &w, &h, &extra) != 2 || w < 160 || h < 120 ||
                w > 8192 || h > 8192) {
                fprintf(stderr, "bounce: --size wants WxH between 160x120 and 8192x8192, not '%s'\n",
                        value);
                return 2;
            }
            gGame.width = w;
            gGame.height = h;
            ++i;
        } else {
            fprintf(stderr, "bounce: unknown option '%s'\n", arg);
            Usage(stderr);
            return 2;
        }
    }
    return 0;
}

static void ReadControls(void) {
    if (gGame.autopilot)
        ControlsFromAutopilot(&gGame.in, gGame.frame, gGame.frameMax, gKRGameStateCurr);
    else
        ControlsFromKeyboard(&gGame.in);
}

/* One frame of the current state, in the order Krondel expects. */
static void RunFrame(void) {
    KRSysFrameStart();
    KRInputUpdate();
    ++gGame.frame;
    ReadControls();
    gKRGameStateUpdate();
    gKRGameStateDraw();
    KRSysFrameEnd();
    if (gGame.quit || (gGame.frameMax && gGame.frame >= gGame.frameMax))
        gKRGameStateNext = KR_GAME_STATE_QUIT;
}

/* The state loop: enter a state, run its frames until it asks for another,
 * leave it. A restart runs Free and Init again without leaving. */
static void RunStates(int first) {
    KRGameStateMgrInit(first);
    while (gKRGameStateCurr != KR_GAME_STATE_QUIT) {
        gKRGameStateLoad();
        do {
            gKRGameStateNext = gKRGameStateCurr;
            gKRGameStateInit();
            while (gKRGameStateNext == gKRGameStateCurr) RunFrame();
            gKRGameStateFree();
        } while (gKRGameStateNext == KR_GAME_STATE_RESTART);
        gKRGameStateUnload();
        int32_t left = gKRGameStateCurr;
        KRGameStateMgrInit(gKRGameStateNext);
        gKRGameStatePrev = left;
    }
}

int main(int argc, char** argv) {
    gGame.width = 800;
    gGame.height = 600;
    int bad = ParseOptions(argc, argv);
    if (bad) return bad < 0 ? 0 : bad;

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, gGame.width, gGame.height,
                   BounceWindowProc)) {
        printf("bounce: Krondel could not start its graphics or keyboard\n");
        KRSysExit();
        return 1;
    }
    KRSysSetWindowTitle("Bounce - a Krondel demo");

    /* Frame the arena whatever the window's shape: 76 units each side of
     * the centre, 60 above and below. */
    float fit = 76.0f * gGame.height / gGame.width;
    gGame.baseZoom = gGame.zoom = fit > 60.0f ? fit : 60.0f;
    gGame.effectBlend = KR_GFX_BM_ADD;
    gGame.linearFilter = 1;
    gGame.paddle.y = -42.0f;
    gGame.paddle.halfLen = 8.0f;
    gGame.paddle.radius = 1.6f;
    gGame.paddle.speed = 85.0f;
    ArenaBuild(&gGame.arena);
    RenderCamera(gGame.zoom);
    RenderApplyFilter(gGame.linearFilter);
    if (!RenderInit(&gGame.arena, &gGame.paddle)) {
        printf("bounce: the device refused the game's meshes\n");
        RenderFree();
        KRSysExit();
        return 1;
    }

    StatesRegister();
    double start = KRGetTime(NULL);
    RunStates(STATE_TITLE);
    double seconds = KRGetTime(NULL) - start;

    if (gGame.score > gGame.best) gGame.best = gGame.score;
    if (gGame.autopilot) {
        double ms = gGame.frame > 0 ? seconds * 1000.0 / gGame.frame : 0.0;
        printf("bounce: %d frames, %.2f ms average frame time, score %d\n", gGame.frame, ms,
               gGame.best);
    }
    /* Krondel leaves the game's meshes and textures to the game. */
    RenderFree();
    KRSysExit();
    return 0;
}
