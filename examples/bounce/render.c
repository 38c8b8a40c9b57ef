/*
 * render.c - the game's textures and the meshes it builds once.
 *
 * Two textures: the floor tile, built in memory, and the glow sprite, which
 * the game writes as a PNG file on its first run (in its own cache folder,
 * files.c) and loads from that file afterwards; when the file cannot be
 * written or read, the sprite built in memory serves instead. Every shape
 * that does not change is a triangle list made at start-up and drawn with a
 * world transform each frame: floor, walls, bumpers, posts, ball, paddle,
 * glow quad and the title's block letters.
 *
 * The device takes colour and alpha from the bound texture alone, so the
 * untextured meshes draw with no texture bound (their vertex colours show
 * then). Triangles are given counter-clockwise, the side the device shows.
 */
#include "bounce.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#define GLOW_FILE "bounce_glow.png"
#define TEX_SIZE 32
#define DISC_STEPS 40
#define PI_F 3.14159265f

static KRGfxTexture* sTileTex;
static KRGfxTexture* sGlowTex;
static KRGfxTriList* sFloorList;
static KRGfxTriList* sWallList;
static KRGfxTriList* sBumperList;
static KRGfxTriList* sBumperLitList;
static KRGfxTriList* sPostList;
static KRGfxTriList* sBallList;
static KRGfxTriList* sPaddleList;
static KRGfxTriList* sGlowList;
static KRGfxTriList* sLogoList;
static KRGfxTriList* sLogoShadowList;

/* ---- Textures ---------------------------------------------------------- */

