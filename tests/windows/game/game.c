/* A small C game outside Krondel's tree, as a Windows game would be: it
 * starts the library, draws a few frames, saves a texture as PNG, exits,
 * and prints the bit patterns of some math results, which must be those of
 * every other build (math_bits.txt). Exits 0 when all went well. */
#include <Krondel.h>

#include <stdio.h>
#include <string.h>

/* The program runs the library once from start to exit and reports on standard output, with the
   exit code naming the step that failed. main opens the window, makes a texture, draws ten frames,
   saves the texture and shuts down, and IsPng then checks the file from the outside. PrintMath
   comes last and needs no window; it passes its float results through Bits, so that they are
   printed exactly rather than rounded to decimals. */
static unsigned Bits(float value) {
    unsigned bits;
    /* Copies the representation, where a cast would convert the value: 1.0f gives 0x3f800000, not
       1. */
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

static void PrintMath(void) {
    KRVec2 a, b, n, start, end, ctr, inter, reflect, p0, p1, turned;
    KRMtx33 rot, inverse;
    KRLineSegment2D wall;
    KRVec2Set(&a, 3.0f, 4.5f);
    KRVec2Set(&b, -1.25f, 0.1f);
    KRVec2Normalize(&n, &a);
    printf("normalize %08x %08x\n", Bits(n.x), Bits(n.y));
    printf("length %08x distance %08x\n", Bits(KRVec2Length(&a)),
           Bits(KRVec2Distance(&a, &b)));
    KRMtx33RotDeg(&rot, 33.0f);
    KRMtx33MultVec(&turned, &rot, &a);
    printf("rotate %08x %08x\n", Bits(turned.x), Bits(turned.y));
    printf("inverse det %08x\n", Bits(KRMtx33Inverse(&inverse, &rot)));
    printf("sin %08x cos %08x atan %08x\n", Bits(KRSin(0.7f)),
           Bits(KRCos(0.7f)), Bits(KRATan(0.3f)));
    KRVec2Set(&p0, -5.0f, 2.0f);
    KRVec2Set(&p1, 5.0f, 2.5f);
    KRBuildLineSegment2D(&wall, &p0, &p1);
    KRVec2Set(&start, 0.1f, -1.0f);
    KRVec2Set(&end, 0.7f, 6.0f);
    /* The points are printed by a second printf because C leaves the order of evaluating arguments
       open: in a single call, inter.x could be read before this function had filled it. */
    printf("reflect t %08x", Bits(KRReflectAnimatedCircleOnStaticLineSegment(
                                 &start, &end, 0.5f, &wall, &inter, &reflect)));
    printf(" at %08x %08x to %08x %08x\n", Bits(inter.x), Bits(inter.y),
           Bits(reflect.x), Bits(reflect.y));
    KRVec2Set(&ctr, 0.5f, 3.0f);
    printf("circle t %08x\n", Bits(KRAnimatedCircleToStaticCircle(
                                  &start, &end, 0.25f, &ctr, 1.0f, &inter)));
}

/* The first eight bytes of a PNG file. */
static int IsPng(const char* path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G',
                                               0x0d, 0x0a, 0x1a, 0x0a};
    unsigned char head[8];
    FILE* file = fopen(path, "rb");
    size_t n;
    if (!file) return 0;
    /* A file shorter than eight bytes makes n smaller, and the return below then skips the
       comparison with a partly filled buffer. */
    n = fread(head, 1, sizeof head, file);
    fclose(file);
    return n == sizeof head && memcmp(head, signature, sizeof head) == 0;
}

int main(void) {
    static const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                       0xFFFFFFFFu};
    KRGfxTexture* texture;
    int frame;

    /* Start-up must come before the texture, which is made with the device. The last argument is
       the game's own window procedure; this game has none. */
    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 320, 240, NULL)) {
        printf("start-up failed\n");
        return 1;
    }
    texture = KRGfxTextureLoadFromMemory(texels, 2, 2);
    if (!texture) {
        printf("no texture\n");
        return 2;
    }
    for (frame = 0; frame < 10; ++frame) {
        KRSysFrameStart();
        KRInputUpdate();
        KRGfxTextureSet(NULL);
        KRGfxTri(-1.0f, -1.0f, 0.0f, 0xFFFF0000u, 1.0f, -1.0f, 0.0f,
                 0xFF00FF00u, 0.0f, 1.0f, 0.0f, 0xFF0000FFu);
        KRGfxPrint(10, 10, 0xFFFFFFFFu, "game");
        KRSysFrameEnd();
    }
    printf("frames %u\n", gKRFrameCounter);
    /* Saving needs both the texture and the running library, so it comes before the unload and the
       exit. */
    KRGfxSaveTextureToFile(texture, "game_texture.png");
    KRGfxTextureUnload(texture);
    KRSysExit();
    /* The save call's result is not looked at; reading the file back is what decides. */
    if (!IsPng("game_texture.png")) {
        printf("game_texture.png is not a PNG file\n");
        return 3;
    }
    printf("saved game_texture.png\n");
    PrintMath();
    return 0;
}
