/*
 * states.c - the game's four states as handlers of Krondel's game-state
 * manager: title, play, pause and game over.
 *
 * A state asks for a change by writing gKRGameStateNext; main.c's loop
 * runs the handlers. Play keeps its data in gGame, so that pausing (which
 * leaves the play state) and resuming (which enters it again) lose nothing:
 * play's Init starts a new game unless the pause state says it resumes.
 * The display toggles (debug view, blend mode, filter, zoom) work in every
 * state.
 */
#include "bounce.h"

static const int LIVES_START = 3;
static const int BONUS_POINTS = 200;

/* Set by the pause state when it returns to play. */
static int sResuming;
/* Physics time not yet stepped (interactive runs step with real time). */
static float sPhysicsDebt;

/* ---- Shared by the states ---------------------------------------------- */

/* Seconds this frame stands for: the frame time Krondel measured, or
 * exactly 1/60 in the scripted run, which thereby plays the same way on
 * every machine and at every load. */
static float FrameDt(void) {
    if (gGame.autopilot) return 1.0f / 60.0f;
    return KRClamp((float)gKRFrameTime, 0.0f, 0.1f);
}

static void ApplyToggles(float dt) {
    Game* g = &gGame;
    if (g->in.toggleDebug) g->debugView = !g->debugView;
    if (g->in.cycleBlend) {
        static const KRGfxBlendMode next[KR_GFX_BM_NUM] = {KR_GFX_BM_BLEND, KR_GFX_BM_ADD,
                                                           KR_GFX_BM_NONE};
        /* none -> alpha -> additive -> none ... */
        g->effectBlend = next[g->effectBlend];
    }
    if (g->in.toggleFilter) {
        g->linearFilter = !g->linearFilter;
        RenderApplyFilter(g->linearFilter);
    }
    float rate = 1.0f + 0.7f * dt;
    if (g->in.zoomOut) g->zoom *= rate;
    if (g->in.zoomIn) g->zoom /= rate;
    g->zoom = KRClamp(g->zoom, g->baseZoom * 0.5f, g->baseZoom * 1.8f);
}

/* Runs the physics for this frame: the paddle follows dir and the ball
 * moves. Returns the hits. The scripted run steps exactly two physics
 * steps per frame, for the reason given at FrameDt. */
static int StepWorld(float dt, float paddleDir, ArenaHit* hits, int hitMax) {
    Game* g = &gGame;
    int steps;
    if (g->autopilot) {
        steps = 2;
    } else {
        sPhysicsDebt += dt;
        steps = (int)(sPhysicsDebt / PHYSICS_DT);
        if (steps > 12) steps = 12;
        sPhysicsDebt -= steps * PHYSICS_DT;
        if (sPhysicsDebt > PHYSICS_DT) sPhysicsDebt = 0.0f;
    }
    int hitNum = 0;
    for (int i = 0; i < steps; ++i) {
        PaddleMove(&g->paddle, &g->arena, paddleDir, PHYSICS_DT);
        hitNum += BallStep(&g->ball, &g->arena, &g->paddle, PHYSICS_DT, hits + hitNum,
                           hitMax - hitNum);
        if (!g->ball.stuck && (i & 1)) EffectsTrailPush(&g->ball.pos);
    }
    for (int i = 0; i < g->arena.bumperNum; ++i) {
        Bumper* b = &g->arena.bumper[i];
        b->flash = KRMax(0.0f, b->flash - dt);
    }
    EffectsUpdate(dt);
    return hitNum;
}

/* Scores the hits of one frame; lighting every bumper pays the bonus. */
static void ScoreHits(const ArenaHit* hits, int hitNum, int scoring) {
    Game* g = &gGame;
    for (int i = 0; i < hitNum; ++i) {
        const ArenaHit* h = &hits[i];
        EffectsBurst(h, h->kind == HIT_BUMPER ? 14 : 5);
        if (h->kind != HIT_BUMPER) continue;
        Bumper* b = &g->arena.bumper[h->bumper];
        b->flash = 0.3f;
        if (!scoring) continue;
        b->lit = 1;
        g->score += b->points;
        EffectsPopup(b->ctr.x, b->ctr.y + b->radius + 1.0f, b->points);
    }
    if (!scoring) return;
    int unlit = 0;
    for (int i = 0; i < g->arena.bumperNum; ++i)
        if (g->arena.bumper[i].points && !g->arena.bumper[i].lit) ++unlit;
    if (unlit == 0) {
        g->score += BONUS_POINTS;
        EffectsPopup(0.0f, 0.0f, BONUS_POINTS);
        for (int i = 0; i < g->arena.bumperNum; ++i) {
            g->arena.bumper[i].lit = 0;
            g->arena.bumper[i].flash = 0.6f;
        }
    }
}

/* The play field as it stands: floor, walls, bumpers, paddle, ball and
 * their effects. */
static void DrawScene(void) {
    Game* g = &gGame;
    RenderCamera(g->zoom);
    RenderBackground();
    RenderArena(&g->arena);
    for (int i = 0; i < g->arena.bumperNum; ++i) {
        const Bumper* b = &g->arena.bumper[i];
        if (b->flash > 0.0f) RenderGlow(b->ctr.x, b->ctr.y, b->radius * (1.6f + 3.0f * b->flash));
    }
    RenderPaddle(&g->paddle);
    EffectsDraw();
    /* A ball that fell past the floor is gone (game over shows none). */
    if (!BallLost(&g->ball, &g->arena)) {
        RenderGlow(g->ball.pos.x, g->ball.pos.y, g->ball.radius * 3.2f);
        RenderBall(&g->ball);
    }
    if (g->debugView) EffectsDebug(g);
    EffectsDrawPopups();
}

