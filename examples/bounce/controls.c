/*
 * controls.c - the player's intent for one frame, from the keyboard or
 * from the autopilot.
 *
 * The keyboard is read through Krondel's per-frame samples (KRInputUpdate
 * has run by the time these are called). The autopilot stands in for the
 * keyboard on a run of a fixed number of frames (the headless run): it
 * starts play on frame 2, keeps the paddle under the ball, launches each
 * new ball, pauses and resumes once, tries every display toggle once and
 * restarts after a game over. Its script is laid out as fractions of the
 * run so that short and long runs see all of it. It reads the game's own
 * state to steer; it never touches the game itself.
 */
#include "bounce.h"

static int Held(uint32_t key) { return KRInputCheckCurr(key); }
static int Pressed(uint32_t key) { return KRInputCheckTriggered(key); }

void ControlsFromKeyboard(Controls* c) {
    c->left = Held(DIK_LEFT);
    c->right = Held(DIK_RIGHT);
    c->zoomIn = Held(DIK_EQUALS) || Held(DIK_ADD) || Held(DIK_PRIOR);
    c->zoomOut = Held(DIK_MINUS) || Held(DIK_SUBTRACT) || Held(DIK_NEXT);
    c->launch = Pressed(DIK_SPACE) || Pressed(DIK_RETURN) || Pressed(DIK_UP) ||
                Pressed(DIK_NUMPADENTER);
    c->pause = Pressed(DIK_P) || Pressed(DIK_PAUSE);
    c->restart = Pressed(DIK_R);
    c->back = Pressed(DIK_ESCAPE);
    c->toggleDebug = Pressed(DIK_D);
    c->cycleBlend = Pressed(DIK_B);
    c->toggleFilter = Pressed(DIK_F);
}

/* The frame at which a fraction of the run is reached. */
static int At(int frameMax, int percent) { return frameMax * percent / 100; }

static void Steer(Controls* c) {
    const Ball* ball = &gGame.ball;
    const Paddle* paddle = &gGame.paddle;
    /* Meet a falling ball a little off centre, so that it leaves at an
     * angle towards the middle of the arena; otherwise drift under it. */
    float target = ball->pos.x;
    if (ball->vel.y < 0.0f) target += ball->pos.x > 0.0f ? 2.5f : -2.5f;
    float gap = target - paddle->x;
    c->left = gap < -0.6f;
    c->right = gap > 0.6f;
}

void ControlsFromAutopilot(Controls* c, int frame, int frameMax, int state) {
    Controls none = {0};
    *c = none;
    int pauseAt = At(frameMax, 65);
    int pauseFor = At(frameMax, 8);
    int resumeAt = pauseAt + (pauseFor > 2 ? pauseFor : 2);

    switch (state) {
    case STATE_TITLE:
        c->launch = frame >= 2;
        break;
    case STATE_PLAY:
        Steer(c);
        if (gGame.ball.stuck && gGame.stuckTime > 0.4f) c->launch = 1;
        if (frame == pauseAt) c->pause = 1;
        /* Each toggle once on and once off again, the blend mode round
         * all three. */
        c->toggleDebug = frame == At(frameMax, 35) || frame == At(frameMax, 50);
        c->cycleBlend = frame == At(frameMax, 38) || frame == At(frameMax, 44) ||
                        frame == At(frameMax, 54);
        c->toggleFilter = frame == At(frameMax, 40) || frame == At(frameMax, 56);
        /* Out and in again for as long: the zoom comes back to where it
         * was (half a second each way stays within the zoom's limits). */
        c->zoomOut = frame > At(frameMax, 30) && frame <= At(frameMax, 30) + 30;
        c->zoomIn = frame > At(frameMax, 58) && frame <= At(frameMax, 58) + 30;
        break;
    case STATE_PAUSE:
        c->pause = frame >= resumeAt;
        break;
    case STATE_GAMEOVER:
        c->launch = gGame.stateTime > 1.5f;
        break;
    default:
        break;
    }
}
