/**
 * @file
 * KRGraphics.h - drawing: the device and its modes, the camera, triangle
 * lists, immediate primitives, textures and text.
 *
 * The world is the plane z = 0 seen by a camera that looks down the z axis
 * with x to the right and y up; triangle lists and primitives are given in
 * world units. Text is placed in back-buffer pixels, origin at the top-left
 * corner, y down, whatever the camera.
 *
 * KRSysInit starts the device (KRGfxInit) and KRSysExit releases it. Call
 * the drawing calls below only between a successful KRSysInit and KRSysExit
 * (made outside that span, they end the process with the library's report
 * naming the call), and between a frame start and a frame end
 * (KRSysFrameStart / KRSysFrameEnd, or KRGfxStart / KRGfxEnd). The camera
 * may be set before start-up: it is kept for the device.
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

/** Blend modes (argument of KRGfxSetBlendMode). */
typedef int32_t KRGfxBlendMode;
/** The values of KRGfxBlendMode. */
enum {
    KR_GFX_BM_NONE = 0,  /**< drawn pixels replace the frame */
    KR_GFX_BM_BLEND = 1, /**< source x alpha + frame x (1 - alpha) */
    KR_GFX_BM_ADD = 2,   /**< source x alpha + frame */
    KR_GFX_BM_NUM = 3    /**< number of modes; not a mode */
};

/** Texture filtering modes (argument of KRGfxSetTextureMode). */
enum {
    KR_GFX_TM_POINT = 0, /**< nearest texel */
    KR_GFX_TM_LINEAR = 1 /**< linear between texels */
};

/** Starts the graphics. Creates the device on the window, sets the
 * projection, the camera's view, an identity world transform and the
 * default states (blending as
 * KR_GFX_BM_BLEND, point sampling, the texture's colour and alpha alone),
 * and creates the font. KRSysInit calls it.
 * @return 1, or 0 on failure without undoing anything */
KR_API int32_t KRGfxInit(void);

/** Abandons a triangle list under construction; nothing else changes. */
KR_API void KRGfxReset(void);

/** Does nothing. */
KR_API void KRGfxUpdate(void);

/** Releases the device, the Direct3D object and the font (each if it exists).
 * Textures and triangle lists the game holds are not released. */
KR_API void KRGfxExit(void);

/** Clears the frame to opaque black and depth 1, then begins the scene. Does
 * nothing without a device. KRSysFrameStart does the same. */
KR_API void KRGfxStart(void);

/** Ends the scene and presents it. Does nothing without a device.
 * KRSysFrameEnd does the same. */
KR_API void KRGfxEnd(void);

/** Sets the blend mode. Applied on every call. KR_GFX_BM_NONE only turns
 * blending off.
 * @param blendMode  KR_GFX_BM_NONE, KR_GFX_BM_BLEND or KR_GFX_BM_ADD (0 to
 *                   2); anything else ends the program */
KR_API void KRGfxSetBlendMode(KRGfxBlendMode blendMode);

/** The last mode given to KRGfxSetBlendMode.
 * @return that mode; until the first call KR_GFX_BM_NONE, although the
 *         device starts out blending as KR_GFX_BM_BLEND */
KR_API KRGfxBlendMode KRGfxGetBlendMode(void);

/** Selects the texture filtering.
 * @param mode  KR_GFX_TM_POINT (0) or KR_GFX_TM_LINEAR (1); any other value
 *              prints "Unsupported texture mode!" and changes nothing */
KR_API void KRGfxSetTextureMode(int32_t mode);

/* ---- Camera, visible area, world transform ------------------------------ */

/* The visible area in world units (left, right, bottom, top), kept up to date
 * when the camera changes; 0 until KRGfxInit. Half-height = zoom, half-width
 * = zoom x width / height of the window. */
/** The visible area's left edge, in world units (camera x - half-width). */
KR_API extern float gKRWinMinX;
/** The visible area's right edge, in world units (camera x + half-width). */
KR_API extern float gKRWinMaxX;
/** The visible area's bottom edge, in world units (camera y - zoom). */
KR_API extern float gKRWinMinY;
/** The visible area's top edge, in world units (camera y + zoom). */
KR_API extern float gKRWinMaxY;

/** Moves the camera (at (0, 0) until moved).
 * @param x  x in world units
 * @param y  y in world units */
KR_API void KRGfxSetCamPosition(float x, float y);
/** Reads the camera position.
 * @param pX  receives x (must be valid)
 * @param pY  receives y (must be valid) */
KR_API void KRGfxGetCamPosition(float* pX, float* pY);
/** Sets the zoom, the eye's distance from the plane (60 until changed):
 * larger shows more. The plane is drawn only for a zoom between 1 and 1000.
 * @param zoom  the new zoom, in world units */
KR_API void KRGfxSetCamZoom(float zoom);
/** The zoom.
 * @return the eye's distance from the plane, in world units */
KR_API float KRGfxGetCamZoom(void);

