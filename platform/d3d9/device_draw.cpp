/*
 * d3d9/device_draw.cpp - DrawPrimitive, DrawPrimitiveUP and the batch that
 * turns many small draws into few OpenGL draws.
 *
 * The batch holds converted vertices and 16-bit indices into them, for one
 * class of primitive at a time (points, lines or triangles). Strips and
 * fans become indexed lists as they join, so that a triangle strip, a fan
 * and a list drawn one after the other still make a single OpenGL draw; a
 * strip's odd triangles are listed as (k, k+2, k+1) and a fan's as
 * (k+1, k+2, 0), which keeps both the winding Direct3D culls by and the
 * first vertex its flat shading takes.
 *
 * A batch is recorded under one DrawState (states, transforms, stage 0
 * texture: everything drawing depends on), taken when its first draw
 * joins, and is drawn with that state, whatever the device's state is by
 * the time it is sent. An affine world transform is not part of a batch's
 * state: batched vertices are moved by it on the CPU as they join
 * (world_move.h), so that sprites drawn each under its own position stay
 * one draw, and setting such a world alone costs the batch nothing.
 * Setters only note that something changed; the next draw then compares
 * its state with the batch's, and joins when they are equal, so a pattern
 * of set A, draw, restore B, set A, draw (the text drawer's) is one OpenGL
 * draw. A few vertices in the device's own layout from system memory, the
 * library's primitives, take a short path into the batch (AppendFew), and
 * a quad joining a batch under way under an unchanged state a shorter one
 * still (JoinQuad), whose vertices move as 16-byte heads. The batch goes
 * to OpenGL when a draw arrives under a different state, class or
 * pretransformed-ness, when it is full (65,536 vertices), and at the
 * flush points outside this file: a
 * buffer or texture lock for writing, Clear, EndScene, Present, a readback,
 * drawing by another module, and the end of a texture it uses.
 *
 * A vertex-buffer draw of more than kDirectMinVertices vertices in the
 * device's own layout skips the batch and reads the buffer's OpenGL copy
 * directly; smaller ones join the batch from the buffer's system copy.
 *
 * Depends on: device.h, vertex_format.h, world_move.h, gl_api.h.
 */
#include <stddef.h>
#include <string.h>

#include "d3d9/device.h"

