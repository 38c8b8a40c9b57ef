/*
 * d3d9/device_states.cpp - the device's render, texture-stage and sampler
 * states, transforms, vertex format, stream source and texture bindings:
 * Direct3D 9's defaults, the setters, the getters, and the DrawState
 * that a batch of draws is recorded under.
 *
 * Setters never flush: a real change of a value drawing depends on only
 * marks the state changed, and the next draw compares the whole DrawState
 * with the pending batch's (device_draw.cpp). So a state set and set back
 * between two draws costs nothing.
 *
 * States the device keeps but does not draw with (see README.md) are
 * stored and read back all the same; states with no default listed here
 * start at 0.
 *
 * Depends on: device.h. Does not: touch OpenGL (device_gl_state.cpp
 * applies what is set here when a draw reaches OpenGL).
 */
#include <string.h>

#include "d3d9/device.h"

namespace kr::d3d9 {

// The sixteen values fill the matrix row by row, so the ones stand at positions 0, 5, 10 and 15.
// SetDefaultStates copies this into the three drawing transforms and into every texture matrix.
const D3DMATRIX kIdentityMatrix = {
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

namespace {

inline void ReadRow(const volatile float* in, uint32_t* w) {
    w[0] = BitsOf(in[0]);
    w[1] = BitsOf(in[1]);
    w[2] = BitsOf(in[2]);
    w[3] = BitsOf(in[3]);
}

// Whether the first rows of a and b hold the same bits.
template <int kRows>
bool SameRows(const D3DMATRIX& a, const D3DMATRIX& b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    uint64_t differ = 0;
    for (int i = 0; i < 2 * kRows; ++i) {
        uint64_t x, y;
        memcpy(&x, pa + 8 * i, 8);
        memcpy(&y, pb + 8 * i, 8);
        differ |= x ^ y;
    }
    return differ == 0;
}

}  // namespace

void Device::SetDefaultStates() {
    memset(renderStates_, 0, sizeof renderStates_);
    DWORD* rs = renderStates_;
    rs[D3DRS_ZENABLE] = depth_ ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_ALPHATESTENABLE] = FALSE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAREF] = 0;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_DITHERENABLE] = FALSE;
    rs[D3DRS_ALPHABLENDENABLE] = FALSE;
    rs[D3DRS_FOGENABLE] = FALSE;
    rs[D3DRS_SPECULARENABLE] = FALSE;
    rs[D3DRS_STENCILENABLE] = FALSE;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_AMBIENT] = 0;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_POINTSIZE] = BitsOf(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_SCISSORTESTENABLE] = FALSE;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_SEPARATEALPHABLENDENABLE] = FALSE;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    memset(stageStates_, 0, sizeof stageStates_);
    for (DWORD s = 0; s < KR_D3D_STAGE_COUNT; ++s) {
        DWORD* st = stageStates_[s];
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st[D3DTSS_TEXCOORDINDEX] = s;
        st[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        st[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }

    memset(samplerStates_, 0, sizeof samplerStates_);
    for (DWORD s = 0; s < KR_D3D_SAMPLER_COUNT; ++s) {
        DWORD* ss = samplerStates_[s];
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
    }

    world_ = view_ = projection_ = kIdentityMatrix;
    worldKind_ = WorldKind::kIdentity;
    for (D3DMATRIX& m : textureMatrices_) m = kIdentityMatrix;
}

// SetChanged tests the result only for being non-zero; the groups to set again are worked out
// later by DifferingGroups. A state newly used for drawing needs both a case here and a place in
// CurrentDrawState: without the case, a change to it would not raise stateChanged_.
uint32_t Device::DirtyOfRenderState(DWORD state) {
    switch (state) {
        case D3DRS_ZENABLE:
        case D3DRS_ZWRITEENABLE:
        case D3DRS_ZFUNC: return kDirtyDepth;
        case D3DRS_FILLMODE:
        case D3DRS_CULLMODE: return kDirtyRaster;
        case D3DRS_SHADEMODE:
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_ALPHAFUNC: return kDirtyProgram;
        case D3DRS_ALPHAREF:
        case D3DRS_TEXTUREFACTOR: return kDirtyFactors;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_BLENDOP:
        case D3DRS_BLENDFACTOR:
        case D3DRS_SEPARATEALPHABLENDENABLE:
        case D3DRS_SRCBLENDALPHA:
        case D3DRS_DESTBLENDALPHA:
        case D3DRS_BLENDOPALPHA: return kDirtyBlend;
        case D3DRS_COLORWRITEENABLE: return kDirtyColorMask;
        default: return 0;  // kept, not drawn with
    }
}

// Setting a value equal to the current one changes nothing at all; a real
// change of a drawn value leaves the pending batch to the next draw.
void Device::SetChanged(DWORD* slot, DWORD value, uint32_t dirty) {
    // The comparison is on the raw DWORD, so two values that draw alike still count as a change: a
    // colour mask going from 0xF to 0x1F raises the flag, though ApplyColorMask keeps just the low
    // four bits.
    if (*slot == value) return;
    *slot = value;
    if (dirty) stateChanged_ = true;
}

// Gathers what drawing depends on from the separate tables into one value that can be compared as
// a whole. The initialiser is positional: its order must match the members of DrawState, and since
// most entries are DWORDs, two swapped ones would compile without complaint.
DrawState Device::CurrentDrawState() const {
    const DWORD* rs = renderStates_;
    const DWORD* st = stageStates_[0];
    const DWORD* ss = samplerStates_[0];
    return DrawState{
        {st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2],
         st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2],
         rs[D3DRS_ALPHATESTENABLE], rs[D3DRS_ALPHAFUNC], rs[D3DRS_SHADEMODE]},
        {rs[D3DRS_TEXTUREFACTOR], st[D3DTSS_CONSTANT], rs[D3DRS_ALPHAREF]},
        {rs[D3DRS_ALPHABLENDENABLE], rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND],
         rs[D3DRS_BLENDOP], rs[D3DRS_BLENDFACTOR],
         rs[D3DRS_SEPARATEALPHABLENDENABLE], rs[D3DRS_SRCBLENDALPHA],
         rs[D3DRS_DESTBLENDALPHA], rs[D3DRS_BLENDOPALPHA]},
        {rs[D3DRS_ZENABLE], rs[D3DRS_ZWRITEENABLE], rs[D3DRS_ZFUNC]},
        {rs[D3DRS_CULLMODE], rs[D3DRS_FILLMODE]},
        rs[D3DRS_COLORWRITEENABLE],
        {ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MAGFILTER], ss[D3DSAMP_ADDRESSU],
         ss[D3DSAMP_ADDRESSV], ss[D3DSAMP_BORDERCOLOR]},
        textures_[0],
        world_,
        view_,
        projection_,
    };
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    // The check guards the table index. Any state inside the range is accepted and stored,
    // including those that DirtyOfRenderState maps to 0.
    if (State >= KR_D3DRS_COUNT) return D3DERR_INVALIDCALL;
    SetChanged(&renderStates_[State], Value, DirtyOfRenderState(State));
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
    if (State >= KR_D3DRS_COUNT || !pValue) return D3DERR_INVALIDCALL;
    *pValue = renderStates_[State];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                     DWORD Value) {
    if (Stage >= KR_D3D_STAGE_COUNT || Type >= KR_D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    uint32_t dirty = 0;
    if (Stage == 0) {  // the one stage that draws
        switch (Type) {
            case D3DTSS_COLOROP:
            case D3DTSS_COLORARG1:
            case D3DTSS_COLORARG2:
            case D3DTSS_ALPHAOP:
            case D3DTSS_ALPHAARG1:
            case D3DTSS_ALPHAARG2: dirty = kDirtyProgram; break;
            case D3DTSS_CONSTANT: dirty = kDirtyFactors; break;
            default: break;
        }
    }
    // With dirty at 0 the value is stored but no draw is told: COLOROP on stage 1 merely reads
    // back, while the same change on stage 0 raises stateChanged_.
    SetChanged(&stageStates_[Stage][Type], Value, dirty);
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                     DWORD* pValue) {
    if (Stage >= KR_D3D_STAGE_COUNT || Type >= KR_D3DTSS_COUNT || !pValue)
        return D3DERR_INVALIDCALL;
    *pValue = stageStates_[Stage][Type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                DWORD Value) {
    if (Sampler >= KR_D3D_SAMPLER_COUNT || Type >= KR_D3DSAMP_COUNT)
        return D3DERR_INVALIDCALL;
    uint32_t dirty = 0;
    // CurrentDrawState reads sampler 0 alone. Its mip filter, W address and anisotropy are missing
    // from the cases because ApplySampler doesn't use them.
    if (Sampler == 0) {
        switch (Type) {
            case D3DSAMP_ADDRESSU:
            case D3DSAMP_ADDRESSV:
            case D3DSAMP_BORDERCOLOR:
            case D3DSAMP_MAGFILTER:
            case D3DSAMP_MINFILTER: dirty = kDirtySampler; break;
            default: break;
        }
    }
    SetChanged(&samplerStates_[Sampler][Type], Value, dirty);
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                DWORD* pValue) {
    if (Sampler >= KR_D3D_SAMPLER_COUNT || Type >= KR_D3DSAMP_COUNT || !pValue)
        return D3DERR_INVALIDCALL;
    *pValue = samplerStates_[Sampler][Type];
    return D3D_OK;
}

// ---- transforms -------------------------------------------------------------

// A position for each sprite sets a translation: rows 1 to 3 the
// identity's and _44 one. Its callers write the translation row just
// before, in one 16-byte store: the row is copied in one load, and the
// tests read its elements alone (a branch waiting on a whole-row load of
// a row just stored costs more than the loads it saves). Rows 1 to 3 are
// compared whole.
inline void Device::SetWorld(const D3DMATRIX& matrix) {
    typedef uint32_t Row __attribute__((vector_size(16)));
    static constexpr Row kIdentityRows[3] = {
        {kOneBits, 0, 0, 0}, {0, kOneBits, 0, 0}, {0, 0, kOneBits, 0}};
    Row r0, r1, r2, r3;
    memcpy(&r0, &matrix.m[0][0], sizeof r0);
    memcpy(&r1, &matrix.m[1][0], sizeof r1);
    memcpy(&r2, &matrix.m[2][0], sizeof r2);
    memcpy(&r3, &matrix.m[3][0], sizeof r3);
    const Row differ = (r0 ^ kIdentityRows[0]) | (r1 ^ kIdentityRows[1]) |
                       (r2 ^ kIdentityRows[2]);
    uint64_t halves[2];
    memcpy(halves, &differ, sizeof halves);
    // The translation row's bits, element by element (volatile keeps the
    // compiler from gathering them into the row's load).
    const volatile uint32_t* t =
        reinterpret_cast<const volatile uint32_t*>(&matrix.m[3][0]);
    if (worldKind_ > WorldKind::kTranslation || (halves[0] | halves[1]) != 0 ||
        t[3] != kOneBits) {
        SetWholeWorld(matrix);
        return;
    }
    memcpy(&world_.m[3][0], &r3, sizeof r3);
    worldKind_ = KindOfTranslation(t[0], t[1], t[2]);
    // A world folded into the vertices does not change the batch, so only
    // the batch that holds it compares.
    worldChanged_ = true;
}

void Device::SetWholeWorld(const D3DMATRIX& matrix) {
    const volatile float* in = &matrix.m[0][0];
    volatile float* now = &world_.m[0][0];
    uint32_t w[16];
    ReadRow(in, w);
    ReadRow(in + 4, w + 4);
    ReadRow(in + 8, w + 8);
    ReadRow(in + 12, w + 12);
    uint32_t differ = 0;
    for (int i = 0; i < 16; ++i) differ |= w[i] ^ BitsOf(now[i]);
    if (differ == 0) return;
    for (int i = 0; i < 16; ++i) now[i] = in[i];
    worldKind_ = KindOfWorld(w, TranslatesOnly(w));
    worldChanged_ = true;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State,
                             const D3DMATRIX* pMatrix) {
    // A sprite's world is the call to make cheap: laid out straight through.
    if (__builtin_expect(State == D3DTS_WORLD && pMatrix != nullptr, 1)) {
        SetWorld(*pMatrix);
        return D3D_OK;
    }
    if (!pMatrix) return D3DERR_INVALIDCALL;
    D3DMATRIX* slot = nullptr;
    bool draws = true;
    switch (State) {
        case D3DTS_VIEW: slot = &view_; break;
        case D3DTS_PROJECTION: slot = &projection_; break;
        default:
            if (State >= D3DTS_TEXTURE0 && State < D3DTS_TEXTURE0 + 8) {
                slot = &textureMatrices_[State - D3DTS_TEXTURE0];
                draws = false;
            }
            break;
    }
    if (!slot) return D3DERR_INVALIDCALL;
    if (SameRows<4>(*slot, *pMatrix)) return D3D_OK;
    if (draws) stateChanged_ = true;
    *slot = *pMatrix;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
    // On either failure the caller's matrix is left unwritten.
    if (!pMatrix) return D3DERR_INVALIDCALL;
    switch (State) {
        case D3DTS_WORLD: *pMatrix = world_; return D3D_OK;
        case D3DTS_VIEW: *pMatrix = view_; return D3D_OK;
        case D3DTS_PROJECTION: *pMatrix = projection_; return D3D_OK;
        default:
            if (State >= D3DTS_TEXTURE0 && State < D3DTS_TEXTURE0 + 8) {
                *pMatrix = textureMatrices_[State - D3DTS_TEXTURE0];
                return D3D_OK;
            }
            return D3DERR_INVALIDCALL;
    }
}

// ---- vertex format and stream source -----------------------------------------

// Batched draws hold their vertices already converted, so a new format or
// stream source does not need to flush them.
HRESULT Device::SetFVF(DWORD FVF) {
    // The primitives set the same format before every draw.
    if (FVF == fvf_ && FVF != 0) return D3D_OK;
    return ChangeFVF(FVF);
}

// Kept out of SetFVF, whose test then needs no saved registers.
__attribute__((noinline)) HRESULT Device::ChangeFVF(DWORD FVF) {
    VertexLayout layout = DecodeFVF(FVF);
    if (FVF != 0 && !layout.valid) return D3DERR_INVALIDCALL;
    fvf_ = FVF;
    layout_ = layout;
    NoteDrawPaths();
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* pFVF) {
    if (!pFVF) return D3DERR_INVALIDCALL;
    *pFVF = fvf_;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT StreamNumber,
                                IDirect3DVertexBuffer9* pStreamData,
                                UINT OffsetInBytes, UINT Stride) {
    if (StreamNumber != 0) return D3DERR_INVALIDCALL;  // one stream only
    auto* buffer = static_cast<VertexBuffer*>(pStreamData);
    // Ownership is checked before anything changes, so a refused call keeps the old buffer, offset
    // and stride.
    if (buffer && buffer->device() != this) return D3DERR_INVALIDCALL;
    if (buffer != stream_) {
        // The new buffer is held, and stream_ moved to it, before the old one is let go, so
        // stream_ never names a buffer whose hold has been given up. Passing null simply unbinds.
        if (buffer) buffer->Hold();
        VertexBuffer* old = stream_;
        stream_ = buffer;
        if (old) old->Unhold();
    }
    // Stored outside the test above, since the same buffer may be set again with another offset or
    // stride.
    streamOffset_ = OffsetInBytes;
    streamStride_ = Stride;
    return D3D_OK;
}

// ---- textures -----------------------------------------------------------------

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
    if (Stage >= KR_D3D_SAMPLER_COUNT) return D3DERR_INVALIDCALL;
    // Both casts are static and check nothing at run time: the pointer must really be a Texture of
    // this library. Null stays null.
    auto* texture =
        static_cast<Texture*>(static_cast<IDirect3DTexture9*>(pTexture));
    if (texture && texture->device() != this) return D3DERR_INVALIDCALL;
    // Setting the bound texture again must leave its hold count alone, so this return comes before
    // Hold.
    if (texture == textures_[Stage]) return D3D_OK;
    // Binding or unbinding at stage 0 can change the program as well as the texture, because
    // DifferingGroups looks at whether one is bound.
    if (Stage == 0) stateChanged_ = true;
    if (texture) texture->Hold();
    Texture* old = textures_[Stage];
    textures_[Stage] = texture;
    if (old) old->Unhold();
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) {
    if (Stage >= KR_D3D_SAMPLER_COUNT || !ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = textures_[Stage];
    // The caller receives a reference of its own and has to Release it, as COM requires. An empty
    // stage yields null and still succeeds.
    if (textures_[Stage]) textures_[Stage]->AddRef();
    return D3D_OK;
}

}  // namespace kr::d3d9
