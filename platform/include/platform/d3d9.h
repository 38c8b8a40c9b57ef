/*
 * platform/d3d9.h - the subset of Direct3D 9 that Krondel draws with, on
 * OpenGL 3.3 core (platform/d3d9). C++ only; games never include it.
 *
 * Interfaces are abstract classes called through their virtual functions, as
 * COM interfaces are; objects are reference counted (AddRef / Release) and
 * freed when the count reaches zero. Numeric values of every enumeration and
 * flag are Direct3D 9's. Failures are negative HRESULTs.
 *
 * The mapping table (what each call does in OpenGL, what is left out) is kept
 * in platform/d3d9/README.md beside the implementation.
 */
#ifndef KR_PLATFORM_D3D9_H
#define KR_PLATFORM_D3D9_H

#include "platform/win32.h"

#ifndef __cplusplus
#error "platform/d3d9.h is C++ only"
#endif

// Colours pack as 0xAARRGGBB, so opaque red is 0xFFFF0000. On a little-endian machine the bytes in
// memory run blue, green, red, alpha, which matters wherever such a value is handed to OpenGL as
// bytes.
typedef DWORD D3DCOLOR;

#define D3D_SDK_VERSION 32
#define D3DADAPTER_DEFAULT 0

/* ---- Results ---- */
#define D3D_OK ((HRESULT)0)
#define S_OK ((HRESULT)0)
// The cast is what makes the failure codes negative: 0x80004005 alone is an unsigned literal, and
// a test for less than zero on it would never hold.
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
// The Direct3D codes share the upper half 0x8876 (failure bit plus facility 0x876) and differ in
// the lower half: 0x086A is 2154.
#define D3DERR_NOTAVAILABLE ((HRESULT)0x8876086A)
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086C)
#define D3DERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017C)
#define D3DERR_DEVICELOST ((HRESULT)0x88760868)
#define D3DERR_DEVICENOTRESET ((HRESULT)0x88760869)
#define D3DERR_DRIVERINTERNALERROR ((HRESULT)0x88760827)
#define D3DERR_NOTFOUND ((HRESULT)0x88760866)

/* ---- Formats, pools, usages, locks ---- */
enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    // Same 32-bit layout as A8R8G8B8, but the top byte carries no alpha and its content must not
    // be relied on.
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_D16 = 80,
};
enum D3DPOOL : DWORD {
    // Resources in this pool must be released before IDirect3DDevice9::Reset, which is refused
    // while one exists.
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};
#define D3DUSAGE_WRITEONLY 0x00000008L
#define D3DUSAGE_DYNAMIC 0x00000200L
#define D3DLOCK_READONLY 0x00000010L
// The caller promises not to touch vertices that earlier draws may still be reading, so the lock
// need not wait for them.
#define D3DLOCK_NOOVERWRITE 0x00001000L
// The old contents are given up, so everything drawn afterwards must be written again. The usual
// pattern appends with NOOVERWRITE and, once the next batch no longer fits, starts again at offset
// 0 with DISCARD.
#define D3DLOCK_DISCARD 0x00002000L

/* ---- Device creation ---- */
enum D3DDEVTYPE : DWORD {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};
#define D3DCREATE_FPU_PRESERVE 0x00000002L
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };
enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};
#define D3DPRESENT_INTERVAL_DEFAULT 0x00000000L
#define D3DPRESENT_INTERVAL_ONE 0x00000001L
// Presenting without waiting has its own top-bit value because 0 already means the default
// interval; a zeroed parameter block therefore does not ask for it.
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000L

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

/* ---- Matrices and transforms ---- */
struct D3DMATRIX {
    // Both views share the same 16 floats: _rc is m[r-1][c-1], so _32 is m[2][1], the float at
    // index 9. With row vectors the translation sits in _41, _42, _43, at indices 12 to 14. That
    // is also where OpenGL's column-major matrices for column vectors keep it, so the floats have
    // the same order in memory under both conventions.
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};
enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16, /* TEXTURE0 + n for stage n, up to 7: kept only */
    // The values are sparse: a table indexed directly by them would need 257 entries for the few
    // transforms named here.
    D3DTS_WORLD = 256,
};

struct D3DRECT {
    LONG x1, y1, x2, y2;
};
// Y counts down from the top edge, while OpenGL's viewport counts up from the bottom. On a target
// 600 pixels high, Y = 100 with Height = 200 corresponds to an OpenGL y of 600 - (100 + 200) =
// 300.
struct D3DVIEWPORT9 {
    DWORD X, Y, Width, Height;
    float MinZ, MaxZ;
};

/* ---- Clear ---- */
#define D3DCLEAR_TARGET 0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L
#define D3DCLEAR_STENCIL 0x00000004L

