/*
 * arena.c - the arena's shape and the ball's movement through it.
 *
 * The arena is an open-bottomed frame of static line segments with round
 * bumpers inside; the paddle is a capsule (a segment thickened by a radius,
 * that is one segment and two end circles). The ball is a circle swept
 * along its move each physics step with Krondel's reflecting collision
 * functions: the earliest contact wins, the ball continues from it along
 * the reflected rest of the move, and the search repeats for that rest.
 *
 * Depends on Krondel's math only (vectors, matrices, swept tests, distance
 * and overlap tests); draws nothing and keeps no score.
 */
#include "bounce.h"

#include <math.h>

static const float BALL_RADIUS = 1.5f;
static const float BALL_SPEED_START = 48.0f;
static const float BALL_SPEED_MAX = 92.0f;
static const float BUMPER_KICK = 1.3f;
static const float POST_RADIUS = 1.1f;
/* Below this the ball's vertical heading is raised, so that it never
 * settles into a slow horizontal ping-pong between the side walls. */
static const float MIN_VERTICAL = 0.22f;

static void AddWall(Arena* arena, float x0, float y0, float x1, float y1) {
    KRVec2 p0, p1;
    KRVec2Set(&p0, x0, y0);
    KRVec2Set(&p1, x1, y1);
    if (arena->wallNum < ARENA_WALL_MAX &&
        KRBuildLineSegment2D(&arena->wall[arena->wallNum], &p0, &p1))
        ++arena->wallNum;
}

static void AddBumper(Arena* arena, float x, float y, float radius, int points) {
    if (arena->bumperNum >= ARENA_BUMPER_MAX) return;
    Bumper* b = &arena->bumper[arena->bumperNum++];
    KRVec2Set(&b->ctr, x, y);
    b->radius = radius;
    b->points = points;
    b->lit = 0;
    b->flash = 0.0f;
}

void ArenaBuild(Arena* arena) {
    /* The frame runs counter-clockwise so that every normal points inside. */
    static const float frame[][2] = {
        {56, -48}, {70, -36}, {70, 38}, {60, 48},
        {-60, 48}, {-70, 38}, {-70, -36}, {-56, -48},
    };
    const int pointNum = (int)(sizeof frame / sizeof frame[0]);

    arena->wallNum = 0;
    arena->bumperNum = 0;
    arena->minX = -70.0f;
    arena->maxX = 70.0f;
    arena->topY = 48.0f;
    arena->bottomY = -48.0f;

    for (int i = 0; i + 1 < pointNum; ++i)
        AddWall(arena, frame[i][0], frame[i][1], frame[i + 1][0], frame[i + 1][1]);
    arena->frameNum = arena->wallNum;
    /* Two lane guides near the top; the ball meets them from either side. */
    AddWall(arena, -26, 40, -26, 28);
    AddWall(arena, 26, 40, 26, 28);

    AddBumper(arena, 0, 18, 6.5f, 10);
    AddBumper(arena, -30, 6, 5.5f, 10);
    AddBumper(arena, 30, 6, 5.5f, 10);
    AddBumper(arena, -46, 28, 4.0f, 25);
    AddBumper(arena, 46, 28, 4.0f, 25);
    AddBumper(arena, 0, 38, 3.0f, 50);
    AddBumper(arena, -16, -14, 3.5f, 25);
    AddBumper(arena, 16, -14, 3.5f, 25);

    /* Posts cap the free ends: a swept circle only meets a segment between
     * the perpendiculars through its ends, so a ball arriving from beyond an
     * end would otherwise slip past it. */
    AddBumper(arena, frame[0][0], frame[0][1], POST_RADIUS, 0);
    AddBumper(arena, frame[pointNum - 1][0], frame[pointNum - 1][1], POST_RADIUS, 0);
    AddBumper(arena, -26, 40, POST_RADIUS, 0);
    AddBumper(arena, -26, 28, POST_RADIUS, 0);
    AddBumper(arena, 26, 40, POST_RADIUS, 0);
    AddBumper(arena, 26, 28, POST_RADIUS, 0);
}

