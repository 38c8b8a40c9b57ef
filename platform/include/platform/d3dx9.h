/*
 * platform/d3dx9.h - the D3DX 9 helpers Krondel uses: matrix builders, image
 * file load and save, and the font (platform/d3dx9). C++ only.
 *
 * Image files: PNG (libspng), JPEG (libjpeg-turbo) and BMP (our own
 * decoder, the same on every target), chosen by the file's first bytes,
 * never by its extension. A declared size over 8192 on a side is refused
 * before decoding. Saving writes PNG for D3DXIFF_PNG whatever the path's
 * extension; a target the process may not write is refused untouched.
 *
 * Font: an embedded 8x16 bitmap face (code page 437) stands in for every
 * face name. DrawTextA with DT_LEFT | DT_TOP draws in back-buffer pixels
 * whatever the transforms, clips to the rectangle, starts a new line at '\n',
 * uses the colour's alpha and leaves every device state as it found it.
 */
#ifndef KR_PLATFORM_D3DX9_H
#define KR_PLATFORM_D3DX9_H

#include "platform/d3d9.h"

struct D3DXVECTOR3 {
    float x, y, z;
};
struct D3DXMATRIX : D3DMATRIX {};

/* Right-handed perspective: fovy (radians) vertical, aspect = width/height,
 * depth mapped to 0..1 between zn and zf. */
extern "C" KR_PLATFORM_API D3DXMATRIX* D3DXMatrixPerspectiveFovRH(
    D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf);
/* Right-handed look-at view matrix. */
extern "C" KR_PLATFORM_API D3DXMATRIX* D3DXMatrixLookAtRH(
    D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
    const D3DXVECTOR3* pUp);
/* Translation by (x, y, z) in the fourth row (row vectors). */
extern "C" KR_PLATFORM_API D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut,
                                                              float x, float y,
                                                              float z);

/* ---- Image files ---- */
enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59)

/* A one-level A8R8G8B8 texture of the image's size, or a failure with
 * *ppTexture left null. */
extern "C" KR_PLATFORM_API HRESULT D3DXCreateTextureFromFileA(
    IDirect3DDevice9* pDevice, LPCSTR pSrcFile, IDirect3DTexture9** ppTexture);
extern "C" KR_PLATFORM_API HRESULT D3DXSaveTextureToFileA(
    LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
    IDirect3DBaseTexture9* pSrcTexture, const PALETTEENTRY* pSrcPalette);

/* ---- Font ---- */
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define OUT_TT_PRECIS 4
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
#define LF_FACESIZE 32

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400

struct D3DXFONT_DESCA {
    INT Height;
    UINT Width;
    UINT Weight;
    UINT MipLevels;
    BOOL Italic;
    BYTE CharSet;
    BYTE OutputPrecision;
    BYTE Quality;
    BYTE PitchAndFamily;
    CHAR FaceName[LF_FACESIZE];
};

struct ID3DXSprite;

struct ID3DXFont : IUnknown {
    /* Draws pString (Count bytes, or up to its zero when Count is -1) in
     * pRect; returns the height of the text drawn in pixels, 0 on failure. */
    virtual INT DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count,
                          RECT* pRect, DWORD Format, D3DCOLOR Color) = 0;
    virtual HRESULT GetDescA(D3DXFONT_DESCA* pDesc) = 0;
    /* Around IDirect3DDevice9::Reset: the first lets go of what a reset
     * would refuse, the second makes it again. */
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXFont() = default;
};

extern "C" KR_PLATFORM_API HRESULT D3DXCreateFontIndirectA(
    IDirect3DDevice9* pDevice, const D3DXFONT_DESCA* pDesc,
    ID3DXFont** ppFont);

#endif  // KR_PLATFORM_D3DX9_H
