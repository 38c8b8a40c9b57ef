/*
 * collision - swept collision with reflection: balls move through a box of
 * line segments with round pegs inside. Each frame every ball sweeps its
 * move against every wall and peg, continues from the earliest contact
 * along the reflected rest of the move, and searches again for that rest,
 * so that no ball tunnels through anything however fast it goes.
 *
 * Walls: KRReflectAnimatedCircleOnStaticLineSegment gives the contact and
 * the rest of the move mirrored in the wall. Pegs:
 * KRReflectAnimatedCircleOnStaticCircle gives the contact and the
 * travelled part mirrored in the tangent, whose direction the ball takes.
 *
 * Keys: Space adds speed, Escape quits.
 * Options: --frames N stops by itself after N frames (for headless runs).
 * The window procedure and that option: ../common/example.h.
 */
#include "../common/example.h"

#include <stdio.h>

#define BALL_NUM 6
#define WALL_NUM 4
#define PEG_NUM 5
#define BALL_RADIUS 2.0f
#define PEG_RADIUS 5.0f
#define HALF_WIDTH 70.0f
#define HALF_HEIGHT 50.0f

typedef struct Ball {
    KRVec2 pos, vel;
} Ball;

static KRLineSegment2D sWalls[WALL_NUM];
static KRVec2 sPegs[PEG_NUM];
static long sBounces;

static void BuildScene(void) {
    /* Counter-clockwise corners: every wall's normal points inside. */
    const KRVec2 corners[WALL_NUM] = {{-HALF_WIDTH, -HALF_HEIGHT},
                                      {HALF_WIDTH, -HALF_HEIGHT},
                                      {HALF_WIDTH, HALF_HEIGHT},
                                      {-HALF_WIDTH, HALF_HEIGHT}};
    for (int i = 0; i < WALL_NUM; ++i)
        KRBuildLineSegment2D(&sWalls[i], &corners[i], &corners[(i + 1) % WALL_NUM]);
    KRVec2Set(&sPegs[0], 0.0f, 0.0f);
    KRVec2Set(&sPegs[1], -35.0f, 20.0f);
    KRVec2Set(&sPegs[2], 35.0f, 20.0f);
    KRVec2Set(&sPegs[3], -35.0f, -20.0f);
    KRVec2Set(&sPegs[4], 35.0f, -20.0f);
}

/* Moves the ball by vel * dt, bouncing as often as the move needs. */
static void Step(Ball* ball, float dt) {
    KRVec2 end;
    KRVec2ScaleAdd(&end, &ball->vel, &ball->pos, dt);
    for (int pass = 0; pass < 4; ++pass) {
        float bestT = 2.0f;
        KRVec2 bestInter, bestReflect;
        int bestIsWall = 0;
        for (int i = 0; i < WALL_NUM; ++i) {
            KRVec2 inter, reflect;
            float t = KRReflectAnimatedCircleOnStaticLineSegment(
                &ball->pos, &end, BALL_RADIUS, &sWalls[i], &inter, &reflect);
            /* A wall counts only when the ball moves towards it: the one
             * just left touches at t = 0. */
            if (t > 0.0f && t <= 1.0f && t < bestT &&
                KRVec2DotProduct(&ball->vel, &sWalls[i].normal) < 0.0f) {
                bestT = t;
                bestInter = inter;
                bestReflect = reflect;
                bestIsWall = 1;
            }
        }
        for (int i = 0; i < PEG_NUM; ++i) {
            KRVec2 inter, reflect, away;
            float t = KRReflectAnimatedCircleOnStaticCircle(
                &ball->pos, &end, BALL_RADIUS, &sPegs[i], PEG_RADIUS, &inter, &reflect);
            if (!(t > 0.0f && t <= 1.0f && t < bestT)) continue;
            KRVec2Sub(&away, &inter, &sPegs[i]);
            if (KRVec2DotProduct(&ball->vel, &away) >= 0.0f) continue;
            bestT = t;
            bestInter = inter;
            bestReflect = reflect;
            bestIsWall = 0;
        }
        if (bestT > 1.0f) break;

        float speed = KRVec2Length(&ball->vel);
        float rest = (1.0f - bestT) * KRVec2Distance(&end, &ball->pos);
        KRVec2 dir;
        KRVec2Normalize(&dir, &bestReflect);
        ball->pos = bestInter;
        KRVec2Scale(&ball->vel, &dir, speed);
        /* A wall's reflection is the rest of the move itself; a peg's
         * only gives the new direction. */
        if (bestIsWall)
            KRVec2Add(&end, &bestInter, &bestReflect);
        else
            KRVec2ScaleAdd(&end, &dir, &bestInter, rest);
        ++sBounces;
    }
    ball->pos = end;
}