/* The visible area, as gKRWinMinX ... gKRWinMaxY. */
/** The visible area's left edge.
 * @return gKRWinMinX */
KR_API float KRGfxGetWinMinX(void);
/** The visible area's right edge.
 * @return gKRWinMaxX */
KR_API float KRGfxGetWinMaxX(void);
/** The visible area's bottom edge.
 * @return gKRWinMinY */
KR_API float KRGfxGetWinMinY(void);
/** The visible area's top edge.
 * @return gKRWinMaxY */
KR_API float KRGfxGetWinMaxY(void);

/** World transform for what is drawn next: a translation by (x, y). Replaces
 * any transform set before, rotation and scale included.
 * @param x  x in world units
 * @param y  y in world units */
KR_API void KRGfxSetPosition(float x, float y);
/** World transform for what is drawn next: a 2D affine matrix.
 * @param pMtx  the matrix (m[row][column], applied to the column
 *              (x, y, 1)); its bottom row is not read */
KR_API void KRGfxSetTransform(const struct KRMtx33* pMtx);

/* ---- Triangle lists ----------------------------------------------------- */

/** Most triangles one list can hold. */
#define KR_GFX_TRI_NUM_MAX 8192

/** The library's one vertex format (24 bytes, no gaps). */
typedef struct KRGfxVertex {
    /** position */
    /**@{*/
    float x, y, z;
    /**@}*/
    uint32_t colour; /**< 0xAARRGGBB */
    /** texture coordinates */
    /**@{*/
    float u, v;
    /**@}*/
} KRGfxVertex;

/** A finished triangle list; the game owns it until KRGfxTriFree. */
typedef struct KRGfxTriList {
    struct IDirect3DVertexBuffer9* pVtxBuf; /**< the device buffer it owns */
    uint32_t vtxNum;                        /**< 3 x number of triangles */
} KRGfxTriList;

/** Starts a list. Ends the program when one is started already. */
KR_API void KRGfxTriStart(void);

/** Adds one triangle (z = 0) to the started list: x, y, colour, u, v of each
 * corner in turn. Ends the program when no list is started or when it holds
 * KR_GFX_TRI_NUM_MAX triangles already. Corners counter-clockwise to be
 * seen.
 * @param x0, y0  corner 0's position, in world units
 * @param c0  corner 0's colour
 * @param u0, v0  corner 0's texture coordinates
 * @param x1, y1  corner 1's position, in world units
 * @param c1  corner 1's colour
 * @param u1, v1  corner 1's texture coordinates
 * @param x2, y2  corner 2's position, in world units
 * @param c2  corner 2's colour
 * @param u2, v2  corner 2's texture coordinates
 */
KR_API void KRGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                        float x1, float y1, uint32_t c1, float u1, float v1,
                        float x2, float y2, uint32_t c2, float u2, float v2);

/** Finishes the started list into a device buffer.
 * @return the list's handle, or null when the device refuses the buffer (an
 *         empty list included); the list then stays started with its
 *         triangles, and the call may be repeated */
KR_API KRGfxTriList* KRGfxTriEnd(void);

/** Draws a list with the current transform, blend mode and texture (one
 * draw call).
 * @param pTriList  the list; null ends the program */
KR_API void KRGfxTriDraw(KRGfxTriList* pTriList);

/** Releases a list and its buffer.
 * @param pTriList  the list; null ends the program */
KR_API void KRGfxTriFree(KRGfxTriList* pTriList);

/* ---- Immediate primitives ----------------------------------------------- */
/* Drawn at once from the library's staging vertices, with the current
 * transform, blend mode and texture. They overwrite the position and colour
 * (not the u, v) of the first staged vertices: drawing one while a triangle
 * list is being built changes that list. */

/** Draws one point.
 * @param x, y, z  its position
 * @param colour   its colour */
KR_API void KRGfxPoint(float x, float y, float z, uint32_t colour);
/** Draws a line, its colour interpolated from one end to the other.
 * @param x0  corner 0: x
 * @param y0  corner 0: y
 * @param z0  corner 0: z (0 in the plane)
 * @param c0  corner 0: colour
 * @param x1  corner 1: x
 * @param y1  corner 1: y
 * @param z1  corner 1: z (0 in the plane)
 * @param c1  corner 1: colour
 */
KR_API void KRGfxLine(float x0, float y0, float z0, uint32_t c0,
                      float x1, float y1, float z1, uint32_t c1);
/** Draws a triangle, corners counter-clockwise to be seen.
 * @param x0  corner 0: x
 * @param y0  corner 0: y
 * @param z0  corner 0: z (0 in the plane)
 * @param c0  corner 0: colour
 * @param x1  corner 1: x
 * @param y1  corner 1: y
 * @param z1  corner 1: z (0 in the plane)
 * @param c1  corner 1: colour
 * @param x2  corner 2: x
 * @param y2  corner 2: y
 * @param z2  corner 2: z (0 in the plane)
 * @param c2  corner 2: colour
 */
