/*
 * effects.c - what is drawn with immediate primitives: sparks, the ball's
 * trail, the title's star field, the debug view, and the floating score
 * texts.
 *
 * Effects live in small fixed pools that recycle their oldest entry; they
 * never affect play. Sparks and the trail use the game's effect blend mode
 * (switched with B), so the three modes can be compared on them. The debug
 * view shows the collision shapes the arena code works with: segment
 * normals, bounding boxes of the bumpers, a sphere around the ball, the
 * paddle's capsule and the axis marker at the world origin.
 */
#include "bounce.h"

#include <stdio.h>

#define SPARK_MAX 160
#define TRAIL_MAX 18
#define STAR_MAX 140
#define POPUP_MAX 12

typedef struct Spark {
    KRVec2 pos, vel;
    float life, lifeMax;
    uint32_t colour;
} Spark;

typedef struct Popup {
    KRVec2 pos;
    int points;
    float life;
} Popup;

static Spark sSparks[SPARK_MAX];
static int sSparkNext;
static KRVec2 sTrail[TRAIL_MAX];
static int sTrailNum, sTrailHead;
static KRVec2 sStars[STAR_MAX];
static float sStarPhase[STAR_MAX];
static int sStarsMade;
static Popup sPopups[POPUP_MAX];
static int sPopupNext;

void EffectsReset(void) {
    for (int i = 0; i < SPARK_MAX; ++i) sSparks[i].life = 0.0f;
    for (int i = 0; i < POPUP_MAX; ++i) sPopups[i].life = 0.0f;
    EffectsTrailClear();
}

void EffectsBurst(const ArenaHit* hit, int sparks) {
    uint32_t colour = hit->kind == HIT_BUMPER   ? COL_BUMPER_RIM
                      : hit->kind == HIT_PADDLE ? COL_PADDLE
                                                : COL_WALL_IN;
    for (int i = 0; i < sparks; ++i) {
        Spark* s = &sSparks[sSparkNext];
        sSparkNext = (sSparkNext + 1) % SPARK_MAX;
        /* Spread over the half-plane the contact normal points into. */
        KRMtx33 rot;
        KRVec2 dir;
        KRMtx33Rot(&rot, (KRRandFloat() - 0.5f) * 2.6f);
        KRMtx33MultVecSR(&dir, &rot, &hit->normal);
        KRVec2Scale(&s->vel, &dir, 18.0f + 40.0f * KRRandFloat());
        s->pos = hit->at;
        s->lifeMax = s->life = 0.25f + 0.35f * KRRandFloat();
        s->colour = KRGfxColInterp(colour, 0xFFFFFFFFu, 0.4f * KRRandFloat());
    }
}

void EffectsTrailClear(void) { sTrailNum = sTrailHead = 0; }

void EffectsTrailPush(const KRVec2* pos) {
    sTrail[sTrailHead] = *pos;
    sTrailHead = (sTrailHead + 1) % TRAIL_MAX;
    if (sTrailNum < TRAIL_MAX) ++sTrailNum;
}

void EffectsUpdate(float dt) {
    for (int i = 0; i < SPARK_MAX; ++i) {
        Spark* s = &sSparks[i];
        if (s->life <= 0.0f) continue;
        s->life -= dt;
        KRVec2ScaleAdd(&s->pos, &s->vel, &s->pos, dt);
        KRVec2Scale(&s->vel, &s->vel, 1.0f - 3.0f * dt); /* drag */
        s->vel.y -= 30.0f * dt;                          /* a little gravity */
    }
    for (int i = 0; i < POPUP_MAX; ++i) {
        if (sPopups[i].life <= 0.0f) continue;
        sPopups[i].life -= dt;
        sPopups[i].pos.y += 9.0f * dt;
    }
}

/* The trail: quads between the last positions, narrowing and fading
 * towards the oldest. Each quad is wound counter-clockwise whichever way
 * the ball moved, because its sides come from the left normal. */
static void DrawTrail(void) {
    for (int k = 1; k < sTrailNum; ++k) {
        const KRVec2* a = &sTrail[(sTrailHead - k + TRAIL_MAX) % TRAIL_MAX];
        const KRVec2* b = &sTrail[(sTrailHead - k - 1 + TRAIL_MAX) % TRAIL_MAX];
        KRVec2 d, n;
        KRVec2Sub(&d, a, b);
        if (KRVec2SquareLength(&d) < 1e-6f || KRVec2SquareLength(&d) > 25.0f) continue;
        KRVec2Normalize(&d, &d);
        KRVec2Set(&n, -d.y, d.x);
        float fa = 1.0f - (float)(k - 1) / TRAIL_MAX, fb = 1.0f - (float)k / TRAIL_MAX;
        float wa = 1.2f * fa, wb = 1.2f * fb;
        uint32_t ca = KRGfxColInterp(0x00FF7A3Au, 0xB0FFD9A0u, fa * fa);
        uint32_t cb = KRGfxColInterp(0x00FF7A3Au, 0xB0FFD9A0u, fb * fb);
        KRGfxQuad(b->x + n.x * wb, b->y + n.y * wb, 0, cb,
                  b->x - n.x * wb, b->y - n.y * wb, 0, cb,
                  a->x - n.x * wa, a->y - n.y * wa, 0, ca,
                  a->x + n.x * wa, a->y + n.y * wa, 0, ca);
    }
}

