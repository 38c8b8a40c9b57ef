/*
 * d3dx9/font.cpp - D3DXCreateFontIndirectA and the font object: text drawn
 * with the embedded 8x16 face (font_data.h) through the device.
 *
 * Every face name and size gets the same 8x16 cells; bytes are code page
 * 437 code points. At creation the 256 glyphs go into one 128 x 256
 * A8R8G8B8 atlas (16 x 16 cells; white texels, alpha = coverage). DrawTextA
 * lays the text out in back-buffer pixels, clips the glyph quads (and their
 * texture coordinates) to the rectangle and the viewport, and draws them all
 * with one DrawPrimitiveUP of a triangle list.
 *
 * To draw in pixels whatever the game's camera, it sets its own transforms
 * and states and puts every one of them back afterwards: transforms, the
 * render, stage and sampler states it uses, stage 0's texture and the
 * vertex format. The device's stream 0 binding is neither read nor
 * restored (the device offers no way to ask for it); the library binds its
 * buffer before each DrawPrimitive.
 *
 * Formats: DT_LEFT / DT_CENTER / DT_RIGHT, DT_TOP / DT_VCENTER / DT_BOTTOM,
 * DT_SINGLELINE (line breaks are skipped), DT_NOCLIP, DT_CALCRECT. Text is
 * never wrapped (DT_WORDBREAK is ignored). Sprites are not supported: the
 * sprite argument is ignored.
 */
#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

#include "d3dx9/font_data.h"
#include "fault/fault.h"
#include "platform/d3dx9.h"

// <windows.h> spells GDI's CreateFont as a macro, which would rename the
// fault list's entry here and nowhere else.
#undef CreateFont
// IUnknown's methods are stdcall on 32-bit Windows; the stand-in has no
// calling conventions.
#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

namespace {

using kr::d3dx9::kGlyphCount;
using kr::d3dx9::kGlyphHeight;
using kr::d3dx9::kGlyphRows;
using kr::d3dx9::kGlyphWidth;

constexpr int kAtlasColumns = 16;
constexpr UINT kAtlasWidth = kAtlasColumns * kGlyphWidth;  // 128
constexpr UINT kAtlasHeight =
    kGlyphCount / kAtlasColumns * kGlyphHeight;  // 256
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Any depth inside the clip volume will do: depth testing is off.
constexpr float kTextDepth = 0.5f;

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "the XYZ | DIFFUSE | TEX1 layout");

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
const RenderStateValue kRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_SCISSORTESTENABLE, FALSE},
};