static uint32_t Argb(float a, float r, float g, float b) {
    float c[4] = {a, r, g, b};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out = (out << 8) | (uint32_t)(KRClamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return out;
}

/* A dark floor tile with a faint grid line on two edges and a dot in the
 * middle; tiled, the lines form a grid. */
static KRGfxTexture* MakeTileTexture(void) {
    static uint32_t texels[TEX_SIZE * TEX_SIZE];
    for (int y = 0; y < TEX_SIZE; ++y) {
        for (int x = 0; x < TEX_SIZE; ++x) {
            float t = (float)y / (TEX_SIZE - 1);
            uint32_t c = KRGfxColInterp(COL_BG_LIGHT, COL_BG_DARK, t);
            if (x == 0 || y == 0) c = KRGfxColInterp(c, 0xFF2A3D7Au, 0.6f);
            float dx = x - TEX_SIZE / 2 + 0.5f, dy = y - TEX_SIZE / 2 + 0.5f;
            if (dx * dx + dy * dy < 2.5f) c = KRGfxColInterp(c, 0xFF3A4F99u, 0.5f);
            texels[y * TEX_SIZE + x] = c;
        }
    }
    return KRGfxTextureLoadFromMemory(texels, TEX_SIZE, TEX_SIZE);
}

/* A round glow: white-hot in the middle, pink towards the edge, fading out
 * in both colour and alpha. */
static KRGfxTexture* MakeGlowTexture(void) {
    static uint32_t texels[TEX_SIZE * TEX_SIZE];
    for (int y = 0; y < TEX_SIZE; ++y) {
        for (int x = 0; x < TEX_SIZE; ++x) {
            float dx = (x + 0.5f) / TEX_SIZE * 2.0f - 1.0f;
            float dy = (y + 0.5f) / TEX_SIZE * 2.0f - 1.0f;
            float d = KRClamp(sqrtf(dx * dx + dy * dy), 0.0f, 1.0f);
            float fall = (1.0f - d) * (1.0f - d);
            float hot = fall * fall;
            texels[y * TEX_SIZE + x] =
                Argb(fall, fall, fall * (0.35f + hot * 0.65f), fall * (0.55f + hot * 0.45f));
        }
    }
    return KRGfxTextureLoadFromMemory(texels, TEX_SIZE, TEX_SIZE);
}

static int FileExists(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}

static int Usable(const KRGfxTexture* tex) { return tex && tex->pTex; }

/* The glow sprite from its PNG, writing the file first when it is missing. */
static KRGfxTexture* LoadGlowTexture(void) {
    char path[1200];
    if (!BounceFilePath(path, sizeof path, GLOW_FILE)) {
        printf("bounce: no cache folder, using the built-in glow\n");
        return MakeGlowTexture();
    }
    KRGfxTexture* built = NULL;
    if (!FileExists(path)) {
        built = MakeGlowTexture();
        KRGfxSaveTextureToFile(built, path);
        printf("bounce: %s %s\n", FileExists(path) ? "wrote" : "could not write", path);
    }
    KRGfxTexture* loaded = KRGfxTextureLoad(path);
    if (Usable(loaded)) {
        printf("bounce: loaded %s\n", path);
        KRGfxTextureUnload(built);
        return loaded;
    }
    /* A record without a texture (the file was unreadable) is of no use. */
    KRGfxTextureUnload(loaded);
    printf("bounce: could not load %s, using the built-in glow\n", path);
    return built ? built : MakeGlowTexture();
}

/* ---- Mesh building ----------------------------------------------------- */

/* One triangle, z = 0, no texture coordinates. */
static void Tri(float x0, float y0, uint32_t c0, float x1, float y1, uint32_t c1,
                float x2, float y2, uint32_t c2) {
    KRGfxTriAdd(x0, y0, c0, 0, 0, x1, y1, c1, 0, 0, x2, y2, c2, 0, 0);
}

/* A quad given counter-clockwise, as two triangles. */
static void Quad(const KRVec2* p, const uint32_t* c) {
    Tri(p[0].x, p[0].y, c[0], p[1].x, p[1].y, c[1], p[2].x, p[2].y, c[2]);
    Tri(p[0].x, p[0].y, c[0], p[2].x, p[2].y, c[2], p[3].x, p[3].y, c[3]);
}

/* A ring between radii r0 and r1 around (x, y), coloured c0 inside and c1
 * outside; r0 = 0 gives a disc. */
static void Ring(float x, float y, float r0, float r1, uint32_t c0, uint32_t c1,
                 int steps) {
    for (int i = 0; i < steps; ++i) {
        float a0 = 2.0f * PI_F * i / steps, a1 = 2.0f * PI_F * (i + 1) / steps;
        float s0 = KRSin(a0), k0 = KRCos(a0), s1 = KRSin(a1), k1 = KRCos(a1);
        if (r0 <= 0.0f) {
            Tri(x, y, c0, x + k0 * r1, y + s0 * r1, c1, x + k1 * r1, y + s1 * r1, c1);
            continue;
        }
        Tri(x + k0 * r0, y + s0 * r0, c0, x + k0 * r1, y + s0 * r1, c1,
            x + k1 * r1, y + s1 * r1, c1);
        Tri(x + k0 * r0, y + s0 * r0, c0, x + k1 * r1, y + s1 * r1, c1,
            x + k1 * r0, y + s1 * r0, c0);
    }
}

/* Finishes a list; the game draws nothing for a list the device refused. */
static KRGfxTriList* Finish(void) {
    KRGfxTriList* list = KRGfxTriEnd();
    if (!list) {
        /* The refused triangles stay staged: drop them before the next. */
        KRGfxReset();
    }
    return list;
}

static KRGfxTriList* BuildFloor(const Arena* arena) {
    /* A fan over the arena's inside, textured in world units (8 per tile). */
    const KRLineSegment2D* frame = arena->wall;
    const float tile = 1.0f / 8.0f;
    KRVec2 c;
    KRVec2Set(&c, 0.0f, -10.0f);
    KRGfxTriStart();
    const int last = arena->frameNum - 1;
    for (int i = 0; i <= last; ++i) {
        const KRVec2* a = &frame[i].p0;
        const KRVec2* b = &frame[i].p1;
        KRGfxTriAdd(c.x, c.y, COL_BG_DARK, c.x * tile, -c.y * tile,
                    a->x, a->y, COL_BG_DARK, a->x * tile, -a->y * tile,
                    b->x, b->y, COL_BG_DARK, b->x * tile, -b->y * tile);
    }
    /* Closing the open bottom between the two lowest frame ends. */
    const KRVec2* a = &frame[last].p1;
    const KRVec2* b = &frame[0].p0;
    KRGfxTriAdd(c.x, c.y, COL_BG_DARK, c.x * tile, -c.y * tile,
                a->x, a->y, COL_BG_DARK, a->x * tile, -a->y * tile,
                b->x, b->y, COL_BG_DARK, b->x * tile, -b->y * tile);
    return Finish();
}

static KRGfxTriList* BuildWalls(const Arena* arena) {
    const float width = 2.2f;
    KRGfxTriStart();
    for (int i = 0; i < arena->wallNum; ++i) {
        const KRLineSegment2D* w = &arena->wall[i];
        KRVec2 n = w->normal, p[4];
        /* The frame's band lies outside its inner face; the lane guides,
         * met from both sides, are thin bands on their line. */
        int guide = i >= arena->frameNum;
        float in = guide ? 0.5f : 0.0f, out = guide ? 0.5f : width;
        KRVec2ScaleAdd(&p[0], &n, &w->p0, in);
        KRVec2ScaleAdd(&p[1], &n, &w->p0, -out);
        KRVec2ScaleAdd(&p[2], &n, &w->p1, -out);
        KRVec2ScaleAdd(&p[3], &n, &w->p1, in);
        uint32_t c[4] = {COL_WALL_IN, guide ? COL_WALL_IN : COL_WALL_OUT,
                         guide ? COL_WALL_IN : COL_WALL_OUT, COL_WALL_IN};
        Quad(p, c);
        /* The frame turns left at each joint, which opens a wedge between
         * the outer edges of neighbouring bands: fill it. */
        if (i + 1 < arena->frameNum) {
            const KRVec2* n2 = &arena->wall[i + 1].normal;
            KRVec2 a, b;
            KRVec2ScaleAdd(&a, &n, &w->p1, -out);
            KRVec2ScaleAdd(&b, n2, &w->p1, -out);
            Tri(w->p1.x, w->p1.y, COL_WALL_IN, a.x, a.y, COL_WALL_OUT, b.x, b.y, COL_WALL_OUT);
        }
    }
    return Finish();
}

static KRGfxTriList* BuildDisc(uint32_t core, uint32_t body, uint32_t rim) {
    KRGfxTriStart();
    Ring(0, 0, 0.0f, 0.55f, core, body, DISC_STEPS);
    Ring(0, 0, 0.55f, 0.8f, body, body, DISC_STEPS);
    Ring(0, 0, 0.8f, 0.86f, body, rim, DISC_STEPS);
    Ring(0, 0, 0.86f, 1.0f, rim, KRGfxColInterp(rim, 0xFF000000u, 0.4f), DISC_STEPS);
    return Finish();
}

static KRGfxTriList* BuildBall(void) {
    KRGfxTriStart();
    Ring(0, 0, 0.0f, 1.0f, COL_BALL, COL_BALL_EDGE, DISC_STEPS);
    /* A stripe, so that the ball's spin shows. */
    KRVec2 p[4];
    KRVec2Set(&p[0], -0.95f, -0.16f);
    KRVec2Set(&p[1], 0.95f, -0.16f);
    KRVec2Set(&p[2], 0.95f, 0.16f);
    KRVec2Set(&p[3], -0.95f, 0.16f);
    uint32_t c[4] = {0xFFE0604Au, 0xFFE0604Au, 0xFFFF8A5Cu, 0xFFFF8A5Cu};
    Quad(p, c);
    return Finish();
}

static KRGfxTriList* BuildPaddle(const Paddle* paddle) {
    float h = paddle->halfLen, r = paddle->radius;
    KRVec2 p[4];
    KRVec2Set(&p[0], -h, -r);
    KRVec2Set(&p[1], h, -r);
    KRVec2Set(&p[2], h, r);
    KRVec2Set(&p[3], -h, r);
    uint32_t c[4] = {COL_PADDLE_DARK, COL_PADDLE_DARK, COL_PADDLE, COL_PADDLE};
    KRGfxTriStart();
    Quad(p, c);
    /* End caps, shaded like the body: light above, dark below. */
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < DISC_STEPS; ++i) {
            float a0 = 2.0f * PI_F * i / DISC_STEPS, a1 = 2.0f * PI_F * (i + 1) / DISC_STEPS;
            float y0 = KRSin(a0) * r, y1 = KRSin(a1) * r;
            uint32_t c0 = KRGfxColInterp(COL_PADDLE_DARK, COL_PADDLE, (y0 / r + 1.0f) * 0.5f);
            uint32_t c1 = KRGfxColInterp(COL_PADDLE_DARK, COL_PADDLE, (y1 / r + 1.0f) * 0.5f);
            Tri(side * h, 0, KRGfxColInterp(COL_PADDLE_DARK, COL_PADDLE, 0.5f),
                side * h + KRCos(a0) * r, y0, c0, side * h + KRCos(a1) * r, y1, c1);
        }
    }
    /* A highlight along the top. */
    KRVec2Set(&p[0], -h, r * 0.45f);
    KRVec2Set(&p[1], h, r * 0.45f);
    KRVec2Set(&p[2], h, r * 0.7f);
    KRVec2Set(&p[3], -h, r * 0.7f);
    uint32_t hl[4] = {COL_PADDLE, COL_PADDLE, 0xFFD8FFF1u, 0xFFD8FFF1u};
    Quad(p, hl);
    return Finish();
}