namespace kr::d3d9 {
namespace {

// Below this a vertex-buffer draw is cheaper to copy into the batch than to
// give its own OpenGL draw.
constexpr UINT kDirectMinVertices = 2048;
// More vertices than this in one call is a caller's error, not a mesh.
constexpr uint64_t kMaxDrawVertices = 1u << 24;

GLenum ModeOf(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
    }
}

// Vertices of primitive p, in the order the batch lists them.
int PrimitiveVertices(D3DPRIMITIVETYPE type, UINT p, UINT v[3]) {
    switch (type) {
        case D3DPT_POINTLIST: v[0] = p; return 1;
        case D3DPT_LINELIST: v[0] = 2 * p; v[1] = 2 * p + 1; return 2;
        case D3DPT_LINESTRIP: v[0] = p; v[1] = p + 1; return 2;
        case D3DPT_TRIANGLESTRIP:
            v[0] = p;
            v[1] = p + 1 + (p & 1);
            v[2] = p + 2 - (p & 1);
            return 3;
        case D3DPT_TRIANGLEFAN: v[0] = p + 1; v[1] = p + 2; v[2] = 0; return 3;
        default: v[0] = 3 * p; v[1] = 3 * p + 1; v[2] = 3 * p + 2; return 3;
    }
}

bool KnownType(D3DPRIMITIVETYPE type) {
    return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN;
}

// VerticesOf in 64 bits, so that a count near 2^32 cannot wrap.
uint64_t VertexCount(D3DPRIMITIVETYPE type, UINT count) {
    switch (type) {
        case D3DPT_POINTLIST: return count;
        case D3DPT_LINELIST: return 2ull * count;
        case D3DPT_TRIANGLELIST: return 3ull * count;
        default: return count + 1ull + (type != D3DPT_LINESTRIP);
    }
}

// The batch's indices of count primitives of type whose first vertex is
// base: strips and fans as lists (see the top of this file).
inline void ListIndices(D3DPRIMITIVETYPE type, UINT count, uint16_t base,
                        uint16_t* out) {
    switch (type) {
        case D3DPT_TRIANGLESTRIP:
            for (UINT p = 0; p < count; ++p, out += 3) {
                out[0] = (uint16_t)(base + p);
                out[1] = (uint16_t)(base + p + 1 + (p & 1));
                out[2] = (uint16_t)(base + p + 2 - (p & 1));
            }
            break;
        case D3DPT_TRIANGLEFAN:
            for (UINT p = 0; p < count; ++p, out += 3) {
                out[0] = (uint16_t)(base + p + 1);
                out[1] = (uint16_t)(base + p + 2);
                out[2] = base;
            }
            break;
        case D3DPT_LINESTRIP:
            for (UINT p = 0; p < count; ++p, out += 2) {
                out[0] = (uint16_t)(base + p);
                out[1] = (uint16_t)(base + p + 1);
            }
            break;
        default: {  // lists
            const UINT n = VertexCount(type, count);
            for (UINT i = 0; i < n; ++i) out[i] = (uint16_t)(base + i);
            break;
        }
    }
}

}  // namespace

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType,
                                UINT PrimitiveCount,
                                const void* pVertexStreamZeroData,
                                UINT VertexStreamZeroStride) {
    // A quad: a strip of two in the device's own layout (one test).
    const UINT notQuad = (PrimitiveType ^ D3DPT_TRIANGLESTRIP) | (PrimitiveCount ^ 2) |
                         (VertexStreamZeroStride ^ sizeof(Vertex));
    if (notQuad == 0 && JoinQuad(pVertexStreamZeroData)) return D3D_OK;
    return DrawUserPrimitives(PrimitiveType, PrimitiveCount, pVertexStreamZeroData,
                              VertexStreamZeroStride);
}

// Any other draw from system memory; kept out of DrawPrimitiveUP, whose
// quads then need no saved registers.
__attribute__((noinline)) HRESULT Device::DrawUserPrimitives(
    D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
    const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) {
    if (fewReady_ && VertexStreamZeroStride == sizeof(Vertex) &&
        PrimitiveCount - 1u < kFewPrimitivesMax && KnownType(PrimitiveType) &&
        pVertexStreamZeroData &&
        AppendFew(PrimitiveType, PrimitiveCount, pVertexStreamZeroData))
        return D3D_OK;
    if (!pVertexStreamZeroData || !layout_.valid ||
        VertexStreamZeroStride < layout_.size || !KnownType(PrimitiveType))
        return D3DERR_INVALIDCALL;
    const VertexSource src{static_cast<const uint8_t*>(pVertexStreamZeroData),
                           VertexStreamZeroStride, &layout_};
    return Draw(PrimitiveType, PrimitiveCount, src);
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                              UINT PrimitiveCount) {
    if (!stream_ || !layout_.valid || streamStride_ < layout_.size ||
        !KnownType(PrimitiveType))
        return D3DERR_INVALIDCALL;
    if (PrimitiveCount == 0) return D3D_OK;
    const uint64_t n = VertexCount(PrimitiveType, PrimitiveCount);
    if (n > kMaxDrawVertices) return D3DERR_INVALIDCALL;
    const uint64_t first = (uint64_t)streamOffset_ +
                           (uint64_t)StartVertex * streamStride_;
    if (first + (n - 1) * streamStride_ + layout_.size > stream_->length())
        return D3DERR_INVALIDCALL;
    const VertexSource src{stream_->data() + first, streamStride_, &layout_};
    if (layout_.native && n >= kDirectMinVertices) {
        if (capture_) Capture(PrimitiveType, PrimitiveCount, src);
        DrawDirect(PrimitiveType, (UINT)n, (UINT)first);
        return D3D_OK;
    }
    return Draw(PrimitiveType, PrimitiveCount, src);
}

HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT count,
                     const VertexSource& src) {
    if (count == 0) return D3D_OK;
    if (VertexCount(type, count) > kMaxDrawVertices) return D3DERR_INVALIDCALL;
    if (capture_) Capture(type, count, src);
    Append(type, count, src);
    return D3D_OK;
}

void Device::Capture(D3DPRIMITIVETYPE type, UINT count,
                     const VertexSource& src) {
    CapturedDraw draw{type, count, std::vector<Vertex>(VerticesOf(type, count))};
    ConvertVertices(*src.layout, src.data, src.stride,
                    (UINT)draw.vertices.size(), draw.vertices.data());
    captured_.push_back(std::move(draw));
}

// Brings batchState_ back to the current state, sending the batch first
// when it was recorded under another. With foldWorld the world transform is
// left out of the state (taken as the identity): the draw's vertices are
// moved by it on the CPU instead, so a new world alone changes nothing.
void Device::SyncBatchState(bool foldWorld) {
    if (!stateChanged_ && foldWorld == batchWorldFolded_ &&
        (foldWorld || !worldChanged_))
        return;
    stateChanged_ = worldChanged_ = false;
    batchWorldFolded_ = foldWorld;
    NoteDrawPaths();
    DrawState now = CurrentDrawState();
    if (foldWorld) now.world = kIdentityMatrix;
    if (memcmp(&now, &batchState_, sizeof now) == 0) return;
    Flush();
    batchState_ = now;
}

// How a batched draw's vertices are moved on the CPU: only an affine world
// that is not the identity is folded so (a projective one keeps its place
// in the batch's state).
Device::Move Device::Begin(PrimClass cls, bool pretransformed) {
    const bool fold = pretransformed || worldKind_ != WorldKind::kProjective;
    if (stateChanged_ || fold != batchWorldFolded_ || (!fold && worldChanged_))
        SyncBatchState(fold);
    if (batchIndexCount_ > 0 &&
        (cls != batchClass_ || pretransformed != batchPretransformed_))
        Flush();
    if (cls != batchClass_ || pretransformed != batchPretransformed_) {
        batchClass_ = cls;
        batchPretransformed_ = pretransformed;
        NoteDrawPaths();
    }
    if (pretransformed) return Move::kNone;
    switch (worldKind_) {
        case WorldKind::kTranslation: return Move::kTranslate;
        case WorldKind::kAffine: return Move::kTransform;
        default: return Move::kNone;
    }
}

// v x World for row vectors (world_move.h).
void Device::MoveByWorld(Vertex* v, UINT n) const {
    for (UINT i = 0; i < n; ++i, ++v) MovePoint(world_, &v->x, &v->y, &v->z);
}

// MoveByWorld for a translation: the same floats (world_move.h).
void Device::TranslateByWorld(Vertex* v, UINT n) const {
    for (UINT i = 0; i < n; ++i, ++v) TranslatePoint(world_, &v->x, &v->y, &v->z);
}