static void Enter(void) { gGame.stateTime = 0.0f; }

/* ---- Title ------------------------------------------------------------- */

static void TitleInit(void) {
    Game* g = &gGame;
    Enter();
    ArenaBuild(&g->arena);
    g->paddle.x = 0.0f;
    BallReset(&g->ball, &g->paddle);
    EffectsReset();
}

static void TitleUpdate(void) {
    Game* g = &gGame;
    float dt = FrameDt();
    g->stateTime += dt;
    ApplyToggles(dt);
    if (g->in.back) {
        gKRGameStateNext = KR_GAME_STATE_QUIT;
        return;
    }
    if (g->in.launch) {
        gKRGameStateNext = STATE_PLAY;
        return;
    }
    /* Behind the title the game plays itself. */
    ArenaHit hits[ARENA_HIT_MAX];
    float gap = g->ball.pos.x - g->paddle.x;
    float dir = gap > 0.8f ? 0.7f : gap < -0.8f ? -0.7f : 0.0f;
    if (g->ball.stuck && g->stateTime > 0.8f) BallLaunch(&g->ball);
    ScoreHits(hits, StepWorld(dt, dir, hits, ARENA_HIT_MAX), 0);
    if (BallLost(&g->ball, &g->arena)) {
        EffectsTrailClear();
        BallReset(&g->ball, &g->paddle);
    }
}

static void TitleDraw(void) {
    Game* g = &gGame;
    DrawScene();
    RenderShade(0xB8);
    EffectsStars(g->stateTime);
    RenderTitleLogo(g->stateTime);
    HudTitle(g);
}

/* ---- Play -------------------------------------------------------------- */

static void NewGame(void) {
    Game* g = &gGame;
    ArenaBuild(&g->arena);
    g->score = 0;
    g->lives = LIVES_START;
    g->paddle.x = 0.0f;
    BallReset(&g->ball, &g->paddle);
    g->stuckTime = 0.0f;
    EffectsReset();
}

static void PlayInit(void) {
    if (sResuming)
        sResuming = 0;
    else
        NewGame();
    Enter();
}

static void PlayUpdate(void) {
    Game* g = &gGame;
    float dt = FrameDt();
    g->stateTime += dt;
    ApplyToggles(dt);
    if (g->in.back) {
        gKRGameStateNext = STATE_TITLE;
        return;
    }
    if (g->in.pause) {
        gKRGameStateNext = STATE_PAUSE;
        return;
    }
    if (g->in.restart) {
        gKRGameStateNext = KR_GAME_STATE_RESTART;
        return;
    }

    g->stuckTime = g->ball.stuck ? g->stuckTime + dt : 0.0f;
    if (g->ball.stuck && g->in.launch) BallLaunch(&g->ball);
    float dir = (float)(g->in.right - g->in.left);
    ArenaHit hits[ARENA_HIT_MAX];
    ScoreHits(hits, StepWorld(dt, dir, hits, ARENA_HIT_MAX), 1);

    if (BallLost(&g->ball, &g->arena)) {
        EffectsTrailClear();
        if (--g->lives <= 0) {
            g->lives = 0;
            gKRGameStateNext = STATE_GAMEOVER;
        } else {
            BallReset(&g->ball, &g->paddle);
        }
    }
}

static void PlayDraw(void) {
    DrawScene();
    HudPlay(&gGame);
    HudHelp(&gGame);
}

/* ---- Pause ------------------------------------------------------------- */

static void PauseUpdate(void) {
    Game* g = &gGame;
    float dt = FrameDt();
    g->stateTime += dt;
    ApplyToggles(dt);
    if (g->in.pause) {
        /* Back to the state it paused, which continues where it was. */
        sResuming = 1;
        gKRGameStateNext = gKRGameStatePrev;
    } else if (g->in.back) {
        gKRGameStateNext = STATE_TITLE;
    }
}

static void PauseDraw(void) {
    DrawScene();
    RenderShade(0x90);
    HudPlay(&gGame);
    HudPause(&gGame);
}

/* ---- Game over --------------------------------------------------------- */

static void GameOverInit(void) {
    Game* g = &gGame;
    Enter();
    if (g->score > g->best) g->best = g->score;
}

static void GameOverUpdate(void) {
    Game* g = &gGame;
    float dt = FrameDt();
    g->stateTime += dt;
    ApplyToggles(dt);
    EffectsUpdate(dt);
    if (g->in.launch)
        gKRGameStateNext = STATE_PLAY;
    else if (g->in.back)
        gKRGameStateNext = STATE_TITLE;
}

static void GameOverDraw(void) {
    DrawScene();
    RenderShade(0xA0);
    HudPlay(&gGame);
    HudGameOver(&gGame);
}

void StatesRegister(void) {
    /* Load and Unload stay empty: what lasts (meshes, textures) is made
     * once for the whole run in main.c. */
    KRGameStateMgrAdd(STATE_TITLE, NULL, TitleInit, TitleUpdate, TitleDraw, NULL, NULL);
    KRGameStateMgrAdd(STATE_PLAY, NULL, PlayInit, PlayUpdate, PlayDraw, NULL, NULL);
    KRGameStateMgrAdd(STATE_PAUSE, NULL, Enter, PauseUpdate, PauseDraw, NULL, NULL);
    KRGameStateMgrAdd(STATE_GAMEOVER, NULL, GameOverInit, GameOverUpdate, GameOverDraw, NULL,
                      NULL);
}