// Texel times vertex colour, for colour and alpha: white glyphs take the
// text's colour, and its alpha scales their coverage. Stage 1 is switched
// off so that nothing a game left there changes the text.
struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
const StageStateValue kStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// One texel per pixel, exactly: point sampling, and no wrap-around at the
// atlas border.
struct SamplerStateValue {
    D3DSAMPLERSTATETYPE type;
    DWORD value;
};
const SamplerStateValue kSamplerStates[] = {
    {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
};

constexpr size_t kRenderStateCount =
    sizeof kRenderStates / sizeof kRenderStates[0];
constexpr size_t kStageStateCount =
    sizeof kStageStates / sizeof kStageStates[0];
constexpr size_t kSamplerStateCount =
    sizeof kSamplerStates / sizeof kSamplerStates[0];
const D3DTRANSFORMSTATETYPE kTransforms[] = {D3DTS_WORLD, D3DTS_VIEW,
                                             D3DTS_PROJECTION};

// Maps back-buffer pixel coordinates (x right, y down) to clip space for the
// viewport. A pixel's centre has integer coordinates, so the quad of pixel
// column i must run from i - 0.5 to i + 0.5: the half-pixel shift is in
// the translation row, and the quads use whole pixel edges.
D3DMATRIX PixelProjection(const D3DVIEWPORT9& viewport) {
    double w = viewport.Width ? viewport.Width : 1;
    double h = viewport.Height ? viewport.Height : 1;
    D3DMATRIX m = {};
    m._11 = (float)(2.0 / w);
    m._22 = (float)(-2.0 / h);
    m._33 = 1.0f;
    m._41 = (float)(-(1.0 + 2.0 * viewport.X) / w - 1.0);
    m._42 = (float)((1.0 + 2.0 * viewport.Y) / h + 1.0);
    m._44 = 1.0f;
    return m;
}

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// A pixel rectangle, edges as 64-bit values so that no rectangle a game can
// pass overflows while the text is laid out.
struct Box {
    int64_t left, top, right, bottom;
};

class Font final : public ID3DXFont {
public:
    Font(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc,
         IDirect3DTexture9* atlas)
        : device_(device), atlas_(atlas), desc_(desc) {
        device_->AddRef();
        for (int g = 0; g < kGlyphCount; ++g) {
            blank_[g] = true;
            for (int row = 0; row < kGlyphHeight; ++row)
                if (kGlyphRows[g][row] != 0) blank_[g] = false;
        }
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    INT DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count, RECT* pRect,
                  DWORD Format, D3DCOLOR Color) override;

    HRESULT GetDescA(D3DXFONT_DESCA* pDesc) override {
        if (!pDesc) return D3DERR_INVALIDCALL;
        *pDesc = desc_;
        return D3D_OK;
    }

    // The atlas is managed: it survives a reset with its texels, so there
    // is nothing to let go or to make again. Between the two the font
    // draws nothing, as the device may not have its states yet.
    HRESULT OnLostDevice() override {
        lost_ = true;
        return D3D_OK;
    }
    HRESULT OnResetDevice() override {
        lost_ = false;
        return D3D_OK;
    }

private:
    struct Line {
        size_t start, length;
    };

    ~Font() {
        atlas_->Release();
        device_->Release();
    }

    void SplitLines(const char* text, size_t length, DWORD format);
    size_t ShownLength(const Line& line, const char* text, DWORD format) const;
    void AddGlyph(uint8_t glyph, int64_t x, int64_t y, const Box& clip,
                  D3DCOLOR colour);
    void Submit();

    IDirect3DDevice9* device_;
    IDirect3DTexture9* atlas_;
    D3DXFONT_DESCA desc_;
    ULONG references_ = 1;
    bool lost_ = false;  // between OnLostDevice and OnResetDevice
    bool blank_[kGlyphCount];
    // Kept between calls so that drawing allocates only when a text is
    // longer than every earlier one.
    std::vector<Line> lines_;
    std::vector<Vertex> vertices_;
};

void Font::SplitLines(const char* text, size_t length, DWORD format) {
    lines_.clear();
    if (length == 0) return;
    if (format & DT_SINGLELINE) {
        // One line; the break characters take no room and draw nothing,
        // which DrawTextA sees as a zero-length span below.
        lines_.push_back({0, length});
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!IsLineBreak(text[i])) continue;
        lines_.push_back({start, i - start});
        // "\r\n" is one break.
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines_.push_back({start, length - start});
}

// The glyphs a line shows: in single-line mode its break characters take
// no room.
size_t Font::ShownLength(const Line& line, const char* text,
                         DWORD format) const {
    if (!(format & DT_SINGLELINE)) return line.length;
    size_t shown = 0;
    for (size_t i = 0; i < line.length; ++i)
        if (!IsLineBreak(text[line.start + i])) ++shown;
    return shown;
}

void Font::AddGlyph(uint8_t glyph, int64_t x, int64_t y, const Box& clip,
                    D3DCOLOR colour) {
    if (blank_[glyph]) return;
    Box cell = {x, y, x + kGlyphWidth, y + kGlyphHeight};
    Box shown = {std::max(cell.left, clip.left), std::max(cell.top, clip.top),
                 std::min(cell.right, clip.right),
                 std::min(cell.bottom, clip.bottom)};
    if (shown.left >= shown.right || shown.top >= shown.bottom) return;

    // The same cut applies to the glyph's cell in the atlas; both are in
    // whole pixels, so texels stay aligned with pixels.
    int64_t atlasX = (glyph % kAtlasColumns) * kGlyphWidth - cell.left;
    int64_t atlasY = (glyph / kAtlasColumns) * kGlyphHeight - cell.top;
    float x0 = (float)shown.left, x1 = (float)shown.right;
    float y0 = (float)shown.top, y1 = (float)shown.bottom;
    float u0 = (float)(atlasX + shown.left) / kAtlasWidth;
    float u1 = (float)(atlasX + shown.right) / kAtlasWidth;
    float v0 = (float)(atlasY + shown.top) / kAtlasHeight;
    float v1 = (float)(atlasY + shown.bottom) / kAtlasHeight;
    const Vertex quad[6] = {
        {x0, y0, kTextDepth, colour, u0, v0},
        {x1, y0, kTextDepth, colour, u1, v0},
        {x0, y1, kTextDepth, colour, u0, v1},
        {x1, y0, kTextDepth, colour, u1, v0},
        {x1, y1, kTextDepth, colour, u1, v1},
        {x0, y1, kTextDepth, colour, u0, v1},
    };
    vertices_.insert(vertices_.end(), quad, quad + 6);
}

INT Font::DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count,
                    RECT* pRect, DWORD Format, D3DCOLOR Color) {
    (void)pSprite;
    if (!pString || !pRect) return 0;
    size_t length = Count < 0 ? strlen(pString) : (size_t)Count;
    SplitLines(pString, length, Format);

    int64_t widest = 0;
    for (const Line& line : lines_)
        widest = std::max(
            widest, (int64_t)ShownLength(line, pString, Format) * kGlyphWidth);
    int64_t height = (int64_t)lines_.size() * kGlyphHeight;

    if (Format & DT_CALCRECT) {
        pRect->right = (LONG)std::min<int64_t>(pRect->left + widest, INT32_MAX);
        pRect->bottom = (LONG)std::min<int64_t>(pRect->top + height, INT32_MAX);
        return (INT)std::min<int64_t>(height, INT32_MAX);
    }

    Box rect = {pRect->left, pRect->top, pRect->right, pRect->bottom};
    int64_t top = rect.top;
    if (Format & DT_BOTTOM)
        top = rect.bottom - height;
    else if (Format & DT_VCENTER)
        top = rect.top + (rect.bottom - rect.top - height) / 2;
    INT drawnHeight =
        (INT)std::clamp<int64_t>(top - rect.top + height, 0, INT32_MAX);
    if (lines_.empty() || (Color >> 24) == 0) return drawnHeight;

    D3DVIEWPORT9 viewport = {};
    if (device_->GetViewport(&viewport) < 0) return 0;
    Box clip = {viewport.X, viewport.Y, (int64_t)viewport.X + viewport.Width,
                (int64_t)viewport.Y + viewport.Height};
    if (!(Format & DT_NOCLIP)) {
        clip.left = std::max(clip.left, rect.left);
        clip.top = std::max(clip.top, rect.top);
        clip.right = std::min(clip.right, rect.right);
        clip.bottom = std::min(clip.bottom, rect.bottom);
    }

    vertices_.clear();
    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        int64_t y = top + (int64_t)l * kGlyphHeight;
        if (y >= clip.bottom) break;
        if (y + kGlyphHeight <= clip.top) continue;
        int64_t lineWidth =
            (int64_t)ShownLength(line, pString, Format) * kGlyphWidth;
        int64_t x = rect.left;
        if (Format & DT_RIGHT)
            x = rect.right - lineWidth;
        else if (Format & DT_CENTER)
            x = rect.left + (rect.right - rect.left - lineWidth) / 2;
        for (size_t i = 0; i < line.length && x < clip.right; ++i) {
            char c = pString[line.start + i];
            if (IsLineBreak(c)) continue;  // only in single-line mode
            if (x + kGlyphWidth > clip.left)
                AddGlyph((uint8_t)c, x, y, clip, Color);
            x += kGlyphWidth;
        }
    }
    if (!vertices_.empty() && !lost_) Submit();
    return drawnHeight;
}