void EffectsDraw(void) {
    KRGfxTextureSet(NULL);
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxSetBlendMode(gGame.effectBlend);
    DrawTrail();
    for (int i = 0; i < SPARK_MAX; ++i) {
        const Spark* s = &sSparks[i];
        if (s->life <= 0.0f) continue;
        float f = s->life / s->lifeMax;
        uint32_t head = KRGfxColInterp(s->colour & 0x00FFFFFFu, s->colour, f);
        uint32_t tail = head & 0x00FFFFFFu;
        KRGfxLine(s->pos.x, s->pos.y, 0, head, s->pos.x - s->vel.x * 0.04f,
                  s->pos.y - s->vel.y * 0.04f, 0, tail);
    }
}

void EffectsStars(float time) {
    if (!sStarsMade) {
        for (int i = 0; i < STAR_MAX; ++i) {
            KRVec2Set(&sStars[i], -68.0f + 136.0f * KRRandFloat(), -46.0f + 92.0f * KRRandFloat());
            sStarPhase[i] = 6.2831855f * KRRandFloat();
        }
        sStarsMade = 1;
    }
    KRGfxTextureSet(NULL);
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxSetBlendMode(KR_GFX_BM_ADD);
    for (int i = 0; i < STAR_MAX; ++i) {
        float twinkle = 0.5f + 0.5f * KRSin(time * 2.5f + sStarPhase[i]);
        KRGfxPoint(sStars[i].x, sStars[i].y, 0,
                   KRGfxColInterp(0x20A0B0FFu, 0xFFFFFFFFu, twinkle));
    }
}

void EffectsPopup(float x, float y, int points) {
    Popup* p = &sPopups[sPopupNext];
    sPopupNext = (sPopupNext + 1) % POPUP_MAX;
    KRVec2Set(&p->pos, x, y);
    p->points = points;
    p->life = 0.9f;
}

void EffectsDrawPopups(void) {
    for (int i = 0; i < POPUP_MAX; ++i) {
        const Popup* p = &sPopups[i];
        if (p->life <= 0.0f) continue;
        char text[16];
        int px, py;
        snprintf(text, sizeof text, "+%d", p->points);
        RenderWorldToPixel(p->pos.x, p->pos.y, &px, &py);
        uint32_t c = KRGfxColInterp(COL_ACCENT & 0x00FFFFFFu, COL_ACCENT, p->life / 0.9f);
        KRGfxPrint(px - 8, py - 8, c, text);
    }
}

void EffectsDebug(const Game* game) {
    const Arena* arena = &game->arena;
    KRGfxTextureSet(NULL);
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxSetPosition(0.0f, 0.0f);
    /* Each wall's normal from its middle: the side balls bounce off. */
    for (int i = 0; i < arena->wallNum; ++i) {
        const KRLineSegment2D* w = &arena->wall[i];
        KRVec2 mid, tip;
        KRVec2Lerp(&mid, &w->p0, &w->p1, 0.5f);
        KRVec2ScaleAdd(&tip, &w->normal, &mid, 4.0f);
        KRGfxLine(w->p0.x, w->p0.y, 0, 0xFFFFFF60u, w->p1.x, w->p1.y, 0, 0xFFFFFF60u);
        KRGfxLine(mid.x, mid.y, 0, 0xFFFFFF60u, tip.x, tip.y, 0, 0x00FFFF60u);
    }
    /* Bounding boxes of the bumpers, thin in z so they lie flat. */
    for (int i = 0; i < arena->bumperNum; ++i) {
        const Bumper* b = &arena->bumper[i];
        float size = 2.0f * b->radius;
        KRGfxBox(b->ctr.x, b->ctr.y, 0.0f, size, size, 0.2f, 0x5060FF9Cu, 0x50209CFFu);
    }
    /* The paddle's capsule: its segment and end circles. */
    const Paddle* p = &game->paddle;
    KRGfxLine(p->x - p->halfLen, p->y, 0, 0xFFFF4040u, p->x + p->halfLen, p->y, 0, 0xFFFF4040u);
    KRGfxSphere(p->x - p->halfLen, p->y, 0, p->radius, 0x60FF4040u, 0xA0FFFFFFu, 8);
    KRGfxSphere(p->x + p->halfLen, p->y, 0, p->radius, 0x60FF4040u, 0xA0FFFFFFu, 8);
    /* The ball: its collision circle as a sphere, and where it heads. */
    const Ball* ball = &game->ball;
    KRGfxSphere(ball->pos.x, ball->pos.y, 0, ball->radius, 0x6040FF80u, 0xC0FFFFFFu, 16);
    KRVec2 tip, dir, left;
    KRVec2ScaleAdd(&tip, &ball->vel, &ball->pos, 0.25f);
    KRGfxLine(ball->pos.x, ball->pos.y, 0, 0xFF40FF80u, tip.x, tip.y, 0, 0x8040FF80u);
    if (KRVec2SquareLength(&ball->vel) > 1e-6f) {
        KRVec2Normalize(&dir, &ball->vel);
        KRVec2Set(&left, -dir.y * 0.8f, dir.x * 0.8f);
        KRGfxTri(tip.x, tip.y, 0, 0xFF40FF80u,
                 tip.x - dir.x * 1.5f + left.x, tip.y - dir.y * 1.5f + left.y, 0, 0x8040FF80u,
                 tip.x - dir.x * 1.5f - left.x, tip.y - dir.y * 1.5f - left.y, 0, 0x8040FF80u);
    }
    KRGfxAxis(12.0f);
}