static void Launch(Ball* balls) {
    for (int i = 0; i < BALL_NUM; ++i) {
        KRMtx33 rot;
        KRVec2 v;
        KRVec2Set(&balls[i].pos, -50.0f + 20.0f * (float)i, 40.0f);
        KRVec2Set(&v, 45.0f + 5.0f * (float)i, 0.0f);
        KRMtx33RotDeg(&rot, -30.0f - 25.0f * (float)i);
        KRMtx33MultVecSR(&balls[i].vel, &rot, &v);
    }
}

/* A flat disc of radius 1 (a sphere would show the camera's perspective
 * away from the centre), placed and sized by a world transform. */
static KRGfxTriList* BuildDisc(uint32_t centre, uint32_t rim) {
    const int slices = 24;
    KRGfxTriStart();
    for (int i = 0; i < slices; ++i) {
        float a0 = KRDegToRad(360.0f * (float)i / (float)slices);
        float a1 = KRDegToRad(360.0f * (float)(i + 1) / (float)slices);
        KRGfxTriAdd(0.0f, 0.0f, centre, 0, 0, KRCos(a0), KRSin(a0), rim, 0, 0, KRCos(a1),
                    KRSin(a1), rim, 0, 0);
    }
    return KRGfxTriEnd();
}

static void DrawDisc(KRGfxTriList* disc, const KRVec2* at, float radius) {
    KRMtx33 place;
    KRMtx33Scale(&place, radius, radius);
    KRMtx33TransApply(&place, &place, at->x, at->y);
    KRGfxSetTransform(&place);
    KRGfxTriDraw(disc);
}

static void Draw(const Ball* balls, KRGfxTriList* peg, KRGfxTriList* ball) {
    KRGfxSetPosition(0.0f, 0.0f);
    for (int i = 0; i < WALL_NUM; ++i)
        KRGfxLine(sWalls[i].p0.x, sWalls[i].p0.y, 0, 0xFFFFFFFF, sWalls[i].p1.x,
                  sWalls[i].p1.y, 0, 0xFFFFFFFF);
    for (int i = 0; i < PEG_NUM; ++i) DrawDisc(peg, &sPegs[i], PEG_RADIUS);
    for (int i = 0; i < BALL_NUM; ++i) DrawDisc(ball, &balls[i].pos, BALL_RADIUS);
}

int main(int argc, char** argv) {
    long frameLimit = ExampleFrameLimit(argc, argv);
    long frames = 0;
    Ball balls[BALL_NUM];
    char line[64];

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 800, 600, ExampleWindowProc)) {
        printf("collision: Krondel could not start\n");
        KRSysExit();
        return 1;
    }
    BuildScene();
    Launch(balls);
    KRGfxTriList* peg = BuildDisc(0xFF909090, 0xFF404040);
    KRGfxTriList* ball = BuildDisc(0xFFFFFFFF, KRGfxColInterp(0xFFFF4000, 0xFFFFC000, 0.5f));
    if (!peg || !ball) {
        printf("collision: the device refused a triangle list\n");
        KRSysExit();
        return 1;
    }

    while (ExampleGoesOn(frames, frameLimit)) {
        KRSysFrameStart();
        KRInputUpdate();
        if (KRInputCheckTriggered(DIK_ESCAPE)) sRunning = 0;
        int faster = KRInputCheckTriggered(DIK_SPACE);
        /* A fixed step: the same run on every machine, and a fast ball
         * crosses a wall's width in one step without passing it. */
        for (int i = 0; i < BALL_NUM; ++i) {
            if (faster) KRVec2Scale(&balls[i].vel, &balls[i].vel, 1.5f);
            Step(&balls[i], 1.0f / 60.0f);
        }
        Draw(balls, peg, ball);
        snprintf(line, sizeof line, "%ld bounces", sBounces);
        KRGfxPrint(10, 10, 0xFFFFFFFF, line);
        KRGfxPrint(10, 26, 0xFFA0A0A0, "Space: faster   Escape: quit");
        KRSysFrameEnd();
        ++frames;
    }

    int inside = 1;
    for (int i = 0; i < BALL_NUM; ++i)
        inside &= KRInRange(balls[i].pos.x, -HALF_WIDTH, HALF_WIDTH) &&
                  KRInRange(balls[i].pos.y, -HALF_HEIGHT, HALF_HEIGHT);
    KRGfxTriFree(peg);
    KRGfxTriFree(ball);
    KRSysExit();
    printf("collision: %ld frames, %ld bounces, all balls inside: %s\n", frames, sBounces,
           inside ? "yes" : "no");
    return 0;
}
