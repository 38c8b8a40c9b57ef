/*
 * window - a small Krondel program: one window, a frame loop at 60 frames
 * per second, triangle lists, immediate primitives, a texture and text.
 *
 * It uses only the public API (Krondel.h). Its own window procedure keeps
 * gKRSysAppActive up to date (the keyboard reads nothing otherwise) and ends
 * the loop when the window is destroyed: the library alone would keep the
 * loop running after the window closed.
 *
 * Keys: arrows move the camera, Escape quits.
 * Options: --frames N stops by itself after N frames (for headless runs).
 *
 * The texture is built in memory, saved as "window_texture.png" in the
 * current folder and loaded back from that file.
 */
#include <Krondel.h>

#include "../common/example.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WINDOW_WIDTH 800
#define WINDOW_HEIGHT 600
#define TEXTURE_FILE "window_texture.png"
#define TEXTURE_SIDE 32
#define CAMERA_SPEED 40.0f /* world units per second */
#define SPIN_SPEED 1.0f    /* radians per second */

/* A six-pointed star, corners counter-clockwise so that it shows. */
static KRGfxTriList* BuildStar(void) {
    const float pi = 3.14159265f;
    int i;
    KRGfxTriStart();
    for (i = 0; i < 6; ++i) {
        float a0 = (float)i * pi / 3.0f;
        float a1 = a0 + pi / 3.0f;
        float am = a0 + pi / 6.0f;
        KRGfxTriAdd(0.0f, 0.0f, 0xFFFFFF00, 0.0f, 0.0f,
                    8.0f * cosf(a0), 8.0f * sinf(a0), 0xFFFF4000, 0.0f, 0.0f,
                    16.0f * cosf(am), 16.0f * sinf(am), 0xFFC00000, 0.0f, 0.0f);
        KRGfxTriAdd(0.0f, 0.0f, 0xFFFFFF00, 0.0f, 0.0f,
                    16.0f * cosf(am), 16.0f * sinf(am), 0xFFC00000, 0.0f, 0.0f,
                    8.0f * cosf(a1), 8.0f * sinf(a1), 0xFFFF4000, 0.0f, 0.0f);
    }
    return KRGfxTriEnd();
}

/* A unit square with texture coordinates, v = 0 at the top. */
static KRGfxTriList* BuildTexturedSquare(float half) {
    KRGfxTriStart();
    KRGfxTriAdd(-half, -half, 0xFFFFFFFF, 0.0f, 1.0f,
                half, -half, 0xFFFFFFFF, 1.0f, 1.0f,
                half, half, 0xFFFFFFFF, 1.0f, 0.0f);
    KRGfxTriAdd(-half, -half, 0xFFFFFFFF, 0.0f, 1.0f,
                half, half, 0xFFFFFFFF, 1.0f, 0.0f,
                -half, half, 0xFFFFFFFF, 0.0f, 0.0f);
    return KRGfxTriEnd();
}

/* A checker board with a diagonal, built in memory, written to a PNG file
 * and read back from it: the round trip a level editor would make. */
static KRGfxTexture* BuildTexture(void) {
    static uint32_t texels[TEXTURE_SIDE * TEXTURE_SIDE];
    KRGfxTexture* built;
    KRGfxTexture* loaded;
    int x, y;
    for (y = 0; y < TEXTURE_SIDE; ++y) {
        for (x = 0; x < TEXTURE_SIDE; ++x) {
            uint32_t c = ((x / 8 + y / 8) % 2) ? 0xFF2060C0 : 0xFFE0E0E0;
            if (x == y) c = 0xFFFF8000;
            texels[y * TEXTURE_SIDE + x] = c;
        }
    }
    built = KRGfxTextureLoadFromMemory(texels, TEXTURE_SIDE, TEXTURE_SIDE);
    if (!built) return NULL;
    KRGfxSaveTextureToFile(built, TEXTURE_FILE);
    loaded = KRGfxTextureLoad(TEXTURE_FILE);
    if (!loaded) return built; /* the folder may not be writable */
    KRGfxTextureUnload(built);
    return loaded;
}

