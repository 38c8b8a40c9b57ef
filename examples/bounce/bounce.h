/*
 * bounce.h - what the modules of the Bounce demo share.
 *
 * Bounce is a small arcade game on Krondel's public API: a ball bounces
 * around an arena of walls and round bumpers, and the player keeps it in
 * play with a paddle. The modules:
 *   main.c      options, window procedure, the state loop, the summary
 *   states.c    title, play, pause and game over, as game-state handlers
 *   arena.c     the arena's shape and the ball's swept collision
 *   controls.c  keyboard or autopilot, turned into one Controls record
 *   render.c    textures and the meshes built once (triangle lists)
 *   effects.c   sparks, the ball's trail and the debug view (primitives)
 *   hud.c       text: score, frame rate, help line, overlays
 *   files.c     where the game keeps the files it writes
 * Nothing here reaches past <Krondel.h>.
 */
#ifndef BOUNCE_H
#define BOUNCE_H

#include <Krondel.h>
#include <stddef.h>

/* ---- Game states (ids given to the game-state manager) ---------------- */
enum { STATE_TITLE = 1, STATE_PLAY = 2, STATE_PAUSE = 3, STATE_GAMEOVER = 4 };

/* ---- Arena ------------------------------------------------------------- */
#define ARENA_WALL_MAX 24
#define ARENA_BUMPER_MAX 16
#define ARENA_HIT_MAX 8

/* Walls are the outer frame and the top lane guides; bumpers are round
 * obstacles, posts the small circles that cap the free wall ends. */
typedef struct Bumper {
    KRVec2 ctr;
    float radius;
    int points; /* 0 for a post */
    int lit;    /* hit since the last bonus */
    float flash; /* seconds of highlight left */
} Bumper;

typedef struct Arena {
    KRLineSegment2D wall[ARENA_WALL_MAX]; /* the frame first, in order */
    int wallNum, frameNum;
    Bumper bumper[ARENA_BUMPER_MAX];
    int bumperNum;
    float minX, maxX, topY, bottomY; /* inner bounds; below bottomY is lost */
} Arena;

typedef struct Ball {
    KRVec2 pos, vel;
    float radius;
    float speed; /* the speed it keeps between bounces */
    float spin;  /* drawing only: the stripe's angle in degrees */
    int stuck;   /* resting on the paddle, waiting for the launch */
} Ball;

/* A capsule: a segment from (x - halfLen, y) to (x + halfLen, y) thickened
 * by radius. */
typedef struct Paddle {
    float x, y, halfLen, radius, speed;
} Paddle;

typedef enum HitKind { HIT_WALL, HIT_POST, HIT_BUMPER, HIT_PADDLE } HitKind;

typedef struct ArenaHit {
    HitKind kind;
    KRVec2 at;     /* the ball's centre at contact */
    KRVec2 normal; /* pointing from the obstacle towards the ball */
    int bumper;    /* index for HIT_BUMPER and HIT_POST */
} ArenaHit;

void ArenaBuild(Arena* arena);
void BallReset(Ball* ball, const Paddle* paddle);
void BallLaunch(Ball* ball);
void PaddleMove(Paddle* paddle, const Arena* arena, float dir, float dt);
/* Moves the ball by dt seconds, bouncing off everything it meets on the
 * way; fills hits (at most hitMax) and returns how many there were. */
int BallStep(Ball* ball, const Arena* arena, const Paddle* paddle, float dt,
             ArenaHit* hits, int hitMax);
int BallLost(const Ball* ball, const Arena* arena);

/* ---- Controls ---------------------------------------------------------- */
/* One frame of player intent, from the keyboard or the autopilot. "Held"
 * fields are 1 while the key is down, the others only on the frame the key
 * went down. */
typedef struct Controls {
    int left, right;        /* held */
    int zoomIn, zoomOut;    /* held */
    int launch;             /* Space / Enter / Up */
    int pause;              /* P */
    int restart;            /* R */
    int back;               /* Escape */
    int toggleDebug;        /* D */
    int cycleBlend;         /* B */
    int toggleFilter;       /* F */
} Controls;