void Font::Submit() {
    IDirect3DDevice9* d = device_;
    D3DMATRIX savedTransforms[3];
    for (int i = 0; i < 3; ++i)
        d->GetTransform(kTransforms[i], &savedTransforms[i]);
    DWORD savedRender[kRenderStateCount];
    for (size_t i = 0; i < kRenderStateCount; ++i)
        d->GetRenderState(kRenderStates[i].state, &savedRender[i]);
    DWORD savedStage[kStageStateCount];
    for (size_t i = 0; i < kStageStateCount; ++i)
        d->GetTextureStageState(kStageStates[i].stage, kStageStates[i].type,
                                &savedStage[i]);
    DWORD savedSampler[kSamplerStateCount];
    for (size_t i = 0; i < kSamplerStateCount; ++i)
        d->GetSamplerState(0, kSamplerStates[i].type, &savedSampler[i]);
    DWORD savedFvf = 0;
    d->GetFVF(&savedFvf);
    IDirect3DBaseTexture9* savedTexture = nullptr;
    d->GetTexture(0, &savedTexture);

    // Only what differs is changed, and only that is put back: a state set
    // to the value it has would still cost the device a flush.
    D3DVIEWPORT9 viewport = {};
    d->GetViewport(&viewport);
    const D3DMATRIX identity = Identity();
    const D3DMATRIX projection = PixelProjection(viewport);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    for (size_t i = 0; i < kRenderStateCount; ++i)
        if (savedRender[i] != kRenderStates[i].value)
            d->SetRenderState(kRenderStates[i].state, kRenderStates[i].value);
    for (size_t i = 0; i < kStageStateCount; ++i)
        if (savedStage[i] != kStageStates[i].value)
            d->SetTextureStageState(kStageStates[i].stage, kStageStates[i].type,
                                    kStageStates[i].value);
    for (size_t i = 0; i < kSamplerStateCount; ++i)
        if (savedSampler[i] != kSamplerStates[i].value)
            d->SetSamplerState(0, kSamplerStates[i].type,
                               kSamplerStates[i].value);
    if (savedFvf != kFvf) d->SetFVF(kFvf);
    if (savedTexture != atlas_) d->SetTexture(0, atlas_);

    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)(vertices_.size() / 3),
                       vertices_.data(), sizeof(Vertex));

    if (savedTexture != atlas_) d->SetTexture(0, savedTexture);
    if (savedTexture) savedTexture->Release();
    if (savedFvf != kFvf) d->SetFVF(savedFvf);
    for (size_t i = 0; i < kSamplerStateCount; ++i)
        if (savedSampler[i] != kSamplerStates[i].value)
            d->SetSamplerState(0, kSamplerStates[i].type, savedSampler[i]);
    for (size_t i = 0; i < kStageStateCount; ++i)
        if (savedStage[i] != kStageStates[i].value)
            d->SetTextureStageState(kStageStates[i].stage, kStageStates[i].type,
                                    savedStage[i]);
    for (size_t i = 0; i < kRenderStateCount; ++i)
        if (savedRender[i] != kRenderStates[i].value)
            d->SetRenderState(kRenderStates[i].state, savedRender[i]);
    for (int i = 0; i < 3; ++i)
        d->SetTransform(kTransforms[i], &savedTransforms[i]);
}