/* ---- Render states ---- */
enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_POINTSIZE = 154,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
    D3DRS_MULTISAMPLEMASK = 162,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_BLENDFACTOR = 193,
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};
// The highest state named above is 209, so a table of this size can be indexed by the state's
// value. A state numbered 256 or more would need the count raised.
#define KR_D3DRS_COUNT 256 /* render-state slots kept by the device */

enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
enum D3DFILLMODE : DWORD {
    D3DFILL_POINT = 1,
    D3DFILL_WIREFRAME = 2,
    D3DFILL_SOLID = 3,
};
// The value names the winding that is thrown away, not the one that is kept: D3DCULL_CCW leaves
// the triangles that appear clockwise on screen.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// The new value stands on the left: LESS passes when the incoming depth is below the stored one,
// or the alpha below the reference. The order matches OpenGL's, so GL_NEVER + value - 1 gives the
// counterpart: LESSEQUAL is 0x0200 + 3 = 0x0203, GL_LEQUAL.
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};
// Each factor scales one side before the blend operation joins them. With SRCALPHA for the source,
// INVSRCALPHA for the destination and a source alpha of 0.25, ADD gives 0.25 of the new colour
// plus 0.75 of the old.
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_BLENDFACTOR = 14,
    D3DBLEND_INVBLENDFACTOR = 15,
};
// SUBTRACT is source minus destination and REVSUBTRACT is destination minus source. MIN and MAX
// compare the unscaled colours, ignoring the blend factors.
enum D3DBLENDOP : DWORD {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

/* ---- Texture stage states (stage 0 is the one that draws) ---- */
enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    D3DTSS_RESULTARG = 28,
    D3DTSS_CONSTANT = 32,
};
// One more than the highest stage state, D3DTSS_CONSTANT = 32, so that the value itself can be the
// index; the gaps in the numbering leave slots without a named state.
#define KR_D3DTSS_COUNT 33 /* stage-state slots kept per stage */
#define KR_D3D_STAGE_COUNT 8
enum D3DTEXTUREOP : DWORD {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    // Computes arg1 + arg2 - 0.5, so an argument of 0.5 changes nothing: 0.75 and 0.5 give 0.75.
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
    // Computes arg1 + arg2 - arg1 * arg2, which cannot exceed 1 for inputs in 0..1: 0.5 and 0.5
    // give 0.75.
    D3DTOP_ADDSMOOTH = 11,
    // The blend operations compute arg1 * a + arg2 * (1 - a) and differ in where the alpha a comes
    // from.
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    D3DTOP_BLENDCURRENTALPHA = 16,
};
#define D3DTA_DIFFUSE 0x00000000
#define D3DTA_CURRENT 0x00000001
#define D3DTA_TEXTURE 0x00000002
#define D3DTA_TFACTOR 0x00000003
// The low four bits choose the source and the bits above modify it, so mask before comparing: 0x12
// & 0x0f is 2, the texture, and the remaining 0x10 asks for its complement.
#define D3DTA_SELECTMASK 0x0000000f
#define D3DTA_COMPLEMENT 0x00000010      /* 1 - the argument */
#define D3DTA_ALPHAREPLICATE 0x00000020  /* the argument's alpha in all four */

/* ---- Sampler states ---- */
enum D3DSAMPLERSTATETYPE : DWORD {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,
    D3DSAMP_MAXMIPLEVEL = 9,
    D3DSAMP_MAXANISOTROPY = 10,
    D3DSAMP_SRGBTEXTURE = 11,
};
#define KR_D3DSAMP_COUNT 14 /* sampler-state slots kept per sampler */
#define KR_D3D_SAMPLER_COUNT 16 /* samplers (and texture slots) kept */
enum D3DTEXTUREFILTERTYPE : DWORD {
    // As the mip filter this turns mipmapping off. OpenGL has no separate mip filter, so the
    // MINFILTER and MIPFILTER states together decide one GL minification filter.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};
enum D3DTEXTUREADDRESS : DWORD {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};

/* ---- Vertices and primitives ---- */
#define D3DFVF_XYZ 0x002
#define D3DFVF_XYZRHW 0x004 /* x, y in back-buffer pixels; not transformed */
// Compare the masked value with a position code for equality instead of testing single bits,
// because Direct3D's blend-weight positions reuse them: 0x006 contains both XYZ and XYZRHW.
#define D3DFVF_POSITION_MASK 0x400E
#define D3DFVF_NORMAL 0x010
#define D3DFVF_PSIZE 0x020
// The flags fix which fields a vertex has, not their order, which is position, normal, point size,
// diffuse, specular, texture coordinates. XYZRHW | DIFFUSE | TEX1 is 0x144 and takes 16 + 4 + 8 =
// 28 bytes with two-float coordinates.
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_SPECULAR 0x080
#define D3DFVF_TEX0 0x000
#define D3DFVF_TEX1 0x100
#define D3DFVF_TEX2 0x200
#define D3DFVF_TEXCOUNT_MASK 0xf00
// Bits 8 to 11 hold a count, not flags: 0x200 >> 8 is two coordinate sets, and joining TEX1 with
// TEX2 would declare three.
#define D3DFVF_TEXCOUNT_SHIFT 8
// Draw calls count primitives, not vertices. For n primitives, lists read n, 2n or 3n vertices, a
// line strip n + 1, and a triangle strip or fan n + 2: ten triangles need 30 vertices as a list
// but 12 as a strip.
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

struct D3DLOCKED_RECT {
    // Bytes from one row to the next, which may be more than width times pixel size; step rows by
    // Pitch, never by the width.
    INT Pitch;
    void* pBits;
};
struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Width;
    UINT Height;
};