static KRGfxTriList* BuildGlowQuad(void) {
    KRGfxTriStart();
    KRGfxTriAdd(-1, -1, 0xFFFFFFFFu, 0, 1, 1, -1, 0xFFFFFFFFu, 1, 1, 1, 1, 0xFFFFFFFFu, 1, 0);
    KRGfxTriAdd(-1, -1, 0xFFFFFFFFu, 0, 1, 1, 1, 0xFFFFFFFFu, 1, 0, -1, 1, 0xFFFFFFFFu, 0, 0);
    return Finish();
}

/* "BOUNCE" in blocks, 5 x 7 per letter, one string per row, top first. */
static const char* const LOGO[7] = {
    "####. .###. #...# #...# .#### #####",
    "#...# #...# #...# ##..# #.... #....",
    "#...# #...# #...# #.#.# #.... #....",
    "####. #...# #...# #.#.# #.... ####.",
    "#...# #...# #...# #..## #.... #....",
    "#...# #...# #...# #...# #.... #....",
    "####. .###. .###. #...# .#### #####",
};

/* The logo centred on the origin, one unit per block; shadow lists use a
 * single dark colour. */
static KRGfxTriList* BuildLogo(int shadow) {
    const int cols = (int)strlen(LOGO[0]);
    const float inset = 0.08f;
    KRGfxTriStart();
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (LOGO[row][col] != '#') continue;
            float x0 = col - cols * 0.5f + inset, x1 = col + 1 - cols * 0.5f - inset;
            float y1 = 3.5f - row - inset, y0 = 3.5f - row - 1 + inset;
            uint32_t top = shadow ? 0xFF2A0F3Cu : KRGfxColInterp(COL_ACCENT, COL_BUMPER, row / 7.0f);
            uint32_t bottom =
                shadow ? 0xFF1A0828u : KRGfxColInterp(COL_ACCENT, COL_BUMPER, (row + 1) / 7.0f);
            KRVec2 p[4];
            KRVec2Set(&p[0], x0, y0);
            KRVec2Set(&p[1], x1, y0);
            KRVec2Set(&p[2], x1, y1);
            KRVec2Set(&p[3], x0, y1);
            uint32_t c[4] = {bottom, bottom, top, top};
            Quad(p, c);
        }
    }
    return Finish();
}

