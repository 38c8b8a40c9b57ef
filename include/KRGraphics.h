/*
 * KRGraphics.h - drawing: the device and its modes, the camera, triangle
 * lists, immediate primitives, textures and text.
 *
 * The world is the plane z = 0 seen by a camera that looks down the z axis
 * with x to the right and y up; triangle lists and primitives are given in
 * world units. Text is placed in back-buffer pixels, origin at the top-left
 * corner, y down, whatever the camera.
 *
 * KRSysInit starts the device (KRGfxInit) and KRSysExit releases it. Every
 * drawing call below uses the device without checking it: call them only
 * between a successful KRSysInit and KRSysExit, and between a frame start and
 * a frame end (KRSysFrameStart / KRSysFrameEnd, or KRGfxStart / KRGfxEnd).
 *
 * Triangles are culled when their corners appear clockwise on the screen:
 * give them counter-clockwise in the x-y plane.
 *
 * Colours are 0xAARRGGBB, alpha in the top byte. Compiles as C99 and as C++.
 */
#ifndef KRGRAPHICS_H
#define KRGRAPHICS_H

#include "KRDefs.h"

KR_EXTERN_C_BEGIN

struct KRMtx33;
struct IDirect3DVertexBuffer9;
struct IDirect3DTexture9;

/* ---- Device, scene bracket and modes ---------------------------------- */

/* Blend modes (argument of KRGfxSetBlendMode). */
typedef int32_t KRGfxBlendMode;
enum {
    KR_GFX_BM_NONE = 0,  /* drawn pixels replace the frame */
    KR_GFX_BM_BLEND = 1, /* source x alpha + frame x (1 - alpha) */
    KR_GFX_BM_ADD = 2,   /* source x alpha + frame */
    KR_GFX_BM_NUM = 3    /* number of modes; not a mode */
};

/* Texture filtering modes (argument of KRGfxSetTextureMode). */
enum {
    KR_GFX_TM_POINT = 0, /* nearest texel */
    KR_GFX_TM_LINEAR = 1 /* linear between texels */
};

/* Creates the device on the window, sets the projection, the camera's view,
 * an identity world transform and the default states (blending as
 * KR_GFX_BM_BLEND, point sampling, the texture's colour and alpha alone),
 * and creates the font. KRSysInit calls it; returns 1, or 0 on failure
 * without undoing anything. */
KR_API int32_t KRGfxInit(void);

/* Abandons a triangle list under construction; nothing else changes. */
KR_API void KRGfxReset(void);

/* Does nothing. */
KR_API void KRGfxUpdate(void);

/* Releases the device, the Direct3D object and the font (each if it exists).
 * Textures and triangle lists the game holds are not released. */
KR_API void KRGfxExit(void);

/* Clears the frame to opaque black and depth 1, then begins the scene. Does
 * nothing without a device. KRSysFrameStart does the same. */
KR_API void KRGfxStart(void);

/* Ends the scene and presents it. Does nothing without a device.
 * KRSysFrameEnd does the same. */
KR_API void KRGfxEnd(void);

/* Sets the blend mode, 0 to 2; anything else ends the program. Applied on
 * every call. KR_GFX_BM_NONE only turns blending off. */
KR_API void KRGfxSetBlendMode(KRGfxBlendMode blendMode);

/* The last mode given to KRGfxSetBlendMode. Until the first call it is
 * KR_GFX_BM_NONE although the device starts out blending as KR_GFX_BM_BLEND. */
KR_API KRGfxBlendMode KRGfxGetBlendMode(void);

/* Selects point (0) or linear (1) texture filtering; any other value prints
 * "Unsupported texture mode!" and changes nothing. */
KR_API void KRGfxSetTextureMode(int32_t mode);

/* ---- Camera, visible area, world transform ------------------------------ */

/* The visible area in world units (left, right, bottom, top), kept up to date
 * when the camera changes; 0 until KRGfxInit. Half-height = zoom, half-width
 * = zoom x width / height of the window. */
KR_API extern float gKRWinMinX;
KR_API extern float gKRWinMaxX;
KR_API extern float gKRWinMinY;
KR_API extern float gKRWinMaxY;

/* Moves the camera to (x, y) in world units (at (0, 0) until moved). */
KR_API void KRGfxSetCamPosition(float x, float y);
/* Writes the camera position to *pX and *pY (both must be valid). */
KR_API void KRGfxGetCamPosition(float* pX, float* pY);
/* The eye's distance from the plane (60 until changed): larger shows more.
 * The plane is drawn only for a zoom between 1 and 1000. */
KR_API void KRGfxSetCamZoom(float zoom);
KR_API float KRGfxGetCamZoom(void);

/* The visible area, as gKRWinMinX ... gKRWinMaxY. */
KR_API float KRGfxGetWinMinX(void);
KR_API float KRGfxGetWinMaxX(void);
KR_API float KRGfxGetWinMinY(void);
KR_API float KRGfxGetWinMaxY(void);

/* World transform for what is drawn next: a translation by (x, y). Replaces
 * any transform set before, rotation and scale included. */
KR_API void KRGfxSetPosition(float x, float y);
/* World transform for what is drawn next: the 2D affine matrix *pMtx
 * (m[row][column], applied to the column (x, y, 1)); its bottom row is not
 * read. */
KR_API void KRGfxSetTransform(const struct KRMtx33* pMtx);

/* ---- Triangle lists ----------------------------------------------------- */

/* Most triangles one list can hold. */
#define KR_GFX_TRI_NUM_MAX 8192

/* The library's one vertex format (24 bytes, no gaps). */
typedef struct KRGfxVertex {
    float x, y, z;
    uint32_t colour; /* 0xAARRGGBB */
    float u, v;      /* texture coordinates */
} KRGfxVertex;