template <Device::Move kMove>
void Device::TakeFewVertices(const uint8_t* data, UINT n, Vertex* out) {
    // The fields as the layout has them: floats and the colour's DWORD.
    const volatile float* in = reinterpret_cast<const volatile float*>(data);
    const volatile uint32_t* inColour =
        reinterpret_cast<const volatile uint32_t*>(data + offsetof(Vertex, colour));
    // Copies the stores below cannot be taken to overwrite.
    const float t[3] = {world_._41, world_._42, world_._43};
    const bool fresh = batchVertexCount_ == 0;
    float z0 = batchZ_;  // a new batch takes its first vertex's
    uint32_t zDiffer = fresh ? 0 : batchZDiffer_;
    // The coordinates translated, summed axis by axis (AllFinite).
    float sumX = 0.0f, sumY = 0.0f, sumZ = 0.0f;
    Vertex* const first = out;
    for (UINT i = 0; i < n; ++i, in += 6, inColour += 6, ++out) {
        float x = in[0], y = in[1], z = in[2];
        const uint32_t colour = *inColour;
        const float u = in[4], v = in[5];
        if (kMove == Move::kTranslate) {
            sumX += x;
            sumY += y;
            sumZ += z;
            TranslateFinitePoint(t, &x, &y, &z);
        } else if (kMove == Move::kTransform) {
            MovePoint(world_, &x, &y, &z);
        }
        if (i == 0 && fresh) z0 = z;
        zDiffer |= BitsOf(z) ^ BitsOf(z0);
        // Stored field by field too: gathering a vertex in registers for
        // wider stores takes more instructions than the stores it saves.
        volatile float* o = &out->x;
        o[0] = x;
        o[1] = y;
        o[2] = z;
        *reinterpret_cast<volatile uint32_t*>(&out->colour) = colour;
        o[4] = u;
        o[5] = v;
    }
    if (kMove == Move::kTranslate && !AllFinite(sumX, sumY, sumZ)) {
        // An infinity or NaN, whose products by 0 count: the draw again,
        // in full (TranslatePoint).
        MoveFewVertices(data, n, first);
        return;
    }
    batchZ_ = z0;
    batchZDiffer_ = zDiffer;
}

// The affine world's copy, kept out of line: it is rare and long.
__attribute__((noinline)) void Device::MoveFewVertices(const uint8_t* data, UINT n,
                                                       Vertex* out) {
    TakeFewVertices<Move::kTransform>(data, n, out);
}

void Device::NoteDepths(const Vertex* v, UINT n) {
    if (batchVertexCount_ == 0) {
        batchZ_ = v[0].z;
        batchZDiffer_ = 0;
    }
    const uint32_t z = BitsOf(batchZ_);
    uint32_t differ = batchZDiffer_;
    for (UINT i = 0; i < n; ++i) differ |= BitsOf(v[i].z) ^ z;
    batchZDiffer_ = differ;
}

// Whether every vertex of the batch has the z batchZ_, compared as floats
// (so never when it is NaN; +0 and -0 are one): each z differs from it in
// at most the sign bit, and then both are zeros.
bool Device::BatchDepthIsOne() const {
    const uint32_t z = BitsOf(batchZ_);
    const bool zero = (z << 1) == 0;
    return batchZ_ == batchZ_ &&
           (batchZDiffer_ == 0 || (batchZDiffer_ == kSignBit && zero));
}

void Device::StartBatch() {
    batchFirstVertex_ = deferredDepthCount_ > 0 ? keptVertexEnd_ : 0;
    batchFirstIndex_ = deferredDepthCount_ > 0 ? keptIndexEnd_ : 0;
    if (batchVertex_.size() < (size_t)batchFirstVertex_ + kBatchVertexMax)
        batchVertex_.resize((size_t)batchFirstVertex_ + kBatchVertexMax);
    if (batchIndex_.size() < (size_t)batchFirstIndex_ + kBatchIndexSpace)
        batchIndex_.resize((size_t)batchFirstIndex_ + kBatchIndexSpace);
}

