/*
 * KRGameStateMgr.cpp - the fixed-capacity registry of game states and the
 * resolution of the entered state into the current handlers.
 *
 * Depends on the diagnostics (misuse ends the process) and on the library's
 * empty operation, which stands in for every null handler. It never calls a
 * handler, never allocates, and has no way to remove a state: the registry
 * only grows, and lasts as long as the process.
 */
#include "KRGameStateMgr.h"

#include "common/KRDiag.h"

namespace {

struct GameState {
    int32_t id;
    KRGameStateHandler handler1;
    KRGameStateHandler handler2;
    KRGameStateHandler handler3;
    KRGameStateHandler handler4;
    KRGameStateHandler handler5;
    KRGameStateHandler handler6;
};

// Filling with this instead of leaving nulls lets the game's loop call every
// current handler without a test.
KRGameStateHandler NonNull(KRGameStateHandler handler) {
    return handler ? handler : KRMathInit;
}

}  // namespace

static uint8_t sGameStateNum = 0;  // entries in use, in registration order
static GameState sGameStateList[GAME_STATE_NUM_MAX];
static int32_t sCurrentStateId = 0;  // the state Update resolves

extern "C" {

KR_API int32_t gKRGameStatePrev = 0;
KR_API int32_t gKRGameStateCurr = 0;
KR_API int32_t gKRGameStateNext = 0;

KR_API KRGameStateHandler gKRGameStateLoad = nullptr;
KR_API KRGameStateHandler gKRGameStateInit = nullptr;
KR_API KRGameStateHandler gKRGameStateUpdate = nullptr;
KR_API KRGameStateHandler gKRGameStateDraw = nullptr;
KR_API KRGameStateHandler gKRGameStateFree = nullptr;
KR_API KRGameStateHandler gKRGameStateUnload = nullptr;

KR_API void KRGameStateMgrAdd(int32_t id, KRGameStateHandler handler1,
                              KRGameStateHandler handler2,
                              KRGameStateHandler handler3,
                              KRGameStateHandler handler4,
                              KRGameStateHandler handler5,
                              KRGameStateHandler handler6) {
    // A full registry is reported first, even for an id already taken.
    KR_ASSERT_MESG_TEXT(sGameStateNum < GAME_STATE_NUM_MAX,
                        "sGameStateNum < GAME_STATE_NUM_MAX",
                        "Mesg: game state list is full. Cannot add new game state!!");

    for (int i = 0; i < sGameStateNum; ++i) {
        if (sGameStateList[i].id == id)
            KR_FATAL_ERROR("KR_FATAL_ERROR: duplicate game state id (%d)", (int)id);
    }

    GameState& entry = sGameStateList[sGameStateNum];
    entry.id = id;
    entry.handler1 = NonNull(handler1);
    entry.handler2 = NonNull(handler2);
    entry.handler3 = NonNull(handler3);
    entry.handler4 = NonNull(handler4);
    entry.handler5 = NonNull(handler5);
    entry.handler6 = NonNull(handler6);
    ++sGameStateNum;
}

KR_API void KRGameStateMgrInit(int32_t id) {
    sCurrentStateId = id;
    gKRGameStatePrev = id;
    gKRGameStateCurr = id;
    gKRGameStateNext = id;
    KRGameStateMgrUpdate();
}

KR_API void KRGameStateMgrUpdate(void) {
    // The reserved ids are never looked up, so a state registered under one
    // of them never becomes current.
    if (sCurrentStateId == KR_GAME_STATE_RESTART ||
        sCurrentStateId == KR_GAME_STATE_QUIT) {
        gKRGameStateLoad = KRMathInit;
        gKRGameStateInit = KRMathInit;
        gKRGameStateUpdate = KRMathInit;
        gKRGameStateDraw = KRMathInit;
        gKRGameStateFree = KRMathInit;
        gKRGameStateUnload = KRMathInit;
        return;
    }

    for (int i = 0; i < sGameStateNum; ++i) {
        const GameState& entry = sGameStateList[i];
        if (entry.id != sCurrentStateId) continue;
        // Stored handlers are never null; NonNull again keeps the slots
        // non-null whatever the entry holds.
        gKRGameStateLoad = NonNull(entry.handler1);
        gKRGameStateInit = NonNull(entry.handler2);
        gKRGameStateUpdate = NonNull(entry.handler3);
        gKRGameStateDraw = NonNull(entry.handler4);
        gKRGameStateFree = NonNull(entry.handler5);
        gKRGameStateUnload = NonNull(entry.handler6);
        return;
    }

    KR_FATAL_ERROR("KR_FATAL_ERROR: invalid state");
}

}  // extern "C"