/* A finished triangle list; the game owns it until KRGfxTriFree. */
typedef struct KRGfxTriList {
    struct IDirect3DVertexBuffer9* pVtxBuf; /* the device buffer it owns */
    uint32_t vtxNum;                        /* 3 x number of triangles */
} KRGfxTriList;

/* Starts a list. Ends the program when one is started already. */
KR_API void KRGfxTriStart(void);

/* Adds one triangle (z = 0) to the started list: x, y, colour, u, v of each
 * corner in turn. Ends the program when no list is started or when it holds
 * KR_GFX_TRI_NUM_MAX triangles already. */
KR_API void KRGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                        float x1, float y1, uint32_t c1, float u1, float v1,
                        float x2, float y2, uint32_t c2, float u2, float v2);

/* Finishes the list into a device buffer and returns its handle. Returns null
 * when the device refuses the buffer (an empty list included); the list then
 * stays started with its triangles, and the call may be repeated. */
KR_API KRGfxTriList* KRGfxTriEnd(void);

/* Draws the list with the current transform, blend mode and texture (one
 * draw call). Ends the program for a null list. */
KR_API void KRGfxTriDraw(KRGfxTriList* pTriList);

/* Releases the list and its buffer. Ends the program for a null list. */
KR_API void KRGfxTriFree(KRGfxTriList* pTriList);

/* ---- Immediate primitives ----------------------------------------------- */
/* Drawn at once from the library's staging vertices, with the current
 * transform, blend mode and texture. They overwrite the position and colour
 * (not the u, v) of the first staged vertices: drawing one while a triangle
 * list is being built changes that list. */

KR_API void KRGfxPoint(float x, float y, float z, uint32_t colour);
KR_API void KRGfxLine(float x0, float y0, float z0, uint32_t c0,
                      float x1, float y1, float z1, uint32_t c1);
/* Corners counter-clockwise to be seen. */
KR_API void KRGfxTri(float x0, float y0, float z0, uint32_t c0,
                     float x1, float y1, float z1, uint32_t c1,
                     float x2, float y2, float z2, uint32_t c2);
/* Corners in order around the quad, counter-clockwise to be seen. */
KR_API void KRGfxQuad(float x0, float y0, float z0, uint32_t c0,
                      float x1, float y1, float z1, uint32_t c1,
                      float x2, float y2, float z2, uint32_t c2,
                      float x3, float y3, float z3, uint32_t c3);
/* Axis-aligned box centred on (x, y, z) with full extents sizeX, sizeY,
 * sizeZ, shaded from colour0 at the top (y + sizeY / 2) to colour1 at the
 * bottom. */
KR_API void KRGfxBox(float x, float y, float z, float sizeX, float sizeY,
                     float sizeZ, uint32_t colour0, uint32_t colour1);
/* Sphere with its poles on the y axis, colour0 at the equator and colour1 at
 * the poles; slices (clamped to 4..32) steps around. */
KR_API void KRGfxSphere(float x, float y, float z, float radius,
                        uint32_t colour0, uint32_t colour1, uint32_t slices);
/* Axis marker at the origin: a grey sphere of radius size / 10 and lines of
 * length 0.8 x size along +x (red), +y (green) and +z (blue). */
KR_API void KRGfxAxis(float size);
/* Does nothing. */
KR_API void KRGfxCone(void);

/* colour0 + (colour1 - colour0) x t per channel, alpha included, t clamped to
 * 0..1, truncated: (0xFF000000, 0xFFFFFFFF, 0.5) gives 0xFF7F7F7F. A t that
 * is NaN counts as 0 and gives colour0. */
KR_API uint32_t KRGfxColInterp(uint32_t colour0, uint32_t colour1, float t);

/* ---- Textures ----------------------------------------------------------- */

/* A texture; the game owns it until KRGfxTextureUnload. */
typedef struct KRGfxTexture {
    struct IDirect3DTexture9* pTex;
    char name[256]; /* the path it was loaded from; all zero from memory */
} KRGfxTexture;

/* Loads an image file (PNG, JPEG or BMP, told by its contents). Returns null
 * when the path is null or has 256 characters or more, and when the file
 * cannot be loaded (nothing is kept then). */
KR_API KRGfxTexture* KRGfxTextureLoad(const char* path);

/* Builds a texture of width x height texels 0xAARRGGBB given row after row
 * with no gaps, the first row at v = 0. Returns null when the device refuses
 * it. */
KR_API KRGfxTexture* KRGfxTextureLoadFromMemory(const uint32_t* pixels,
                                                uint32_t width,
                                                uint32_t height);

/* Binds the texture for what is drawn next; null unbinds. */
KR_API void KRGfxTextureSet(KRGfxTexture* texture);

/* Writes the texture to a PNG file, whatever the path's extension. Does
 * nothing when either argument is null. */
KR_API void KRGfxSaveTextureToFile(KRGfxTexture* texture, const char* path);

/* Releases the texture and its record (null: nothing). It is not unbound. */
KR_API void KRGfxTextureUnload(KRGfxTexture* texture);

/* ---- Text --------------------------------------------------------------- */

/* Draws pStr in the library's 8 x 16 font with its top-left corner at pixel
 * (x, y), in colour (its alpha included); '\n' starts a new line at x. The
 * text is cut, not wrapped, one pixel short of the window's right and bottom
 * edges. A null pStr ends the program. */
KR_API void KRGfxPrint(int32_t x, int32_t y, uint32_t colour, const char* pStr);

KR_EXTERN_C_END

#endif /* KRGRAPHICS_H */