void BallReset(Ball* ball, const Paddle* paddle) {
    ball->radius = BALL_RADIUS;
    ball->speed = BALL_SPEED_START;
    ball->spin = 0.0f;
    ball->stuck = 1;
    KRVec2Zero(&ball->vel);
    KRVec2Set(&ball->pos, paddle->x, paddle->y + paddle->radius + BALL_RADIUS + 0.05f);
}

static float PaddleLimit(const Paddle* paddle, const Arena* arena) {
    /* Where the sloping lower walls meet the paddle's height. */
    return arena->maxX - 10.0f - paddle->halfLen - paddle->radius;
}

void PaddleMove(Paddle* paddle, const Arena* arena, float dir, float dt) {
    float limit = PaddleLimit(paddle, arena);
    paddle->x = KRClamp(paddle->x + dir * paddle->speed * dt, -limit, limit);
}

int BallLost(const Ball* ball, const Arena* arena) {
    return ball->pos.y < arena->bottomY - 8.0f;
}

/* v mirrored in the line whose unit normal is n. */
static void Mirror(KRVec2* out, const KRVec2* v, const KRVec2* n) {
    KRVec2 twice;
    KRVec2Scale(&twice, n, 2.0f * KRVec2DotProduct(v, n));
    KRVec2Sub(out, v, &twice);
}

/* The earliest contact found so far in one search. */
typedef struct Contact {
    float t;
    HitKind kind;
    int index;
    KRVec2 inter, reflect, normal;
} Contact;

static void Keep(Contact* best, float t, HitKind kind, int index,
                 const KRVec2* inter, const KRVec2* reflect, const KRVec2* normal,
                 const KRVec2* vel) {
    /* t <= 0 is a contact at or behind the start; t > 1 lies beyond this
     * step. A contact the ball is already leaving is the one it just
     * bounced off: skip it. */
    if (!(t > 0.0f && t <= 1.0f && t < best->t)) return;
    if (KRVec2DotProduct(vel, normal) >= 0.0f) return;
    best->t = t;
    best->kind = kind;
    best->index = index;
    best->inter = *inter;
    best->reflect = *reflect;
    best->normal = *normal;
}

static void SegmentContact(Contact* best, const Ball* ball, const KRVec2* end,
                           float radius, const KRLineSegment2D* seg, HitKind kind,
                           int index) {
    KRVec2 inter, reflect, normal;
    float t = KRReflectAnimatedCircleOnStaticLineSegment(&ball->pos, end, radius, seg,
                                                          &inter, &reflect);
    if (!(t > 0.0f && t <= 1.0f)) return;
    /* The face met is the one on the ball's side of the line. */
    normal = seg->normal;
    if (KRStaticPointToStaticLineSegment(&ball->pos, seg) < 0.0f) KRVec2Neg(&normal, &normal);
    Keep(best, t, kind, index, &inter, &reflect, &normal, &ball->vel);
}

static void CircleContact(Contact* best, const Ball* ball, const KRVec2* end,
                          const KRVec2* ctr, float radius, HitKind kind, int index) {
    KRVec2 inter, reflect, normal;
    float t = KRReflectAnimatedCircleOnStaticCircle(&ball->pos, end, ball->radius, ctr,
                                                     radius, &inter, &reflect);
    if (!(t > 0.0f && t <= 1.0f)) return;
    KRVec2Sub(&normal, &inter, ctr);
    KRVec2Normalize(&normal, &normal);
    Keep(best, t, kind, index, &inter, &reflect, &normal, &ball->vel);
}

/* The paddle sends the ball off at an angle set by where it was met: the
 * centre straight up, the ends up to 60 degrees to the side. */
