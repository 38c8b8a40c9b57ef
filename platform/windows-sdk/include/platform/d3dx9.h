/*
 * platform/d3dx9.h on Windows - Krondel's own D3DX 9 subset (platform/d3dx9)
 * over the real Direct3D 9 (<d3d9.h>), so that a game's folder needs no
 * DirectX runtime (no d3dx9_*.dll). C++ only, like the stand-in of the same
 * name, and the same declarations: the matrix builders, image file load and
 * save, and the font.
 *
 * The GDI font constants (FW_*, *_CHARSET, *_PRECIS, ...) and the DT_*
 * formats come from <windows.h>, PALETTEENTRY from <wingdi.h>; the rest is
 * declared here. The functions are Krondel.dll's internals, neither
 * exported nor imported.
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
extern "C" D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* pOut, float fovy,
                                                  float Aspect, float zn,
                                                  float zf);
/* Right-handed look-at view matrix. */
extern "C" D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut,
                                          const D3DXVECTOR3* pEye,
                                          const D3DXVECTOR3* pAt,
                                          const D3DXVECTOR3* pUp);
/* Translation by (x, y, z) in the fourth row (row vectors). */
extern "C" D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x,
                                             float y, float z);

/* ---- Image files ---- */
enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59)

/* A one-level A8R8G8B8 managed texture of the image's size, or a failure
 * with *ppTexture left null. */
extern "C" HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* pDevice,
                                              LPCSTR pSrcFile,
                                              IDirect3DTexture9** ppTexture);
extern "C" HRESULT D3DXSaveTextureToFileA(LPCSTR pDestFile,
                                          D3DXIMAGE_FILEFORMAT DestFormat,
                                          IDirect3DBaseTexture9* pSrcTexture,
                                          const PALETTEENTRY* pSrcPalette);

/* ---- Font ---- */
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
    /* The font is reached through this interface alone: asking for any
     * other is refused, as for an interface the object does not have. */
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppvObject) override {
        if (ppvObject) *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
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

extern "C" HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* pDevice,
                                           const D3DXFONT_DESCA* pDesc,
                                           ID3DXFont** ppFont);

#endif /* KR_PLATFORM_D3DX9_H */