void ControlsFromKeyboard(Controls* c);
/* Scripted input for a run of frameMax frames; frame counts from 1. */
void ControlsFromAutopilot(Controls* c, int frame, int frameMax, int state);

/* ---- The game ---------------------------------------------------------- */
typedef struct Game {
    int width, height; /* window pixels */
    Arena arena;
    Ball ball;
    Paddle paddle;
    int score, best, lives;
    int debugView;
    KRGfxBlendMode effectBlend; /* the mode of glows and sparks */
    int linearFilter;
    float zoom, baseZoom;
    float stateTime; /* seconds in the current state */
    float stuckTime; /* seconds the ball has rested on the paddle */
    Controls in;
    int autopilot;   /* scripted input (the headless run) */
    int frame, frameMax;
    int quit;        /* set by the window procedure or the title's Escape */
} Game;

extern Game gGame;

/* Fixed physics step: the ball moves in steps of this many seconds. */
#define PHYSICS_DT (1.0f / 120.0f)

/* ---- Colour scheme (0xAARRGGBB) ---------------------------------------- */
#define COL_BG_DARK 0xFF070B1Cu
#define COL_BG_LIGHT 0xFF141C3Cu
#define COL_WALL_IN 0xFF3DE8FFu
#define COL_WALL_OUT 0xFF0B3F66u
#define COL_BUMPER 0xFFFF3D8Bu
#define COL_BUMPER_CORE 0xFF7A0F4Au
#define COL_BUMPER_RIM 0xFFFFD166u
#define COL_POST 0xFF9FF6FFu
#define COL_BALL 0xFFFFF4D6u
#define COL_BALL_EDGE 0xFFFFA23Au
#define COL_PADDLE 0xFF4DFFC3u
#define COL_PADDLE_DARK 0xFF0E7A63u
#define COL_TEXT 0xFFF2F5FFu
#define COL_TEXT_DIM 0xFF8A93B8u
#define COL_ACCENT 0xFFFFD166u
#define COL_ALERT 0xFFFF5C7Au

/* ---- Rendering (render.c) ---------------------------------------------- */
int RenderInit(const Arena* arena, const Paddle* paddle);
void RenderFree(void);
void RenderApplyFilter(int linear);
/* Camera framing the arena at the zoom given; zoomed in, it follows the
 * ball and keeps the paddle in view. */
void RenderCamera(float zoom);
void RenderBackground(void);
void RenderArena(const Arena* arena);
void RenderPaddle(const Paddle* paddle);
void RenderBall(const Ball* ball);
void RenderGlow(float x, float y, float size);
void RenderTitleLogo(float time);
/* Darkens everything drawn so far (for the overlays). */
void RenderShade(unsigned alpha);
/* A framed, darkened panel over the given window pixels (for text). */
void RenderPanel(int left, int top, int right, int bottom);
/* World position to window pixels. */
void RenderWorldToPixel(float x, float y, int* px, int* py);

/* ---- Effects (effects.c) ----------------------------------------------- */
void EffectsReset(void);
void EffectsBurst(const ArenaHit* hit, int sparks);
void EffectsTrailPush(const KRVec2* pos);
void EffectsTrailClear(void);
void EffectsUpdate(float dt);
void EffectsDraw(void);
void EffectsStars(float time);
void EffectsDebug(const Game* game);
/* Floating "+10" texts, drawn by the HUD. */
void EffectsPopup(float x, float y, int points);
void EffectsDrawPopups(void);

/* ---- Text (hud.c) ------------------------------------------------------ */
void HudPrintCentred(int y, unsigned colour, const char* text);
void HudPlay(const Game* game);
void HudHelp(const Game* game);
void HudTitle(const Game* game);
void HudPause(const Game* game);
void HudGameOver(const Game* game);

/* ---- Files (files.c) --------------------------------------------------- */
/* The path of the game's own file name in its cache folder, made if
 * missing; 0 when there is none (then the game writes nothing). */
int BounceFilePath(char* out, size_t size, const char* name);

/* ---- States (states.c) ------------------------------------------------- */
void StatesRegister(void);

#endif /* BOUNCE_H */
