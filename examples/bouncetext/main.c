/*
 * bouncetext - a ball bouncing in a box, drawn as text in the terminal.
 *
 * Uses only Krondel's math: the box's walls are line segments, the ball a
 * moving circle that reflects off them with the swept collision functions.
 * Runs a fixed number of steps (default 120, or the first argument) and
 * prints one frame every few steps.
 */
#include <Krondel.h>

#include <stdio.h>
#include <stdlib.h>

enum { kCols = 40, kRows = 16, kWalls = 4 };

static const float kRadius = 0.5f;

/* Moves the ball from *pos by *vel for one step, bouncing off the walls as
 * many times as the step needs (at most a few). */
static void Step(KRVec2* pos, KRVec2* vel, const KRLineSegment2D walls[kWalls]) {
    KRVec2 end;
    KRVec2Add(&end, pos, vel);
    for (int bounce = 0; bounce < 4; ++bounce) {
        float bestT = 2.0f;
        int best = -1;
        KRVec2 bestInter, bestReflect;
        for (int i = 0; i < kWalls; ++i) {
            KRVec2 inter, reflect;
            float t = KRReflectAnimatedCircleOnStaticLineSegment(
                pos, &end, kRadius, &walls[i], &inter, &reflect);
            /* Only walls the ball moves towards count as hits. */
            if (t > 0.0f && t <= 1.0f && t < bestT &&
                KRVec2DotProduct(vel, &walls[i].normal) < 0.0f) {
                bestT = t;
                best = i;
                bestInter = inter;
                bestReflect = reflect;
            }
        }
        if (best < 0) break;
        /* Continue from the contact along the mirrored rest of the move. */
        float speed = KRVec2Length(vel);
        *pos = bestInter;
        KRVec2Add(&end, &bestInter, &bestReflect);
        KRVec2Normalize(vel, &bestReflect);
        KRVec2Scale(vel, vel, speed);
    }
    *pos = end;
}

static void Draw(const KRVec2* pos, int step) {
    printf("step %d: ball at (%.2f, %.2f)\n", step, pos->x, pos->y);
    for (int row = kRows - 1; row >= 0; --row) {
        char line[kCols + 3];
        for (int col = 0; col < kCols; ++col) {
            int edge = row == 0 || row == kRows - 1 || col == 0 || col == kCols - 1;
            line[col] = edge ? '#' : ' ';
        }
        int bx = (int)KRClamp(pos->x, 0.0f, kCols - 1.0f);
        int by = (int)KRClamp(pos->y, 0.0f, kRows - 1.0f);
        if (by == row) line[bx] = 'O';
        line[kCols] = '\0';
        puts(line);
    }
}

int main(int argc, char** argv) {
    int steps = argc > 1 ? atoi(argv[1]) : 120;
    /* Walls run counter-clockwise so that every normal points inwards. */
    const KRVec2 corners[kWalls] = {
        {1.0f, 1.0f}, {kCols - 1.0f, 1.0f}, {kCols - 1.0f, kRows - 1.0f}, {1.0f, kRows - 1.0f}};
    KRLineSegment2D walls[kWalls];
    for (int i = 0; i < kWalls; ++i)
        KRBuildLineSegment2D(&walls[i], &corners[i], &corners[(i + 1) % kWalls]);

    KRVec2 pos = {5.0f, 4.0f};
    KRVec2 vel = {0.9f, 0.55f};
    int bounces = 0;
    for (int step = 1; step <= steps; ++step) {
        KRVec2 before = vel;
        Step(&pos, &vel, walls);
        if (before.x != vel.x || before.y != vel.y) ++bounces;
        if (step % 30 == 0) Draw(&pos, step);
    }
    printf("%d steps, %d bounces, ball inside: %s\n", steps, bounces,
           KRInRange(pos.x, 1.0f, kCols - 1.0f) && KRInRange(pos.y, 1.0f, kRows - 1.0f)
               ? "yes" : "no");
    return 0;
}