namespace {

// A vertex's x, y, z and colour as four 32-bit lanes, and the lanes as
// floats (the colour's lane is never used as one).
typedef uint32_t VertexLanes __attribute__((vector_size(16)));
typedef float FloatLanes __attribute__((vector_size(16)));
constexpr VertexLanes kPositionLanes = {~0u, ~0u, ~0u, 0};

inline bool AnyBits(VertexLanes lanes) {
    uint64_t halves[2];
    memcpy(halves, &lanes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// A small draw's shape by primitive type: vertices = count x mul + add,
// indices = count x per, and the indices ListIndices gives for up to
// kFewPrimitivesMax primitives, padded to whole groups of 8 (what follows
// the draw's own indices is written over by the next draw).
constexpr UINT kFewShapeIndices = 24;
struct FewShape {
    uint8_t mul, add, per;
    uint16_t indices[kFewShapeIndices];
};
constexpr FewShape kFewShapes[D3DPT_TRIANGLEFAN + 1] = {
    {0, 0, 0, {}},
    {1, 0, 1, {0, 1, 2, 3, 4, 5}},                                      // points
    {2, 0, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},                  // lines
    {1, 1, 2, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}},                    // line strip
    {3, 0, 3, {0, 1, 2, 3, 4, 5}},                                      // triangles
    {1, 2, 3, {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6}},  // strip
    {1, 2, 3, {1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7, 0}},  // fan
};

}  // namespace

// A quad (a strip of two triangles) of the library's primitives joining a
// batch of triangles already under way under the current state, with a
// world that is at most a translation and room for it: what AppendFew
// does for it, without the checks that draw has already passed. False,
// with nothing done, for any other (a batch's first quad among them,
// which notes the batch's depth).
__attribute__((always_inline)) inline bool Device::JoinQuad(const void* data) {
    const UINT base = batchVertexCount_;
    // base - 1 wraps for an empty batch.
    if (!quadsJoin_ || stateChanged_ || worldKind_ > WorldKind::kTranslation || !data ||
        reinterpret_cast<uintptr_t>(data) % alignof(uint32_t) != 0 ||
        base - 1 >= kBatchVertexMax - 4 || batchIndexCount_ + 6 > kBatchIndexMax)
        return false;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    Vertex* out = &batchVertex_[batchFirstVertex_ + base];
    const uint32_t z0 = BitsOf(batchZ_);
    const VertexLanes zs = {z0, z0, z0, z0};
    VertexLanes zDiffer = {};
    if (worldKind_ == WorldKind::kTranslation) {
        // The translation row, as SetWorld stored it, without its _44.
        VertexLanes row;
        memcpy(&row, &world_.m[3][0], sizeof row);
        const FloatLanes t = (FloatLanes)(row & kPositionLanes);
        VertexLanes head[4];
        FloatLanes position[4];
        for (int i = 0; i < 4; ++i) {
            memcpy(&head[i], in + i * sizeof(Vertex), sizeof head[i]);
            position[i] = (FloatLanes)(head[i] & kPositionLanes);
        }
        // An infinity or NaN, whose products by 0 count, goes the general
        // way, which moves it in full. The sums (world_move.h's AllFinite,
        // as a tree) have lanes of +0 for finite coordinates only; the
        // colour's lane is 0 - 0.
        const FloatLanes sum = (position[0] + position[1]) + (position[2] + position[3]);
        if (AnyBits((VertexLanes)(sum - sum))) return false;
        for (int i = 0; i < 4; ++i) {
            const VertexLanes moved =
                (VertexLanes)(position[i] + t) | (head[i] & ~kPositionLanes);
            memcpy(&out[i], &moved, sizeof moved);
            memcpy(&out[i].u, in + i * sizeof(Vertex) + offsetof(Vertex, u), 8);
            zDiffer |= moved ^ zs;
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            VertexLanes head;
            memcpy(&head, in + i * sizeof(Vertex), sizeof head);
            memcpy(&out[i], &head, sizeof head);
            memcpy(&out[i].u, in + i * sizeof(Vertex) + offsetof(Vertex, u), 8);
            zDiffer |= head ^ zs;
        }
    }
    batchZDiffer_ |= zDiffer[2];
    const uint16_t* strip = kFewShapes[D3DPT_TRIANGLESTRIP].indices;
    uint16_t* indexOut = &batchIndex_[batchFirstIndex_ + batchIndexCount_];
    for (UINT i = 0; i < 8; ++i) indexOut[i] = (uint16_t)(base + strip[i]);
    batchVertexCount_ = base + 4;
    batchIndexCount_ += 6;
    return true;
}

// The most frequent draw, the library's primitives': 1 to
// kFewPrimitivesMax primitives of at most kFewVerticesMax vertices from
// system memory in the device's own layout (fewReady_), straight into the
// batch. False, with nothing done, for any other draw. Inlined into
// DrawUserPrimitives, its one caller, which then makes no call for it.
__attribute__((always_inline)) inline bool Device::AppendFew(D3DPRIMITIVETYPE type,
                                                             UINT count,
                                                             const void* data) {
    static_assert(kFewShapeIndices == kFewIndexSpan);
    const FewShape& shape = kFewShapes[type];
    const UINT n = count * shape.mul + shape.add;
    if (n > kFewVerticesMax ||
        reinterpret_cast<uintptr_t>(data) % alignof(uint32_t) != 0)
        return false;
    const UINT indices = count * shape.per;
    const Move move = Begin(ClassOf(type), false);
    if (batchVertexCount_ + n > kBatchVertexMax ||
        batchIndexCount_ + indices > kBatchIndexMax)
        Flush();
    const UINT base = batchVertexCount_;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    Vertex* out = &batchVertex_[batchFirstVertex_ + base];
    switch (move) {
        case Move::kNone: TakeFewVertices<Move::kNone>(in, n, out); break;
        case Move::kTranslate: TakeFewVertices<Move::kTranslate>(in, n, out); break;
        case Move::kTransform: MoveFewVertices(in, n, out); break;
    }
    uint16_t* indexOut = &batchIndex_[batchFirstIndex_ + batchIndexCount_];
    for (UINT group = 0; group < indices; group += 8)
        for (UINT i = group; i < group + 8; ++i)
            indexOut[i] = (uint16_t)(base + shape.indices[i]);
    batchVertexCount_ += n;
    batchIndexCount_ += indices;
    return true;
}

void Device::Append(D3DPRIMITIVETYPE type, UINT count,
                    const VertexSource& src) {
    const PrimClass cls = ClassOf(type);
    const UINT per = IndicesPer(cls);
    const UINT n = VerticesOf(type, count);
    const UINT indices = per * count;
    if (n > kBatchVertexMax || indices > kBatchIndexMax) {
        AppendExpanded(type, count, src);
        return;
    }
    const Move move = Begin(cls, src.layout->pretransformed);
    if (batchVertexCount_ + n > kBatchVertexMax ||
        batchIndexCount_ + indices > kBatchIndexMax)
        Flush();
    const UINT base = batchVertexCount_;
    Vertex* v = &batchVertex_[batchFirstVertex_ + base];
    ConvertVertices(*src.layout, src.data, src.stride, n, v);
    if (move == Move::kTranslate)
        TranslateByWorld(v, n);
    else if (move == Move::kTransform)
        MoveByWorld(v, n);
    NoteDepths(v, n);
    ListIndices(type, count, (uint16_t)base,
                &batchIndex_[batchFirstIndex_ + batchIndexCount_]);
    batchVertexCount_ += n;
    batchIndexCount_ += indices;
}

// A draw too large for one batch goes in primitive by primitive.
void Device::AppendExpanded(D3DPRIMITIVETYPE type, UINT count,
                            const VertexSource& src) {
    const Move move = Begin(ClassOf(type), src.layout->pretransformed);
    UINT v[3];
    for (UINT p = 0; p < count; ++p) {
        const int per = PrimitiveVertices(type, p, v);
        if (batchVertexCount_ + per > kBatchVertexMax) Flush();
        for (int k = 0; k < per; ++k) {
            Vertex* out = &batchVertex_[batchFirstVertex_ + batchVertexCount_];
            ConvertVertices(*src.layout, src.data + (size_t)v[k] * src.stride,
                            src.stride, 1, out);
            if (move == Move::kTranslate)
                TranslateByWorld(out, 1);
            else if (move == Move::kTransform)
                MoveByWorld(out, 1);
            NoteDepths(out, 1);
            batchIndex_[batchFirstIndex_ + batchIndexCount_++] =
                (uint16_t)batchVertexCount_++;
        }
    }
}

void Device::Flush() {
    if (batchIndexCount_ == 0) return;
    const UINT vertices = batchVertexCount_, indices = batchIndexCount_;
    Vertex* const v = &batchVertex_[batchFirstVertex_];
    uint16_t* const ix = &batchIndex_[batchFirstIndex_];
    batchVertexCount_ = batchIndexCount_ = 0;
    if (!MakeCurrent()) return;
    DrawState state = batchState_;
    DepthKey depthKey;
    const bool deferDepth =
        DefersDepth(state, batchPretransformed_, vertices, &depthKey);
    if (deferDepth) state.depth.enable = D3DZB_FALSE;
    BeforeDraw(state);
    if (!ApplyGLState(state, batchPretransformed_)) return;
    if (batchClass_ == PrimClass::kTriangles &&
        batchState_.program.shadeMode == D3DSHADE_FLAT)
        FirstVertexLast(ix, indices);
    const bool kept = deferDepth && KeepDeferredDepth(batchState_, depthKey,
                                                      batchClass_, vertices,
                                                      indices);
    DrawBatchData(batchClass_, v, vertices, ix, indices);
    ++glDrawCalls_;
    if (kept) StartBatch();
}

// Vertices and indices of a batch drawn through the batch's vertex array,
// with the OpenGL state already applied.
void Device::DrawBatchData(PrimClass cls, const Vertex* vertices, UINT vertexCount,
                           const uint16_t* indices, UINT indexCount) {
    glBindVertexArray(batchArray_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices_);
    // Over the start of the storage made at start-up: new storage would
    // have the driver allocate and free a buffer for every batch, and a
    // new offset each time would have it build its vertex fetch again.
    // OpenGL keeps what earlier draws read from it.
    glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)vertexCount * sizeof(Vertex),
                    vertices);
    // Indexed even when the indices merely count up: a software
    // rasteriser's indexed path shades each vertex once.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    (GLsizeiptr)indexCount * sizeof(uint16_t), indices);
    glDrawElements(ClassMode(cls), (GLsizei)indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void Device::DrawDirect(D3DPRIMITIVETYPE type, UINT count, UINT firstByte) {
    Flush();
    SyncBatchState(false);
    if (!MakeCurrent()) return;
    BeforeDraw(batchState_);
    if (!ApplyGLState(batchState_, false)) return;
    const GLuint buffer = stream_->Prepare();
    if (!buffer) return;
    glBindVertexArray(directArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    PointAttributes(firstByte, (GLsizei)streamStride_);
    glDrawArrays(ModeOf(type), 0, (GLsizei)count);
    ++glDrawCalls_;
}

// The bound vertex array reads Vertex records (colour as BGRA bytes,
// 0xAARRGGBB in little-endian memory) from the bound GL_ARRAY_BUFFER,
// starting at byte first.
void Device::PointAttributes(GLintptr first, GLsizei stride) {
    const char* base = reinterpret_cast<const char*>(first);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, base);
    glVertexAttribPointer(kAttribDiffuse, kDiffuseSize, GL_UNSIGNED_BYTE, GL_TRUE,
                          stride, base + 12);
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          base + 16);
}

// The texture is no longer bound (it would be held), but the batch or the
// OpenGL state may still name it: send what uses it, and let no later
// texture at the same address pass for it.
void Device::ForgetTexture(Texture* texture) {
    if (batchState_.texture == texture) {
        Flush();
        batchState_.texture = nullptr;
        stateChanged_ = true;
    }
    if (applied_.texture == texture) {
        applied_.texture = nullptr;
        dirty_ |= kDirtyTexture | kDirtyProgram;
    }
    // Depth still owed by draws with it is drawn while it exists.
    if (DeferredDepthUses(texture)) {
        if (MakeCurrent()) {
            if (dirty_ & kDirtyFramebuffer) ApplyFramebuffer();
            ResolveDepthClear();
        } else {
            ForgetKeptDraws();  // nothing can be drawn any more
        }
    }
}

}  // namespace kr::d3d9
