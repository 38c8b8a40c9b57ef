/**
 * @file
 * KRGameStateMgr.h - the registry of game states.
 *
 * A state is an id and six handlers. The game registers every state once
 * with KRGameStateMgrAdd, enters one with KRGameStateMgrInit, and the
 * manager resolves the entered state's handlers into the six current
 * handlers below. The manager never calls a handler: the game's state loop
 * does, and the roles below are what that loop gives them.
 *
 * Handlers (the argument order of KRGameStateMgrAdd; a null one is stored
 * as the empty handler, KRMathInit, so a current handler is never null):
 *
 *     1 Load    on entering the state from another one: acquire what lasts
 *               for the state's whole stay (textures, meshes, levels)
 *     2 Init    on entering and on every restart: set the state's data to its
 *               starting values
 *     3 Update  every frame: input and logic
 *     4 Draw    every frame, after Update
 *     5 Free    on leaving and before a restart: undo Init
 *     6 Unload  on leaving for another state: undo Load
 *
 * Ids: the game chooses them, except the two reserved ones below. To change
 * state the game writes the id it wants to gKRGameStateNext; the loop
 * notices that it differs from gKRGameStateCurr. Entering a reserved id
 * makes all six current handlers empty.
 *
 * The state loop (after registering the states):
 *
 *     KRGameStateMgrInit(firstState);
 *     while (gKRGameStateCurr != KR_GAME_STATE_QUIT) {
 *         gKRGameStateLoad();
 *         do {
 *             gKRGameStateNext = gKRGameStateCurr;
 *             gKRGameStateInit();
 *             while (gKRGameStateNext == gKRGameStateCurr) {
 *                 KRSysFrameStart();
 *                 KRInputUpdate();
 *                 gKRGameStateUpdate();
 *                 gKRGameStateDraw();
 *                 KRSysFrameEnd();
 *             }
 *             gKRGameStateFree();
 *         } while (gKRGameStateNext == KR_GAME_STATE_RESTART);
 *         gKRGameStateUnload();
 *         int32_t left = gKRGameStateCurr;
 *         KRGameStateMgrInit(gKRGameStateNext);
 *         gKRGameStatePrev = left;
 *     }
 *
 * Compiles as C99 and as C++.
 */
#ifndef KRGAMESTATEMGR_H
#define KRGAMESTATEMGR_H

#include "KRDefs.h"

/** Capacity of the registry. */
#define GAME_STATE_NUM_MAX 64

/* Reserved ids: never looked up, and registering a state under one of them
 * is accepted but its handlers never become current. */
/** Reserved id: asks the loop to end. */
#define KR_GAME_STATE_QUIT (-1)
/** Reserved id: asks for Free then Init of the same state. */
#define KR_GAME_STATE_RESTART (-2)

KR_EXTERN_C_BEGIN

/** A state's handler: takes nothing, returns nothing. */
typedef void (*KRGameStateHandler)(void);

/* The three ids the loop works with. KRGameStateMgrInit sets all three to
 * the id it enters; after that only the game and its loop write them. 0 at
 * load. */
/** The state the loop left last (so that, for example, a pause state can go
 * back with Next = Prev). */
KR_API extern int32_t gKRGameStatePrev;
/** The state whose handlers are current. */
KR_API extern int32_t gKRGameStateCurr;
/** The state the game asks for; equal to Curr while it asks for no change. */
KR_API extern int32_t gKRGameStateNext;

/* The current handlers, filled by KRGameStateMgrInit and
 * KRGameStateMgrUpdate (null at load, never null afterwards). */
/** The current Load handler (handler 1). */
KR_API extern KRGameStateHandler gKRGameStateLoad;
/** The current Init handler (handler 2). */
KR_API extern KRGameStateHandler gKRGameStateInit;
/** The current Update handler (handler 3). */
KR_API extern KRGameStateHandler gKRGameStateUpdate;
/** The current Draw handler (handler 4). */
KR_API extern KRGameStateHandler gKRGameStateDraw;
/** The current Free handler (handler 5). */
KR_API extern KRGameStateHandler gKRGameStateFree;
/** The current Unload handler (handler 6). */
KR_API extern KRGameStateHandler gKRGameStateUnload;

/** Registers a state; every handler may be null. Ends the process when the
 * registry already holds GAME_STATE_NUM_MAX states (KR_ASSERT_MESG) or when
 * the id is already registered (KR_FATAL_ERROR).
 * @param id        the state's id, chosen by the game
 * @param handler1  Load
 * @param handler2  Init
 * @param handler3  Update
 * @param handler4  Draw
 * @param handler5  Free
 * @param handler6  Unload */
KR_API void KRGameStateMgrAdd(int32_t id, KRGameStateHandler handler1,
                              KRGameStateHandler handler2,
                              KRGameStateHandler handler3,
                              KRGameStateHandler handler4,
                              KRGameStateHandler handler5,
                              KRGameStateHandler handler6);

/** Enters a state: sets gKRGameStatePrev, gKRGameStateCurr and
 * gKRGameStateNext to id, then resolves its handlers as
 * KRGameStateMgrUpdate does.
 * @param id  the state to enter, registered or reserved */
KR_API void KRGameStateMgrInit(int32_t id);

/** Resolves the entered state's handlers into the current handlers again
 * (the state 0 before any KRGameStateMgrInit). Ends the process with
 * KR_FATAL_ERROR when that state is neither registered nor reserved. */
KR_API void KRGameStateMgrUpdate(void);

KR_EXTERN_C_END

#endif /* KRGAMESTATEMGR_H */