int RenderInit(const Arena* arena, const Paddle* paddle) {
    sTileTex = MakeTileTexture();
    sGlowTex = LoadGlowTexture();
    sFloorList = BuildFloor(arena);
    sWallList = BuildWalls(arena);
    sBumperList = BuildDisc(COL_BUMPER_CORE, COL_BUMPER, COL_BUMPER_RIM);
    sBumperLitList = BuildDisc(0xFFFFE3F0u, 0xFFFF7AB8u, 0xFFFFF2C2u);
    sPostList = BuildDisc(0xFFFFFFFFu, COL_POST, COL_WALL_IN);
    sBallList = BuildBall();
    sPaddleList = BuildPaddle(paddle);
    sGlowList = BuildGlowQuad();
    sLogoList = BuildLogo(0);
    sLogoShadowList = BuildLogo(1);
    /* The game plays without what the device refused, but not without
     * its ball. */
    return sBallList != NULL;
}

static void FreeList(KRGfxTriList** list) {
    if (*list) KRGfxTriFree(*list);
    *list = NULL;
}

void RenderFree(void) {
    KRGfxTextureSet(NULL);
    KRGfxTextureUnload(sTileTex);
    KRGfxTextureUnload(sGlowTex);
    sTileTex = sGlowTex = NULL;
    FreeList(&sFloorList);
    FreeList(&sWallList);
    FreeList(&sBumperList);
    FreeList(&sBumperLitList);
    FreeList(&sPostList);
    FreeList(&sBallList);
    FreeList(&sPaddleList);
    FreeList(&sGlowList);
    FreeList(&sLogoList);
    FreeList(&sLogoShadowList);
}