/* ---- Interfaces (IUnknown is in platform/win32.h) ---- */
struct IDirect3DDevice9;

struct IDirect3D9 : IUnknown {
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType,
                                 HWND hFocusWindow, DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) = 0;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, which
    // leaves Release as the way to end an object's life, and no destructor entry is added to the
    // virtual table. The other interfaces do the same.
    ~IDirect3D9() = default;
};

struct IDirect3DVertexBuffer9 : IUnknown {
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData,
                         DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;

protected:
    ~IDirect3DVertexBuffer9() = default;
};

// Adds no calls of its own; it is the common type that SetTexture and GetTexture pass, so reaching
// the pixels takes a cast to IDirect3DTexture9.
struct IDirect3DBaseTexture9 : IUnknown {
protected:
    ~IDirect3DBaseTexture9() = default;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    // A null pRect locks the whole level; with a rectangle, pBits points at its top left pixel
    // while Pitch still spans full rows. Pair each successful lock with UnlockRect on the same
    // level.
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect,
                             const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect(UINT Level) = 0;

protected:
    ~IDirect3DTexture9() = default;
};

struct IDirect3DDevice9 : IUnknown {
    // Scene
    virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags,
                          D3DCOLOR Color, float Z, DWORD Stencil) = 0;
    // A frame runs BeginScene, the draws, EndScene, then Present.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect,
                            HWND hDestWindowOverride,
                            const void* pDirtyRegion) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;

    // Transforms and states (each Get returns what was last set, or the
    // default)
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State,
                                 const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State,
                                 D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;
    virtual HRESULT SetTextureStageState(DWORD Stage,
                                         D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD Value) = 0;
    virtual HRESULT GetTextureStageState(DWORD Stage,
                                         D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD* pValue) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                    DWORD Value) = 0;
    virtual HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                    DWORD* pValue) = 0;

    // Vertex data
    virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF,
                                       D3DPOOL Pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer,
                                       HANDLE* pSharedHandle) = 0;
    virtual HRESULT SetStreamSource(UINT StreamNumber,
                                    IDirect3DVertexBuffer9* pStreamData,
                                    UINT OffsetInBytes, UINT Stride) = 0;
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT GetFVF(DWORD* pFVF) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType,
                                  UINT StartVertex, UINT PrimitiveCount) = 0;
    // Draws from the caller's memory instead of a bound buffer. Direct3D 9 leaves stream 0 unset
    // afterwards, so call SetStreamSource again before the next DrawPrimitive.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType,
                                    UINT PrimitiveCount,
                                    const void* pVertexStreamZeroData,
                                    UINT VertexStreamZeroStride) = 0;

    // Textures. GetTexture adds a reference to what it returns.
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels,
                                  DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DTexture9** ppTexture,
                                  HANDLE* pSharedHandle) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
    // The caller must Release the returned texture; a forgotten reference keeps it alive, and one
    // from D3DPOOL_DEFAULT would then make Reset fail.
    virtual HRESULT GetTexture(DWORD Stage,
                               IDirect3DBaseTexture9** ppTexture) = 0;

    // Lost device: D3D_OK while the device can draw, D3DERR_DEVICELOST
    // while it cannot, D3DERR_DEVICENOTRESET once Reset can bring it back.
    virtual HRESULT TestCooperativeLevel() = 0;
    // Every state back to its default and nothing bound, on a back buffer
    // made anew from the parameters; refused while a D3DPOOL_DEFAULT
    // resource of the device exists.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;

protected:
    ~IDirect3DDevice9() = default;
};

// Pass D3D_SDK_VERSION. There is no HRESULT here, so failure shows as a null pointer, to be
// checked before CreateDevice.
extern "C" KR_PLATFORM_API IDirect3D9* Direct3DCreate9(UINT SDKVersion);

#endif  // KR_PLATFORM_D3D9_H
