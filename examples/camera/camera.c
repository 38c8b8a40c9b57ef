/*
 * camera - the camera and its zoom: a field of markers one world unit
 * apart in tens, the camera drifting over it on a circle while the zoom
 * breathes between near and far. The zoom is the half-height of what is
 * seen, in world units (60 at start-up): larger shows more. The visible
 * area, gKRWinMinX ... gKRWinMaxY, follows every change and is printed.
 *
 * Keys: arrows move the camera, + and - (or PgUp, PgDn) zoom, Space stops
 * and restarts the drift, Escape quits.
 * Options: --frames N stops by itself after N frames (for headless runs).
 * The window procedure and that option: ../common/example.h.
 */
#include "../common/example.h"

#include <stdio.h>

#define ZOOM_MIN 20.0f
#define ZOOM_MAX 120.0f
#define MOVE_SPEED 40.0f  /* world units per second */
#define ZOOM_SPEED 1.5f   /* factor per second */
#define DRIFT_RADIUS 30.0f
#define DRIFT_SPEED 0.5f  /* radians per second */

/* A marker every ten units from -100 to 100, the origin's bigger: one list,
 * drawn once per frame under whatever the camera shows. */
static KRGfxTriList* BuildField(void) {
    KRGfxTriStart();
    for (int gy = -10; gy <= 10; ++gy) {
        for (int gx = -10; gx <= 10; ++gx) {
            float x = 10.0f * (float)gx, y = 10.0f * (float)gy;
            float h = (gx == 0 && gy == 0) ? 3.0f : 1.0f;
            uint32_t c = ((gx + gy) & 1) ? 0xFF4080FF : 0xFFFFC040;
            if (gx == 0 && gy == 0) c = 0xFFFFFFFF;
            KRGfxTriAdd(x - h, y - h, c, 0, 0, x + h, y - h, c, 0, 0, x + h, y + h, c, 0, 0);
            KRGfxTriAdd(x - h, y - h, c, 0, 0, x + h, y + h, c, 0, 0, x - h, y + h, c, 0, 0);
        }
    }
    return KRGfxTriEnd();
}

int main(int argc, char** argv) {
    long frameLimit = ExampleFrameLimit(argc, argv);
    long frames = 0;
    float zoomLow = ZOOM_MAX, zoomHigh = ZOOM_MIN;
    float angle = 0.0f;
    float zoomRate = ZOOM_SPEED;
    int drifting = 1;
    char line[128];

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 800, 600, ExampleWindowProc)) {
        printf("camera: Krondel could not start\n");
        KRSysExit();
        return 1;
    }
    KRGfxTriList* field = BuildField();
    if (!field) {
        printf("camera: the device refused a triangle list\n");
        KRSysExit();
        return 1;
    }

    while (ExampleGoesOn(frames, frameLimit)) {
        float dt = (float)gKRFrameTime;
        KRSysFrameStart();
        KRInputUpdate();
        if (KRInputCheckTriggered(DIK_ESCAPE)) sRunning = 0;
        if (KRInputCheckTriggered(DIK_SPACE)) drifting = !drifting;

        float x, y;
        KRGfxGetCamPosition(&x, &y);
        if (drifting) {
            /* The drift moves the camera by the change of a point on a
             * circle, so that the arrows' offset stays. */
            float before = angle;
            angle += DRIFT_SPEED * dt;
            x += DRIFT_RADIUS * (KRCos(angle) - KRCos(before));
            y += DRIFT_RADIUS * (KRSin(angle) - KRSin(before));
        }
        float step = MOVE_SPEED * dt;
        if (KRInputCheckCurr(DIK_LEFT)) x -= step;
        if (KRInputCheckCurr(DIK_RIGHT)) x += step;
        if (KRInputCheckCurr(DIK_DOWN)) y -= step;
        if (KRInputCheckCurr(DIK_UP)) y += step;
        KRGfxSetCamPosition(x, y);

        float zoom = KRGfxGetCamZoom();
        int zoomIn = KRInputCheckCurr(DIK_SUBTRACT) || KRInputCheckCurr(DIK_MINUS) ||
                     KRInputCheckCurr(DIK_PGDN);
        int zoomOut = KRInputCheckCurr(DIK_ADD) || KRInputCheckCurr(DIK_EQUALS) ||
                      KRInputCheckCurr(DIK_PGUP);
        if (zoomIn || zoomOut) {
            float factor = 1.0f + (ZOOM_SPEED - 1.0f) * dt;
            zoom = zoomOut ? zoom * factor : zoom / factor;
        } else if (drifting) {
            /* Breathing: out to the far end, back in to the near one. */
            zoom *= 1.0f + (zoomRate - 1.0f) * dt;
            if (zoom >= ZOOM_MAX) zoomRate = 1.0f / ZOOM_SPEED;
            if (zoom <= ZOOM_MIN) zoomRate = ZOOM_SPEED;
        }
        zoom = KRClamp(zoom, ZOOM_MIN, ZOOM_MAX);
        KRGfxSetCamZoom(zoom);
        zoomLow = KRMin(zoomLow, zoom);
        zoomHigh = KRMax(zoomHigh, zoom);

        KRGfxSetPosition(0.0f, 0.0f);
        KRGfxTriDraw(field);
        /* The visible area's edges, drawn just inside it. */
        float inset = zoom / 50.0f;
        uint32_t edge = 0xFFFF4040;
        KRGfxLine(gKRWinMinX + inset, gKRWinMinY + inset, 0, edge, gKRWinMaxX - inset,
                  gKRWinMinY + inset, 0, edge);
        KRGfxLine(gKRWinMinX + inset, gKRWinMaxY - inset, 0, edge, gKRWinMaxX - inset,
                  gKRWinMaxY - inset, 0, edge);

        snprintf(line, sizeof line, "camera (%.1f, %.1f)  zoom %.1f", x, y, zoom);
        KRGfxPrint(10, 10, 0xFFFFFFFF, line);
        snprintf(line, sizeof line, "visible x %.1f .. %.1f, y %.1f .. %.1f", gKRWinMinX,
                 gKRWinMaxX, gKRWinMinY, gKRWinMaxY);
        KRGfxPrint(10, 26, 0xFFFFFFFF, line);
        KRGfxPrint(10, 42, 0xFFA0A0A0, "arrows: move   +/-: zoom   Space: drift   Escape: quit");
        KRSysFrameEnd();
        ++frames;
    }

    float x, y;
    KRGfxGetCamPosition(&x, &y);
    int framed = KRInRange(x, gKRWinMinX, gKRWinMaxX) && KRInRange(y, gKRWinMinY, gKRWinMaxY);
    KRGfxTriFree(field);
    KRSysExit();
    printf("camera: %ld frames, zoom %.1f .. %.1f, camera inside the visible area: %s\n",
           frames, zoomLow, zoomHigh, framed ? "yes" : "no");
    return 0;
}