/* ---- Drawing ----------------------------------------------------------- */

static void Draw(KRGfxTriList* list) {
    if (list) KRGfxTriDraw(list);
}

/* World transform: scale, then rotate, then move. */
static void Place(float x, float y, float sx, float sy, float degrees) {
    KRMtx33 s, r, m;
    KRMtx33Scale(&s, sx, sy);
    KRMtx33RotDeg(&r, degrees);
    KRMtx33Concat(&m, &r, &s);
    KRMtx33TransApply(&m, &m, x, y);
    KRGfxSetTransform(&m);
}

void RenderApplyFilter(int linear) {
    KRGfxSetTextureMode(linear ? KR_GFX_TM_LINEAR : KR_GFX_TM_POINT);
}

/* The framing at the base zoom: 76 units each side of x = 0, 60 above and
 * below y = -2. Zoomed in, the camera follows the ball inside that frame
 * but never so far that the paddle leaves the view. */
#define FRAME_X 76.0f
#define FRAME_CY -2.0f
#define FRAME_Y 60.0f
#define PADDLE_MARGIN 4.0f

static float sCamX, sCamY = FRAME_CY;

/* v limited to [lo, hi], or the middle of them when the range is empty. */
static float Within(float v, float lo, float hi) {
    return lo > hi ? 0.5f * (lo + hi) : KRClamp(v, lo, hi);
}

void RenderCamera(float zoom) {
    KRGfxSetCamZoom(zoom);
    KRGfxSetCamPosition(0.0f, 0.0f);
    /* Half the visible area at this zoom, whatever the window's shape. */
    float hw = 0.5f * (gKRWinMaxX - gKRWinMinX), hh = 0.5f * (gKRWinMaxY - gKRWinMinY);
    const Paddle* p = &gGame.paddle;
    const Ball* b = &gGame.ball;
    float reach = p->halfLen + p->radius + PADDLE_MARGIN;
    float x = Within(b->pos.x, p->x + reach - hw, p->x - reach + hw);
    float y = Within(b->pos.y, -1e9f, p->y - p->radius - PADDLE_MARGIN + hh);
    x = Within(x, -FRAME_X + hw, FRAME_X - hw);
    y = Within(y, FRAME_CY - FRAME_Y + hh, FRAME_CY + FRAME_Y - hh);
    /* Eased, so that a new ball on the paddle does not jerk the view. */
    sCamX += (x - sCamX) * 0.2f;
    sCamY += (y - sCamY) * 0.2f;
    KRGfxSetCamPosition(sCamX, sCamY);
}

void RenderBackground(void) {
    KRGfxSetBlendMode(KR_GFX_BM_NONE);
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxTextureSet(sTileTex);
    Draw(sFloorList);
    KRGfxTextureSet(NULL);
}

