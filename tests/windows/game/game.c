/* A small C game outside Krondel's tree, as a Windows game would be: it
 * starts the library, saves a texture as PNG, writes a JPEG, a 24-bit and
 * an 8-bit palette BMP file, loads all four as textures, draws a few
 * frames with them and with text, exits, and prints the bit patterns of
 * some math results, which must be those of every other build
 * (math_bits.txt). Exits 0 when all went well.
 *
 * The trigonometric functions, vector lengths and rotations are also swept
 * over many inputs, hashed, three times: before start-up, after it (the
 * device is made then) and, on 32-bit x86, after the game itself lowers
 * the x87 precision to 24 bits, as games do. All three hashes must be the
 * same on every build. The game's own x87 arithmetic (long double) must
 * come out the same before and after start-up. */
#include <Krondel.h>

#include <stdio.h>
#include <string.h>

static unsigned Bits(float value) {
    unsigned bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

/* ---- Sweeps --------------------------------------------------------- */

#define SWEEP_COUNT 200000

/* FNV-1a over the bit patterns of the results. */
static unsigned Mix(unsigned hash, float value) {
    unsigned bits = Bits(value);
    int k;
    for (k = 0; k < 4; ++k) {
        hash ^= (bits >> (8 * k)) & 0xFFu;
        hash *= 16777619u;
    }
    return hash;
}

/* Input i of n, spread evenly over [low, high]. */
static float Spread(int i, float low, float high) {
    return (float)(low + ((double)high - low) * i / (SWEEP_COUNT - 1));
}

typedef float (*Scalar)(float);

static unsigned SweepScalar(Scalar f, float low, float high) {
    unsigned hash = 2166136261u;
    int i;
    for (i = 0; i < SWEEP_COUNT; ++i) hash = Mix(hash, f(Spread(i, low, high)));
    return hash;
}

static unsigned SweepLength(void) {
    unsigned hash = 2166136261u;
    int i;
    for (i = 0; i < SWEEP_COUNT; ++i) {
        KRVec2 v;
        KRVec2Set(&v, Spread(i, -300.0f, 300.0f), Spread(SWEEP_COUNT - 1 - i, -7.0f, 11.0f));
        hash = Mix(hash, KRVec2Length(&v));
    }
    return hash;
}

static unsigned SweepRotation(void) {
    unsigned hash = 2166136261u;
    int i;
    KRVec2 v, turned;
    KRMtx33 rot;
    KRVec2Set(&v, 3.0f, -1.75f);
    for (i = 0; i < SWEEP_COUNT; ++i) {
        KRMtx33Rot(&rot, Spread(i, -50.0f, 50.0f));
        KRMtx33MultVec(&turned, &rot, &v);
        hash = Mix(Mix(hash, turned.x), turned.y);
    }
    return hash;
}

/* One line of hashes. */
static void Sweep(char* line, size_t size) {
    snprintf(line, size,
             "sin %08x cos %08x tan %08x asin %08x acos %08x atan %08x length %08x rotate %08x",
             SweepScalar(KRSin, -40.0f, 40.0f), SweepScalar(KRCos, -40.0f, 40.0f),
             SweepScalar(KRTan, -40.0f, 40.0f), SweepScalar(KRASin, -1.0f, 1.0f),
             SweepScalar(KRACos, -1.0f, 1.0f), SweepScalar(KRATan, -100.0f, 100.0f),
             SweepLength(), SweepRotation());
}

/* ---- The x87 control word (32-bit x86 only) --------------------------- */

#if defined(__i386__) && defined(__GNUC__)
static unsigned short GetX87(void) {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
static void SetX87(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
#define HAVE_X87_PRECISION 1
#endif

/* The game's own extended arithmetic: 1/3 and its square root by Newton's
 * steps, in long double (x87 on x86 Windows and Linux). */
static double OwnArithmetic(void) {
    volatile long double one = 1.0L, three = 3.0L;
    long double third = one / three, root = third;
    int k;
    for (k = 0; k < 6; ++k) root = (root + third / root) / 2.0L;
    return (double)(third + root);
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

/* A 16 x 16 grey JPEG. */
static const unsigned char kJpeg[] = {
    0xff, 0xd8, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xff,
    0xc0, 0x00, 0x0b, 0x08, 0x00, 0x10, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00,
    0xff, 0xc4, 0x00, 0x1f, 0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
    0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0xff, 0xc4, 0x00,
    0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01,
    0x01, 0x00, 0x00, 0x3f, 0x00, 0xff, 0x00, 0x3f, 0xf7, 0xf4, 0x00, 0xfe,
    0x80, 0x1f, 0xdf, 0xc3, 0xff, 0xd9,
};

static void Put(unsigned char* at, unsigned value, int bytes) {
    int i;
    for (i = 0; i < bytes; ++i) at[i] = (unsigned char)(value >> (8 * i));
}

/* A 2 x 2 BMP of 24 bits (no palette) or 8 bits (a palette of four), rows
 * bottom first and padded to 4 bytes. */
static int WriteBmp(const char* path, int bits) {
    unsigned char file[14 + 40 + 16 + 16];
    const unsigned palette = bits == 8 ? 16 : 0;
    const unsigned offset = 14 + 40 + palette;
    const unsigned stride = bits == 8 ? 4 : 8;
    size_t size = offset + 2 * stride, wrote;
    FILE* out;
    memset(file, 0, sizeof file);
    file[0] = 'B';
    file[1] = 'M';
    Put(file + 2, (unsigned)size, 4);
    Put(file + 10, offset, 4);
    Put(file + 14, 40, 4);
    Put(file + 18, 2, 4);
    Put(file + 22, 2, 4);
    Put(file + 26, 1, 2);
    Put(file + 28, (unsigned)bits, 2);
    if (bits == 8) {
        Put(file + 46, 4, 4);
        Put(file + 54, 0x0000FF, 4);  /* blue, green, red, white */
        Put(file + 58, 0x00FF00, 4);
        Put(file + 62, 0xFF0000, 4);
        Put(file + 66, 0xFFFFFF, 4);
        file[offset] = 0;
        file[offset + 1] = 1;
        file[offset + stride] = 2;
        file[offset + stride + 1] = 3;
    } else {
        memset(file + offset, 0x80, 2 * stride);
    }
    out = fopen(path, "wb");
    if (!out) return 0;
    wrote = fwrite(file, 1, size, out);
    return fclose(out) == 0 && wrote == size;
}

int main(void) {
    static const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                       0xFFFFFFFFu};
    static const char* const files[4] = {"game_texture.png", "game.jpg",
                                         "game_24.bmp", "game_8.bmp"};
    KRGfxTexture* texture;
    KRGfxTexture* loaded[4];
    FILE* jpeg;
    int frame, i;
    char before[256], after[256], lowered[256];
    double ownBefore, ownAfter;

    Sweep(before, sizeof before);
    ownBefore = OwnArithmetic();
    if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 320, 240, NULL)) {
        printf("start-up failed\n");
        return 1;
    }
    ownAfter = OwnArithmetic();
    Sweep(after, sizeof after);
#ifdef HAVE_X87_PRECISION
    {
        const unsigned short word = GetX87();
        SetX87((unsigned short)(word & ~0x0300u)); /* precision control: 24 bits */
        Sweep(lowered, sizeof lowered);
        SetX87(word);
    }
#else
    Sweep(lowered, sizeof lowered);
#endif
    texture = KRGfxTextureLoadFromMemory(texels, 2, 2);
    if (!texture) {
        printf("no texture\n");
        return 2;
    }
    KRGfxSaveTextureToFile(texture, "game_texture.png");
    jpeg = fopen("game.jpg", "wb");
    if (!jpeg || fwrite(kJpeg, 1, sizeof kJpeg, jpeg) != sizeof kJpeg ||
        fclose(jpeg) != 0 || !WriteBmp("game_24.bmp", 24) ||
        !WriteBmp("game_8.bmp", 8)) {
        printf("cannot write the image files\n");
        return 4;
    }
    for (i = 0; i < 4; ++i) {
        loaded[i] = KRGfxTextureLoad(files[i]);
        if (!loaded[i] || !loaded[i]->pTex) {
            printf("cannot load %s\n", files[i]);
            return 5;
        }
        printf("loaded %s\n", files[i]);
    }
    for (frame = 0; frame < 10; ++frame) {
        KRSysFrameStart();
        KRInputUpdate();
        KRGfxTextureSet(frame % 5 == 4 ? NULL : loaded[frame % 5]);
        KRGfxTri(-1.0f, -1.0f, 0.0f, 0xFFFF0000u, 1.0f, -1.0f, 0.0f,
                 0xFF00FF00u, 0.0f, 1.0f, 0.0f, 0xFF0000FFu);
        KRGfxPrint(10, 10, 0xFFFFFFFFu, "game");
        KRSysFrameEnd();
    }
    printf("frames %u\n", gKRFrameCounter);
    KRGfxTextureSet(NULL);
    for (i = 0; i < 4; ++i) KRGfxTextureUnload(loaded[i]);
    KRGfxTextureUnload(texture);
    KRSysExit();
    if (!IsPng("game_texture.png")) {
        printf("game_texture.png is not a PNG file\n");
        return 3;
    }
    printf("saved game_texture.png\n");
    PrintMath();
    printf("before start-up: %s\n", before);
    printf("after start-up: %s\n", after);
    printf("x87 at 24 bits: %s\n", lowered);
    printf("own x87 arithmetic after start-up: %s\n",
           memcmp(&ownBefore, &ownAfter, sizeof ownBefore) == 0 ? "unchanged" : "changed");
    return 0;
}
