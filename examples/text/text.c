/*
 * text - KRGfxPrint: the one 8 x 16 font placed in window pixels (origin at
 * the top-left, y down) whatever the camera, '\n' starting a new line at
 * the same x, the colour's alpha blending the letters, and text cut at the
 * window's right edge instead of wrapped.
 *
 * A line of text scrolls across the bottom and leaves by the right edge; a
 * counter and the frame time update every frame.
 *
 * Keys: Escape quits.
 * Options: --frames N stops by itself after N frames (for headless runs).
 * The window procedure and that option: ../common/example.h.
 */
#include "../common/example.h"

#include <stdio.h>

#define WINDOW_WIDTH 800
#define WINDOW_HEIGHT 600
#define GLYPH_HEIGHT 16
#define SCROLL_SPEED 120.0f /* pixels per second */

int main(int argc, char** argv) {
    long frameLimit = ExampleFrameLimit(argc, argv);
    long frames = 0;
    long prints = 0;
    float scrollX = 0.0f;
    char line[96];
    static const char banner[] = "This line leaves by the right edge: it is cut, not wrapped.";

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, WINDOW_WIDTH, WINDOW_HEIGHT,
                   ExampleWindowProc)) {
        printf("text: Krondel could not start\n");
        KRSysExit();
        return 1;
    }
    /* Text blends with its colour's alpha only in a blending mode. */
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);

    while (ExampleGoesOn(frames, frameLimit)) {
        KRSysFrameStart();
        KRInputUpdate();
        if (KRInputCheckTriggered(DIK_ESCAPE)) sRunning = 0;

        /* The camera does not move text: it is placed in window pixels. */
        KRGfxSetCamPosition((float)(frames % 100), 0.0f);

        KRGfxPrint(10, 10, 0xFFFFFFFF, "Krondel text: one 8 x 16 font, placed in pixels");
        ++prints;
        KRGfxPrint(10, 10 + 2 * GLYPH_HEIGHT, 0xFFFFC040,
                   "A line break\nstarts the next line\nat the same x.");
        ++prints;
        for (int i = 0; i < 4; ++i) {
            /* The same words at falling alpha: 0xFF, 0xBF, 0x7F, 0x3F. */
            uint32_t alpha = 0xFFu - 0x40u * (uint32_t)i;
            KRGfxPrint(10, 120 + i * GLYPH_HEIGHT, (alpha << 24) | 0x40C0FFu,
                       "alpha in the top byte of the colour");
            ++prints;
        }
        snprintf(line, sizeof line, "frame %ld, frame time %.4f s", frames, gKRFrameTime);
        KRGfxPrint(10, 220, 0xFF80FF80, line);
        ++prints;

        int x = (int)scrollX;
        KRGfxPrint(x, WINDOW_HEIGHT - 2 * GLYPH_HEIGHT, 0xFFFFFFFF, banner);
        ++prints;
        scrollX += SCROLL_SPEED * (float)gKRFrameTime;
        if (scrollX > WINDOW_WIDTH) scrollX = 0.0f;

        KRSysFrameEnd();
        ++frames;
    }

    KRSysExit();
    printf("text: %ld frames, %ld strings printed\n", frames, prints);
    return 0;
}
