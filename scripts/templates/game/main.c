/*
 * @NAME@ - a game on Krondel.
 *
 * The frame loop runs the current game state's handlers between
 * KRSysFrameStart and KRSysFrameEnd. Two states to start from: a title
 * that waits for Space, and play, where the arrows move a square. Escape
 * goes from play back to the title and quits from the title.
 *
 * Options: --frames N stops after N frames (for headless runs and tests);
 * the title then hands over to play by itself after a second, so that a
 * run passes through both states.
 */
#include <Krondel.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WINDOW_WIDTH 800
#define WINDOW_HEIGHT 600

enum { STATE_TITLE = 1, STATE_PLAY = 2 };

static int sRunning = 1;
static long sFrames;
static long sPlayFrames;
static long sFrameLimit = -1;

/* The library's own window procedure does not end the loop when the window
 * closes, and with a procedure of its own the game keeps gKRSysAppActive
 * (the keyboard reads every key as up while it is 0). */
static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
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

/* ---- title -------------------------------------------------------------- */

static float sBlink;

static void TitleInit(void) { sBlink = 0.0f; }

static void TitleUpdate(void) {
    sBlink += (float)gKRFrameTime;
    if (KRInputCheckTriggered(DIK_SPACE)) gKRGameStateNext = STATE_PLAY;
    if (sFrameLimit >= 0 && sBlink > 1.0f) gKRGameStateNext = STATE_PLAY;
    if (KRInputCheckTriggered(DIK_ESCAPE)) gKRGameStateNext = KR_GAME_STATE_QUIT;
}

static void TitleDraw(void) {
    KRGfxPrint(340, 260, 0xFFFFFFFF, "@NAME@");
    if (KRWrap(sBlink, 0.0f, 1.0f) < 0.6f)
        KRGfxPrint(300, 300, 0xFFA0A0A0, "Space: play   Escape: quit");
}

/* ---- play --------------------------------------------------------------- */

static KRGfxTriList* sSquare; /* made on entering play, freed on leaving */
static KRVec2 sPos;

static void PlayLoad(void) {
    KRGfxTriStart();
    KRGfxTriAdd(-5, -5, 0xFFFF8000, 0, 0, 5, -5, 0xFFFF8000, 0, 0, 5, 5, 0xFFFFFF00, 0, 0);
    KRGfxTriAdd(-5, -5, 0xFFFF8000, 0, 0, 5, 5, 0xFFFFFF00, 0, 0, -5, 5, 0xFFFFFF00, 0, 0);
    sSquare = KRGfxTriEnd();
}

static void PlayInit(void) { KRVec2Zero(&sPos); }

static void PlayUpdate(void) {
    KRVec2 move;
    ++sPlayFrames;
    KRVec2Set(&move, (float)(KRInputCheckCurr(DIK_RIGHT) - KRInputCheckCurr(DIK_LEFT)),
              (float)(KRInputCheckCurr(DIK_UP) - KRInputCheckCurr(DIK_DOWN)));
    KRVec2ScaleAdd(&sPos, &move, &sPos, 40.0f * (float)gKRFrameTime);
    /* Keep the square on the screen: the visible area is in world units. */
    sPos.x = KRClamp(sPos.x, gKRWinMinX + 5.0f, gKRWinMaxX - 5.0f);
    sPos.y = KRClamp(sPos.y, gKRWinMinY + 5.0f, gKRWinMaxY - 5.0f);
    if (KRInputCheckTriggered(DIK_R)) gKRGameStateNext = KR_GAME_STATE_RESTART;
    if (KRInputCheckTriggered(DIK_ESCAPE)) gKRGameStateNext = STATE_TITLE;
}

static void PlayDraw(void) {
    KRGfxSetPosition(sPos.x, sPos.y);
    if (sSquare) KRGfxTriDraw(sSquare);
    KRGfxPrint(10, 10, 0xFFFFFFFF, "arrows: move   R: restart   Escape: title");
}

static void PlayUnload(void) {
    if (sSquare) KRGfxTriFree(sSquare);
    sSquare = NULL;
}

/* ---- the loop ----------------------------------------------------------- */

static int FramesLeft(void) { return sFrameLimit < 0 || sFrames < sFrameLimit; }

static void RunStates(int32_t first) {
    KRGameStateMgrInit(first);
    while (gKRGameStateCurr != KR_GAME_STATE_QUIT) {
        gKRGameStateLoad();
        do {
            gKRGameStateNext = gKRGameStateCurr;
            gKRGameStateInit();
            while (gKRGameStateNext == gKRGameStateCurr) {
                KRSysFrameStart();
                KRInputUpdate();
                gKRGameStateUpdate();
                gKRGameStateDraw();
                KRSysFrameEnd();
                ++sFrames;
                if (!sRunning || !FramesLeft()) gKRGameStateNext = KR_GAME_STATE_QUIT;
            }
            gKRGameStateFree();
        } while (gKRGameStateNext == KR_GAME_STATE_RESTART);
        gKRGameStateUnload();
        int32_t left = gKRGameStateCurr;
        KRGameStateMgrInit(gKRGameStateNext);
        gKRGameStatePrev = left;
    }
}

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--frames") == 0) sFrameLimit = strtol(argv[i + 1], NULL, 10);

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, WINDOW_WIDTH, WINDOW_HEIGHT,
                   WindowProc)) {
        printf("@NAME@: Krondel could not start\n");
        KRSysExit();
        return 1;
    }
    KRSysSetWindowTitle("@NAME@");
    /* Null handlers are stored as the empty one. */
    KRGameStateMgrAdd(STATE_TITLE, NULL, TitleInit, TitleUpdate, TitleDraw, NULL, NULL);
    KRGameStateMgrAdd(STATE_PLAY, PlayLoad, PlayInit, PlayUpdate, PlayDraw, NULL,
                      PlayUnload);
    RunStates(STATE_TITLE);
    KRSysExit();
    printf("@NAME@: %ld frames, %ld of them in play\n", sFrames, sPlayFrames);
    return 0;
}
