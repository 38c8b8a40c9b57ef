/*
 * states - the game-state loop on Krondel's state manager and frame-rate
 * controller, without a window: a title, a play state that restarts once,
 * a pause that goes back to where it came from, then quit. Each handler
 * prints what it does, so the run reads as a log of the loop.
 *
 * A game with a window calls KRSysFrameStart / KRSysFrameEnd (and
 * KRInputUpdate) where this loop calls the controller directly.
 */
#include <Krondel.h>
#include <stdio.h>

enum { STATE_TITLE = 1, STATE_PLAY, STATE_PAUSE };

static const char* StateName(int32_t id) {
    switch (id) {
        case STATE_TITLE: return "title";
        case STATE_PLAY: return "play";
        case STATE_PAUSE: return "pause";
        case KR_GAME_STATE_RESTART: return "restart";
        case KR_GAME_STATE_QUIT: return "quit";
        default: return "?";
    }
}

static void Say(const char* what) {
    printf("frame %2u  %-5s  %s\n", (unsigned)gKRFrameCounter,
           StateName(gKRGameStateCurr), what);
}

/* ---- title: waits a few frames, then starts the game ---- */
static int sTitleFrames;

static void TitleLoad(void) { Say("load: title picture"); }
static void TitleInit(void) {
    sTitleFrames = 0;
    Say("init");
}
static void TitleUpdate(void) {
    if (++sTitleFrames == 3) {
        Say("update: start pressed, asking for play");
        gKRGameStateNext = STATE_PLAY;
    }
}
static void TitleFree(void) { Say("free"); }
static void TitleUnload(void) { Say("unload: title picture"); }

/* ---- play: restarts once, pauses, and quits after the pause ---- */
static int sPlayFrames;
static int sPlayRestarts;
static int sPlayEntries;

static void PlayLoad(void) {
    ++sPlayEntries;
    Say("load: level");
}
static void PlayInit(void) {
    sPlayFrames = 0;
    Say("init: player at the start");
}
static void PlayUpdate(void) {
    ++sPlayFrames;
    if (sPlayEntries == 1 && sPlayRestarts == 0 && sPlayFrames == 4) {
        ++sPlayRestarts;
        Say("update: player lost, asking for a restart");
        gKRGameStateNext = KR_GAME_STATE_RESTART;
    } else if (sPlayEntries == 1 && sPlayRestarts == 1 && sPlayFrames == 3) {
        Say("update: pause pressed");
        gKRGameStateNext = STATE_PAUSE;
    } else if (sPlayEntries == 2 && sPlayFrames == 2) {
        Say("update: quit pressed");
        gKRGameStateNext = KR_GAME_STATE_QUIT;
    }
}
static void PlayDraw(void) {
    if (sPlayFrames == 1) Say("draw: first frame of the level");
}
static void PlayFree(void) { Say("free"); }
static void PlayUnload(void) { Say("unload: level"); }

/* ---- pause: goes back to the state it was entered from ---- */
static int sPauseFrames;

static void PauseInit(void) {
    sPauseFrames = 0;
    Say("init");
}
static void PauseUpdate(void) {
    if (++sPauseFrames == 2) {
        printf("frame %2u  %-5s  update: resume pressed, back to %s\n",
               (unsigned)gKRFrameCounter, StateName(gKRGameStateCurr),
               StateName(gKRGameStatePrev));
        gKRGameStateNext = gKRGameStatePrev;
    }
}

int main(void) {
    /* No Load, Draw or Unload for the pause: null handlers are stored as
     * the empty one, so the loop calls all six without testing. */
    KRGameStateMgrAdd(STATE_TITLE, TitleLoad, TitleInit, TitleUpdate, NULL,
                      TitleFree, TitleUnload);
    KRGameStateMgrAdd(STATE_PLAY, PlayLoad, PlayInit, PlayUpdate, PlayDraw,
                      PlayFree, PlayUnload);
    KRGameStateMgrAdd(STATE_PAUSE, NULL, PauseInit, PauseUpdate, NULL, NULL,
                      NULL);

    KRFrameRateControllerInit(30);
    double startTime = KRGetTime(NULL);

    KRGameStateMgrInit(STATE_TITLE);
    while (gKRGameStateCurr != KR_GAME_STATE_QUIT) {
        gKRGameStateLoad();
        do {
            gKRGameStateNext = gKRGameStateCurr;
            gKRGameStateInit();
            while (gKRGameStateNext == gKRGameStateCurr) {
                KRFrameRateControllerStart();
                gKRGameStateUpdate();
                gKRGameStateDraw();
                KRFrameRateControllerEnd();
            }
            gKRGameStateFree();
        } while (gKRGameStateNext == KR_GAME_STATE_RESTART);
        gKRGameStateUnload();

        int32_t left = gKRGameStateCurr;
        KRGameStateMgrInit(gKRGameStateNext);
        gKRGameStatePrev = left;
        printf("          %s -> %s\n", StateName(left),
               StateName(gKRGameStateCurr));
    }

    printf("%u frames in %.2f s at 30 frames per second; last frame time "
           "%.4f s\n",
           (unsigned)gKRFrameCounter, KRGetTime(NULL) - startTime, gKRFrameTime);
    return 0;
}