KR_API void KRGfxTri(float x0, float y0, float z0, uint32_t c0,
                     float x1, float y1, float z1, uint32_t c1,
                     float x2, float y2, float z2, uint32_t c2);
/** Draws a quad, corners in order around it, counter-clockwise to be seen.
 * @param x0  corner 0: x
 * @param y0  corner 0: y
 * @param z0  corner 0: z (0 in the plane)
 * @param c0  corner 0: colour
 * @param x1  corner 1: x
 * @param y1  corner 1: y
 * @param z1  corner 1: z (0 in the plane)
 * @param c1  corner 1: colour
 * @param x2  corner 2: x
 * @param y2  corner 2: y
 * @param z2  corner 2: z (0 in the plane)
 * @param c2  corner 2: colour
 * @param x3  corner 3: x
 * @param y3  corner 3: y
 * @param z3  corner 3: z (0 in the plane)
 * @param c3  corner 3: colour
 */
KR_API void KRGfxQuad(float x0, float y0, float z0, uint32_t c0,
                      float x1, float y1, float z1, uint32_t c1,
                      float x2, float y2, float z2, uint32_t c2,
                      float x3, float y3, float z3, uint32_t c3);
/** Draws an axis-aligned box.
 * @param x, y, z  its centre
 * @param sizeX, sizeY, sizeZ  its full extents
 * @param colour0  the colour at the top (y + sizeY / 2)
 * @param colour1  the colour at the bottom */
KR_API void KRGfxBox(float x, float y, float z, float sizeX, float sizeY,
                     float sizeZ, uint32_t colour0, uint32_t colour1);
/** Draws a sphere with its poles on the y axis.
 * @param x, y, z  its centre
 * @param radius   its radius
 * @param colour0  the colour at the equator
 * @param colour1  the colour at the poles
 * @param slices   steps around, clamped to 4..32 */
KR_API void KRGfxSphere(float x, float y, float z, float radius,
                        uint32_t colour0, uint32_t colour1, uint32_t slices);
/** Draws an axis marker at the origin: a grey sphere of radius size / 10 and
 * lines of length 0.8 x size along +x (red), +y (green) and +z (blue).
 * @param size  the marker's size */
KR_API void KRGfxAxis(float size);
/** Does nothing. */
KR_API void KRGfxCone(void);

/** Interpolates two colours per channel, alpha included, truncating:
 * (0xFF000000, 0xFFFFFFFF, 0.5) gives 0xFF7F7F7F.
 * @param colour0  the colour at t = 0
 * @param colour1  the colour at t = 1
 * @param t        clamped to 0..1; NaN counts as 0
 * @return colour0 + (colour1 - colour0) x t */
KR_API uint32_t KRGfxColInterp(uint32_t colour0, uint32_t colour1, float t);

/* ---- Textures ----------------------------------------------------------- */

/** A texture; the game owns it until KRGfxTextureUnload. */
typedef struct KRGfxTexture {
    struct IDirect3DTexture9* pTex; /**< the device texture it owns */
    char name[256]; /**< the path it was loaded from; all zero from memory */
} KRGfxTexture;

/** Loads an image file (PNG, JPEG or BMP, told by its contents).
 * @param path  the file's path, shorter than 256 characters
 * @return the texture, or null when the path is null or has 256 characters
 *         or more, and when the file cannot be loaded (nothing is kept
 *         then) */
KR_API KRGfxTexture* KRGfxTextureLoad(const char* path);

/** Builds a texture from texels in memory.
 * @param pixels  width x height texels 0xAARRGGBB, row after row with no
 *                gaps, the first row at v = 0
 * @param width   texels per row
 * @param height  rows
 * @return the texture, or null when pixels is null or the device refuses
 *         it */
KR_API KRGfxTexture* KRGfxTextureLoadFromMemory(const uint32_t* pixels,
                                                uint32_t width,
                                                uint32_t height);

/** Binds a texture for what is drawn next.
 * @param texture  the texture; null unbinds */
KR_API void KRGfxTextureSet(KRGfxTexture* texture);

/** Writes a texture to a PNG file, whatever the path's extension. Does
 * nothing when either argument is null.
 * @param texture  the texture
 * @param path     the file to write */
KR_API void KRGfxSaveTextureToFile(KRGfxTexture* texture, const char* path);

/** Releases a texture and its record. It is not unbound.
 * @param texture  the texture; null does nothing */
KR_API void KRGfxTextureUnload(KRGfxTexture* texture);

/* ---- Text --------------------------------------------------------------- */

/** Draws text in the library's 8 x 16 font; a line break starts a new line
 * at x. The text is cut, not wrapped, one pixel short of the window's right
 * and bottom edges.
 * @param x, y    the top-left corner, in back-buffer pixels
 * @param colour  the colour, its alpha included
 * @param pStr    the text; null ends the program */
KR_API void KRGfxPrint(int32_t x, int32_t y, uint32_t colour, const char* pStr);

KR_EXTERN_C_END

#endif /* KRGRAPHICS_H */