static void PaddleDirection(KRVec2* dir, const Paddle* paddle, const KRVec2* at) {
    float offset = KRClamp((at->x - paddle->x) / paddle->halfLen, -1.0f, 1.0f);
    KRMtx33 rot;
    KRVec2 up;
    KRVec2Set(&up, 0.0f, 1.0f);
    KRMtx33RotDeg(&rot, -60.0f * offset);
    KRMtx33MultVecSR(dir, &rot, &up);
}

static void KeepHeading(KRVec2* dir) {
    if (fabsf(dir->y) < MIN_VERTICAL) {
        dir->y = dir->y < 0.0f ? -MIN_VERTICAL : MIN_VERTICAL;
        KRVec2Normalize(dir, dir);
    }
}

/* Pushes the ball out of anything it overlaps (the paddle can move into
 * it), so that every sweep starts from outside. */
static void ResolveOverlaps(Ball* ball, const Arena* arena, const Paddle* paddle) {
    KRVec2 p0, p1, closest, away;
    KRVec2Set(&p0, paddle->x - paddle->halfLen, paddle->y);
    KRVec2Set(&p1, paddle->x + paddle->halfLen, paddle->y);
    float reach = ball->radius + paddle->radius;
    if (KRCalcDistPointToLineSeg(&ball->pos, &p0, &p1) < reach) {
        KRVec2Set(&closest, KRClamp(ball->pos.x, p0.x, p1.x), paddle->y);
        KRVec2Sub(&away, &ball->pos, &closest);
        if (KRVec2SquareLength(&away) < 1e-6f) KRVec2Set(&away, 0.0f, 1.0f);
        KRVec2Normalize(&away, &away);
        KRVec2ScaleAdd(&ball->pos, &away, &closest, reach + 0.01f);
        if (KRVec2DotProduct(&ball->vel, &away) < 0.0f) Mirror(&ball->vel, &ball->vel, &away);
    }
    for (int i = 0; i < arena->bumperNum; ++i) {
        const Bumper* b = &arena->bumper[i];
        if (!KRTestCircleToCircle(&ball->pos, ball->radius, &b->ctr, b->radius)) continue;
        if (KRCalcDistCircleToCircle(&ball->pos, ball->radius, &b->ctr, b->radius) >= 0.0f)
            continue; /* only touching */
        KRVec2Sub(&away, &ball->pos, &b->ctr);
        if (KRVec2SquareLength(&away) < 1e-6f) KRVec2Set(&away, 0.0f, 1.0f);
        KRVec2Normalize(&away, &away);
        KRVec2ScaleAdd(&ball->pos, &away, &b->ctr, ball->radius + b->radius + 0.01f);
        if (KRVec2DotProduct(&ball->vel, &away) < 0.0f) Mirror(&ball->vel, &ball->vel, &away);
    }
}