void RenderArena(const Arena* arena) {
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxTextureSet(NULL);
    KRGfxSetPosition(0.0f, 0.0f);
    Draw(sWallList);
    for (int i = 0; i < arena->bumperNum; ++i) {
        const Bumper* b = &arena->bumper[i];
        KRGfxTriList* list = !b->points ? sPostList
                             : (b->lit || b->flash > 0.0f) ? sBumperLitList
                                                           : sBumperList;
        /* A struck bumper swells for a moment. */
        float swell = 1.0f + 0.18f * KRClamp(b->flash / 0.25f, 0.0f, 1.0f);
        Place(b->ctr.x, b->ctr.y, b->radius * swell, b->radius * swell, 0.0f);
        Draw(list);
    }
}

void RenderPaddle(const Paddle* paddle) {
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxTextureSet(NULL);
    KRGfxSetPosition(paddle->x, paddle->y);
    Draw(sPaddleList);
}

void RenderBall(const Ball* ball) {
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxTextureSet(NULL);
    Place(ball->pos.x, ball->pos.y, ball->radius, ball->radius, ball->spin);
    Draw(sBallList);
}

void RenderGlow(float x, float y, float size) {
    KRGfxSetBlendMode(gGame.effectBlend);
    KRGfxTextureSet(sGlowTex);
    Place(x, y, size, size, 0.0f);
    Draw(sGlowList);
    KRGfxTextureSet(NULL);
}

void RenderTitleLogo(float time) {
    /* 2.6 world units per block, bobbing gently. */
    float bob = KRSin(time * 2.0f) * 0.8f;
    float scale = 2.6f + KRSin(time * 1.3f) * 0.05f;
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxTextureSet(NULL);
    Place(0.9f, 22.0f + bob - 0.9f, scale, scale, 0.0f);
    Draw(sLogoShadowList);
    Place(0.0f, 22.0f + bob, scale, scale, 0.0f);
    Draw(sLogoList);
}

void RenderShade(unsigned alpha) {
    uint32_t c = (uint32_t)alpha << 24 | 0x00050814u;
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxTextureSet(NULL);
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxQuad(gKRWinMinX, gKRWinMinY, 0, c, gKRWinMaxX, gKRWinMinY, 0, c,
              gKRWinMaxX, gKRWinMaxY, 0, c, gKRWinMinX, gKRWinMaxY, 0, c);
}

/* Window pixels to world units. */
static void PixelToWorld(int px, int py, float* x, float* y) {
    *x = gKRWinMinX + (gKRWinMaxX - gKRWinMinX) * (float)px / (float)gGame.width;
    *y = gKRWinMaxY - (gKRWinMaxY - gKRWinMinY) * (float)py / (float)gGame.height;
}

void RenderPanel(int left, int top, int right, int bottom) {
    float x0, y0, x1, y1;
    PixelToWorld(left, bottom, &x0, &y0);
    PixelToWorld(right, top, &x1, &y1);
    const uint32_t fill = 0xD0060A1Cu, fillTop = 0xD0141C40u, edge = 0xC03DE8FFu;
    KRGfxSetBlendMode(KR_GFX_BM_BLEND);
    KRGfxTextureSet(NULL);
    KRGfxSetPosition(0.0f, 0.0f);
    KRGfxQuad(x0, y0, 0, fill, x1, y0, 0, fill, x1, y1, 0, fillTop, x0, y1, 0, fillTop);
    KRGfxLine(x0, y0, 0, edge, x1, y0, 0, edge);
    KRGfxLine(x1, y0, 0, edge, x1, y1, 0, edge);
    KRGfxLine(x1, y1, 0, edge, x0, y1, 0, edge);
    KRGfxLine(x0, y1, 0, edge, x0, y0, 0, edge);
}

void RenderWorldToPixel(float x, float y, int* px, int* py) {
    *px = (int)((x - gKRWinMinX) / (gKRWinMaxX - gKRWinMinX) * gGame.width);
    *py = (int)((gKRWinMaxY - y) / (gKRWinMaxY - gKRWinMinY) * gGame.height);
}
