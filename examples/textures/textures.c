/*
 * textures - the three ways a texture comes and goes: built from texels in
 * memory, saved as a PNG file, and loaded back from that file. Both copies
 * are drawn side by side, on the left with point filtering, on the right
 * with linear filtering, so that the saved file shows the same picture.
 *
 * The file is "textures_check.png" in the current folder (in the browser,
 * the page's memory file system). A folder that cannot be written leaves
 * the memory texture alone on the screen.
 *
 * Keys: F switches the filtering of both, Escape quits.
 * Options: --frames N stops by itself after N frames (for headless runs).
 * The window procedure and that option: ../common/example.h.
 */
#include "../common/example.h"

#include <stdio.h>

#define TEXTURE_FILE "textures_check.png"
#define SIDE 16

/* A ring of colour on a half-transparent ground: the alpha shows that the
 * file keeps the fourth channel. Texels are 0xAARRGGBB, row after row, the
 * first row at v = 0. */
static void FillTexels(uint32_t* texels) {
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            int dx = 2 * x - (SIDE - 1), dy = 2 * y - (SIDE - 1);
            int d2 = dx * dx + dy * dy;
            uint32_t c = 0x80202020;
            if (d2 < 14 * 14) c = (x < SIDE / 2) ? 0xFFFF6000 : 0xFF00A0FF;
            if (d2 < 8 * 8) c = 0xFFFFFFFF;
            texels[y * SIDE + x] = c;
        }
    }
}

/* A square of half-side half with the whole texture on it, v = 0 at the
 * top, corners counter-clockwise. */
static KRGfxTriList* BuildSquare(float half) {
    KRGfxTriStart();
    KRGfxTriAdd(-half, -half, 0xFFFFFFFF, 0.0f, 1.0f, half, -half, 0xFFFFFFFF, 1.0f, 1.0f,
                half, half, 0xFFFFFFFF, 1.0f, 0.0f);
    KRGfxTriAdd(-half, -half, 0xFFFFFFFF, 0.0f, 1.0f, half, half, 0xFFFFFFFF, 1.0f, 0.0f,
                -half, half, 0xFFFFFFFF, 0.0f, 0.0f);
    return KRGfxTriEnd();
}

static void DrawAt(KRGfxTriList* square, KRGfxTexture* texture, float x) {
    KRGfxSetPosition(x, 0.0f);
    KRGfxTextureSet(texture);
    KRGfxTriDraw(square);
}

int main(int argc, char** argv) {
    long frameLimit = ExampleFrameLimit(argc, argv);
    long frames = 0;
    static uint32_t texels[SIDE * SIDE];

    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 800, 600, ExampleWindowProc)) {
        printf("textures: Krondel could not start\n");
        KRSysExit();
        return 1;
    }
    FillTexels(texels);
    KRGfxTexture* fromMemory = KRGfxTextureLoadFromMemory(texels, SIDE, SIDE);
    /* Saving does nothing for a null texture; loading a missing file gives
     * null, which draws as the vertex colours. */
    KRGfxSaveTextureToFile(fromMemory, TEXTURE_FILE);
    KRGfxTexture* fromFile = KRGfxTextureLoad(TEXTURE_FILE);
    KRGfxTriList* square = BuildSquare(20.0f);
    if (!fromMemory || !square) {
        printf("textures: the device refused a texture or a triangle list\n");
        KRSysExit();
        return 1;
    }
    int loaded = fromFile != NULL;
    int linear = 0;
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);

    while (ExampleGoesOn(frames, frameLimit)) {
        KRSysFrameStart();
        KRInputUpdate();
        if (KRInputCheckTriggered(DIK_ESCAPE)) sRunning = 0;
        if (KRInputCheckTriggered(DIK_F)) linear = !linear;

        KRGfxSetTextureMode(linear ? KR_GFX_TM_LINEAR : KR_GFX_TM_POINT);
        DrawAt(square, fromMemory, -30.0f);
        if (fromFile) DrawAt(square, fromFile, 30.0f);
        KRGfxTextureSet(NULL);

        KRGfxPrint(150, 120, 0xFFFFFFFF, "from memory");
        KRGfxPrint(520, 120, 0xFFFFFFFF, fromFile ? "from " TEXTURE_FILE : "no file");
        KRGfxPrint(10, 10, 0xFFA0A0A0,
                   linear ? "linear filtering   F: point   Escape: quit"
                          : "point filtering   F: linear   Escape: quit");
        KRSysFrameEnd();
        ++frames;
    }

    KRGfxTriFree(square);
    KRGfxTextureUnload(fromFile);
    KRGfxTextureUnload(fromMemory);
    KRSysExit();
    printf("textures: %ld frames, built in memory, saved and loaded from %s: %s\n",
           frames, TEXTURE_FILE, loaded ? "yes" : "no");
    return 0;
}