int BallStep(Ball* ball, const Arena* arena, const Paddle* paddle, float dt,
             ArenaHit* hits, int hitMax) {
    int hitNum = 0;
    if (ball->stuck) {
        KRVec2Set(&ball->pos, paddle->x, paddle->y + paddle->radius + ball->radius + 0.05f);
        return 0;
    }
    ResolveOverlaps(ball, arena, paddle);

    KRLineSegment2D paddleSeg;
    KRVec2 capL, capR;
    KRVec2Set(&capL, paddle->x - paddle->halfLen, paddle->y);
    KRVec2Set(&capR, paddle->x + paddle->halfLen, paddle->y);
    int paddleHasSeg = KRBuildLineSegment2D(&paddleSeg, &capL, &capR);

    KRVec2 end;
    KRVec2ScaleAdd(&end, &ball->vel, &ball->pos, dt);
    /* A few contacts per step at most: a corner or a bumper beside a wall. */
    for (int pass = 0; pass < 4; ++pass) {
        Contact c;
        c.t = 2.0f;
        for (int i = 0; i < arena->wallNum; ++i)
            SegmentContact(&c, ball, &end, ball->radius, &arena->wall[i], HIT_WALL, i);
        for (int i = 0; i < arena->bumperNum; ++i) {
            const Bumper* b = &arena->bumper[i];
            CircleContact(&c, ball, &end, &b->ctr, b->radius,
                          b->points ? HIT_BUMPER : HIT_POST, i);
        }
        if (paddleHasSeg)
            SegmentContact(&c, ball, &end, ball->radius + paddle->radius, &paddleSeg,
                           HIT_PADDLE, 0);
        CircleContact(&c, ball, &end, &capL, paddle->radius, HIT_PADDLE, 0);
        CircleContact(&c, ball, &end, &capR, paddle->radius, HIT_PADDLE, 0);
        if (c.t > 1.0f) break;

        float speed = KRVec2Length(&ball->vel);
        float remaining = (1.0f - c.t) * KRVec2Distance(&end, &ball->pos);
        KRVec2 dir;
        switch (c.kind) {
        case HIT_WALL:
            /* The segment's reflection is the mirrored rest of the move. */
            KRVec2Add(&end, &c.inter, &c.reflect);
            Mirror(&dir, &ball->vel, &c.normal);
            KRVec2Normalize(&dir, &dir);
            break;
        case HIT_PADDLE:
            if (c.normal.y > 0.5f) {
                PaddleDirection(&dir, paddle, &c.inter);
                ball->speed = KRMin(ball->speed + 1.5f, BALL_SPEED_MAX);
                speed = KRMax(speed, ball->speed);
            } else {
                Mirror(&dir, &ball->vel, &c.normal);
                KRVec2Normalize(&dir, &dir);
            }
            break;
        case HIT_BUMPER:
        case HIT_POST:
        default:
            /* The circle's reflection is the travelled part mirrored in the
             * tangent: only its direction is of use here. */
            if (KRVec2SquareLength(&c.reflect) > 1e-8f)
                KRVec2Normalize(&dir, &c.reflect);
            else {
                Mirror(&dir, &ball->vel, &c.normal);
                KRVec2Normalize(&dir, &dir);
            }
            if (c.kind == HIT_BUMPER) speed = KRMin(ball->speed * BUMPER_KICK, BALL_SPEED_MAX);
            break;
        }
        KeepHeading(&dir);
        ball->pos = c.inter;
        KRVec2Scale(&ball->vel, &dir, speed);
        if (c.kind != HIT_WALL) KRVec2ScaleAdd(&end, &dir, &c.inter, remaining);

        if (hitNum < hitMax) {
            ArenaHit* h = &hits[hitNum++];
            h->kind = c.kind;
            h->at = c.inter;
            h->normal = c.normal;
            h->bumper = c.index;
        }
    }
    ball->pos = end;

    /* A bumper's kick wears off: the speed relaxes to the ball's own. */
    float speed = KRVec2Length(&ball->vel);
    if (speed > 0.0f) {
        float relaxed = speed + (ball->speed - speed) * KRMin(1.0f, 1.5f * dt);
        KRVec2Scale(&ball->vel, &ball->vel, relaxed / speed);
    }
    ball->spin = KRWrap(ball->spin - ball->vel.x * dt * 12.0f, 0.0f, 360.0f);

    /* Should rounding ever let the ball through a wall, bring it back. */
    if (ball->pos.x < arena->minX - 4.0f || ball->pos.x > arena->maxX + 4.0f ||
        ball->pos.y > arena->topY + 4.0f) {
        KRVec2Set(&ball->pos, 0.0f, 0.0f);
        KRVec2Set(&ball->vel, 0.0f, -ball->speed);
    }
    return hitNum;
}

void BallLaunch(Ball* ball) {
    KRMtx33 rot;
    KRVec2 up;
    KRVec2Set(&up, 0.0f, ball->speed);
    /* A little to the side, so that no two launches run alike. */
    KRMtx33RotDeg(&rot, (KRRandFloat() - 0.5f) * 40.0f);
    KRMtx33MultVecSR(&ball->vel, &rot, &up);
    ball->stuck = 0;
}
