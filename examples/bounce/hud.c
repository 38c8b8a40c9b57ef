/*
 * hud.c - the game's text: score bar, frame rate, help line and the words
 * of the title, pause and game-over screens.
 *
 * Text is Krondel's 8 x 16 pixel font placed in window pixels, so layout
 * here is in pixels from the window's size; the world behind it may zoom
 * freely. Draws text, and the panels behind the screens' text blocks
 * (render.c draws them).
 */
#include "bounce.h"

#include <stdio.h>
#include <string.h>

#define GLYPH_W 8
#define GLYPH_H 16

static const char* BlendName(KRGfxBlendMode mode) {
    switch (mode) {
    case KR_GFX_BM_NONE: return "none";
    case KR_GFX_BM_ADD: return "additive";
    default: return "alpha";
    }
}

void HudPrintCentred(int y, unsigned colour, const char* text) {
    int x = (gGame.width - (int)strlen(text) * GLYPH_W) / 2;
    KRGfxPrint(x < 0 ? 0 : x, y, colour, text);
}

static void PrintRight(int y, unsigned colour, const char* text) {
    KRGfxPrint(gGame.width - 16 - (int)strlen(text) * GLYPH_W, y, colour, text);
}

/* Narrow windows (under 60 glyphs) get shorter texts and more lines. */
static int Narrow(const Game* game) { return game->width < 60 * GLYPH_W; }

/* A panel w pixels wide around the centre column, from top to bottom; never
 * wider than the window. */
static void Panel(int w, int top, int bottom) {
    if (w > gGame.width - 8) w = gGame.width - 8;
    int left = (gGame.width - w) / 2;
    RenderPanel(left, top, left + w, bottom);
}

/* Blinks at about 1.5 Hz through the text colour's alpha. */
static unsigned Blink(unsigned colour, float time) {
    float a = 0.7f + 0.3f * KRSin(time * 6.0f);
    return KRGfxColInterp(colour & 0x00FFFFFFu, colour, a);
}

void HudPlay(const Game* game) {
    char text[96];
    /* Narrow, best score and balls go to a second line: side by side they
     * would run into each other. */
    const int narrow = Narrow(game);
    snprintf(text, sizeof text, "SCORE %06d", game->score);
    KRGfxPrint(16, 12, COL_ACCENT, text);
    snprintf(text, sizeof text, "BEST %06d", game->best > game->score ? game->best : game->score);
    KRGfxPrint(16 + (narrow ? 0 : 14 * GLYPH_W), narrow ? 12 + GLYPH_H + 2 : 12, COL_TEXT_DIM,
               text);

    /* One mark per ball left. */
    char balls[16] = "";
    for (int i = 0; i < game->lives && i < 9; ++i) strcat(balls, "o ");
    snprintf(text, sizeof text, "BALLS %s", balls);
    if (narrow)
        PrintRight(12 + GLYPH_H + 2, game->lives > 1 ? COL_TEXT : COL_ALERT, text);
    else
        HudPrintCentred(12, game->lives > 1 ? COL_TEXT : COL_ALERT, text);

    /* gKRFrameTime is the duration of a recent frame, in seconds. */
    double ms = gKRFrameTime * 1000.0;
    snprintf(text, sizeof text, "%5.1f FPS %5.2f ms", ms > 0.0 ? 1000.0 / ms : 0.0, ms);
    PrintRight(12, COL_TEXT_DIM, text);

    if (game->ball.stuck && game->lives > 0) {
        /* Between the paddle and the lowest bumpers. */
        int px, py;
        RenderWorldToPixel(0.0f, game->paddle.y + 9.0f, &px, &py);
        HudPrintCentred(py - GLYPH_H / 2, Blink(COL_TEXT, game->stateTime),
                        "SPACE launches the ball");
    }
    if (game->debugView) {
        const int y = narrow ? 12 + 2 * (GLYPH_H + 2) : 36;
        if (narrow) {
            snprintf(text, sizeof text, "DEBUG ball (%.1f, %.1f) speed %.1f", game->ball.pos.x,
                     game->ball.pos.y, game->ball.speed);
            KRGfxPrint(16, y, 0xFF60FF9Cu, text);
            snprintf(text, sizeof text, "blend %s  filter %s  zoom %.0f",
                     BlendName(game->effectBlend), game->linearFilter ? "linear" : "point",
                     game->zoom);
            KRGfxPrint(16, y + GLYPH_H + 2, 0xFF60FF9Cu, text);
        } else {
            snprintf(text, sizeof text,
                     "DEBUG  ball (%6.1f, %6.1f) speed %5.1f  blend %s  filter %s  zoom %.0f",
                     game->ball.pos.x, game->ball.pos.y, game->ball.speed,
                     BlendName(game->effectBlend), game->linearFilter ? "linear" : "point",
                     game->zoom);
            KRGfxPrint(16, y, 0xFF60FF9Cu, text);
        }
    }
}