static void MoveCamera(float seconds) {
    float x, y;
    float step = CAMERA_SPEED * seconds;
    KRGfxGetCamPosition(&x, &y);
    if (KRInputCheckCurr(DIK_LEFT)) x -= step;
    if (KRInputCheckCurr(DIK_RIGHT)) x += step;
    if (KRInputCheckCurr(DIK_DOWN)) y -= step;
    if (KRInputCheckCurr(DIK_UP)) y += step;
    KRGfxSetCamPosition(x, y);
}

int main(int argc, char** argv) {
    long frameLimit = ExampleFrameLimit(argc, argv);
    long frames = 0;
    KRGfxTriList* star;
    KRGfxTriList* square;
    KRGfxTexture* texture;
    double secondStart;
    long secondFrames = 0;
    double shownRate = 0.0;
    float angle = 0.0f;
    char text[64];

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, WINDOW_WIDTH, WINDOW_HEIGHT,
                   ExampleWindowProc)) {
        printf("window: Krondel could not start\n");
        KRSysExit();
        return 1;
    }
    star = BuildStar();
    square = BuildTexturedSquare(12.0f);
    texture = BuildTexture();
    if (!star || !square) {
        printf("window: the device refused a triangle list\n");
        KRSysExit();
        return 1;
    }
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    secondStart = KRGetTime(NULL);

    while (ExampleGoesOn(frames, frameLimit)) {
        KRMtx33 spin, place, world;
        double now;

        KRSysFrameStart();
        KRInputUpdate();
        if (KRInputCheckTriggered(DIK_ESCAPE)) sRunning = 0;
        MoveCamera((float)gKRFrameTime);
        angle += SPIN_SPEED * (float)gKRFrameTime;

        /* The star turns on the spot left of the centre. */
        KRMtx33Rot(&spin, angle);
        KRMtx33Trans(&place, -40.0f, 10.0f);
        KRMtx33Concat(&world, &place, &spin);
        KRGfxSetTransform(&world);
        KRGfxTriDraw(star);

        /* The texture on the right, filtered linearly. */
        KRGfxSetPosition(40.0f, 10.0f);
        KRGfxTextureSet(texture);
        KRGfxSetTextureMode(KR_GFX_TM_LINEAR);
        KRGfxTriDraw(square);
        KRGfxTextureSet(NULL);

        /* Primitives below: the axis marker, a box, a sphere, a frame. */
        KRGfxSetPosition(0.0f, -30.0f);
        KRGfxAxis(12.0f);
        KRGfxBox(-30.0f, 0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 0xFF40FF40, 0xFF004000);
        KRGfxSphere(30.0f, 0.0f, 0.0f, 6.0f, 0xFF4040FF, 0xFFFFFFFF, 16);
        KRGfxSetPosition(0.0f, 0.0f);
        KRGfxLine(-60.0f, -50.0f, 0.0f, 0xFF808080, 60.0f, -50.0f, 0.0f, 0xFF808080);
        KRGfxPoint(0.0f, -50.0f, 0.0f, 0xFFFFFFFF);

        snprintf(text, sizeof text, "%.1f frames per second", shownRate);
        KRGfxPrint(10, 10, 0xFFFFFFFF, text);
        KRGfxPrint(10, 26, 0xFFA0A0A0, "arrows: camera   Escape: quit");

        KRSysFrameEnd();
        ++frames;
        ++secondFrames;

        now = KRGetTime(NULL);
        if (now - secondStart >= 1.0) {
            shownRate = (double)secondFrames / (now - secondStart);
            snprintf(text, sizeof text, "Krondel window - %.1f fps", shownRate);
            KRSysSetWindowTitle(text);
            secondStart = now;
            secondFrames = 0;
        }
    }

    KRGfxTriFree(star);
    KRGfxTriFree(square);
    KRGfxTextureUnload(texture);
    KRSysExit();
    printf("window: %ld frames\n", frames);
    return 0;
}