// White texels whose alpha is the glyph's coverage, so that the stage's
// MODULATE gives the text colour where a glyph has a pixel.
HRESULT CreateAtlas(IDirect3DDevice9* device, IDirect3DTexture9** atlas) {
    *atlas = nullptr;
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr =
        device->CreateTexture(kAtlasWidth, kAtlasHeight, 1, 0, D3DFMT_A8R8G8B8,
                              D3DPOOL_MANAGED, &texture, nullptr);
    if (hr < 0 || !texture) return hr < 0 ? hr : E_FAIL;
    D3DLOCKED_RECT locked = {};
    hr = texture->LockRect(0, &locked, nullptr, 0);
    if (hr < 0) {
        texture->Release();
        return hr;
    }
    for (UINT y = 0; y < kAtlasHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(
            static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch);
        for (UINT x = 0; x < kAtlasWidth; ++x) {
            int glyph =
                (int)(y / kGlyphHeight) * kAtlasColumns + x / kGlyphWidth;
            uint8_t bits = kGlyphRows[glyph][y % kGlyphHeight];
            bool lit = bits & (0x80u >> (x % kGlyphWidth));
            row[x] = lit ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    }
    texture->UnlockRect(0);
    *atlas = texture;
    return D3D_OK;
}

}  // namespace

extern "C" HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* pDevice,
                                           const D3DXFONT_DESCA* pDesc,
                                           ID3DXFont** ppFont) {
    if (ppFont) *ppFont = nullptr;
    if (kr::fault::Hit(kr::fault::Op::CreateFont)) return E_FAIL;
    if (!pDevice || !pDesc || !ppFont) return D3DERR_INVALIDCALL;
    IDirect3DTexture9* atlas = nullptr;
    HRESULT hr = CreateAtlas(pDevice, &atlas);
    if (hr < 0) return hr;
    Font* font = new (std::nothrow) Font(pDevice, *pDesc, atlas);
    if (!font) {
        atlas->Release();
        return E_OUTOFMEMORY;
    }
    *ppFont = font;
    return D3D_OK;
}