void HudHelp(const Game* game) {
    char text[96];
    int narrow = Narrow(game);
    HudPrintCentred(game->height - 2 * GLYPH_H - 12, COL_TEXT_DIM,
                    narrow ? "Arrows  Space  P  R  Esc"
                           : "Arrows move   Space launch   P pause   R restart   Esc title");
    snprintf(text, sizeof text,
             narrow ? "D  B %s  F %s  +/-" : "D debug   B blend: %s   F filter: %s   +/- zoom",
             BlendName(game->effectBlend), game->linearFilter ? "linear" : "point");
    HudPrintCentred(game->height - GLYPH_H - 8, COL_TEXT_DIM, text);
}

void HudTitle(const Game* game) {
    int mid = game->height / 2;
    char text[64];
    /* A short or narrow window packs the block closer, so that it ends
     * above the two help lines at the bottom. */
    const int compact = Narrow(game) || game->height < 420;
    const int step = compact ? 26 : 40;
    Panel(600, mid - 6, mid + 46 + 2 * step);
    if (Narrow(game)) {
        HudPrintCentred(mid + 2, COL_TEXT, "Keep the ball in play.");
        HudPrintCentred(mid + 20, COL_TEXT, "Light every bumper for a bonus.");
    } else {
        HudPrintCentred(mid + 10, COL_TEXT,
                        "Keep the ball in play. Bumpers score; light them all for a bonus.");
    }
    HudPrintCentred(mid + 20 + step, Blink(COL_ACCENT, game->stateTime), "PRESS SPACE TO PLAY");
    snprintf(text, sizeof text, "BEST %06d", game->best);
    HudPrintCentred(mid + 20 + 2 * step, COL_TEXT_DIM, text);
    HudPrintCentred(game->height - GLYPH_H - 34, COL_TEXT_DIM,
                    Narrow(game) ? "Arrows move   Space launches   P pauses"
                                 : "Arrows move the paddle   Space launches   P pauses");
    HudPrintCentred(game->height - GLYPH_H - 10, COL_TEXT_DIM,
                    "Esc quits   made with Krondel");
}

void HudPause(const Game* game) {
    int mid = game->height / 2;
    Panel(400, mid - 44, mid + 40);
    HudPrintCentred(mid - 24, COL_TEXT, "P A U S E D");
    HudPrintCentred(mid + 8, COL_TEXT_DIM, "P resumes   Esc returns to the title");
    (void)game;
}

void HudGameOver(const Game* game) {
    int mid = game->height / 2;
    char text[64];
    Panel(440, mid - 60, mid + 88);
    HudPrintCentred(mid - 40, COL_ALERT, "G A M E   O V E R");
    snprintf(text, sizeof text, "SCORE %06d", game->score);
    HudPrintCentred(mid - 8, COL_ACCENT, text);
    if (game->score > 0 && game->score >= game->best)
        HudPrintCentred(mid + 16, Blink(COL_PADDLE, game->stateTime), "NEW BEST!");
    HudPrintCentred(mid + 56, COL_TEXT_DIM, "Space plays again   Esc returns to the title");
}
