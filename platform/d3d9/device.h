/*
 * d3d9/device.h - IDirect3DDevice9 on an OpenGL 3.3 core context (internal
 * to the Direct3D 9 stand-in and its test controls).
 *
 * The back buffer is the window's own framebuffer whenever that is exactly
 * what was asked for (the drawable's size, 8-bit RGBA, the depth bits, and
 * no other device on the window): Present then only swaps. Otherwise it is
 * a framebuffer object of exactly the asked size, 8-bit RGBA with a 16-bit
 * depth buffer, stored with the top row in framebuffer row 0, and Present
 * copies it, turned the right way up and scaled, to the window. The choice
 * is made again after each Present (a window may change size) and shows in
 * nothing a game can see: the pixels, states and readbacks are the same.
 *
 * States are kept in Direct3D 9's numbering with its defaults. Draws are
 * batched (see device_draw.cpp): a batch records the DrawState (everything
 * drawing depends on) it was started under, and a draw joins it when the
 * state at that draw compares equal, however often states changed and
 * changed back in between. Setters therefore never flush; a draw under a
 * different state does, and so do a buffer or texture lock, Clear,
 * EndScene, Present and a readback. A batch reaches OpenGL with its own
 * recorded state, applied by the groups that differ from what OpenGL was
 * last given. (The vertex format and stream source are not part of the
 * state: batched vertices are already converted.)
 *
 * The implementation is split by concern: device.cpp (creation, lifetime,
 * back buffer, scene, Present), device_clear.cpp (Clear), device_warmup.cpp
 * (the variants built at creation), device_states.cpp (state tables,
 * defaults, getters and setters), device_gl_state.cpp (Direct3D states to
 * OpenGL), device_draw.cpp (vertex data, batching, draws, capture),
 * device_depth_defer.cpp (draws that go without the depth test they
 * cannot fail), device_reset.cpp (the lost device and Reset).
 *
 * Depends on: gl_api.h, shaders.h, texture.h, vertex_buffer.h,
 * vertex_format.h, world_move.h, host/host.h, win32/win32_internal.h.
 */
#ifndef KR_PLATFORM_D3D9_DEVICE_H
#define KR_PLATFORM_D3D9_DEVICE_H

#include <stdint.h>

#include <vector>

#include "d3d9/gl_api.h"
#include "d3d9/lifetime.h"
#include "d3d9/shaders.h"
#include "d3d9/texture.h"
#include "d3d9/vertex_buffer.h"
#include "d3d9/vertex_format.h"
#include "d3d9/world_move.h"
#include "host/host.h"
#include "platform/d3d9.h"

namespace kr::d3d9 {

// Everything a draw depends on besides its vertices, grouped as OpenGL
// state is applied. Compared bytewise, so it has no padding (see the
// static_assert) and is always filled whole.
struct DrawState {
    struct Program {
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        DWORD alphaTestEnable, alphaFunc, shadeMode;
    } program;
    struct Factors {
        DWORD textureFactor, constant, alphaRef;
    } factors;
    struct Blend {
        DWORD enable, src, dest, op, factor;
        DWORD separate, srcAlpha, destAlpha, opAlpha;
    } blend;
    struct Depth {
        DWORD enable, write, func;
    } depth;
    struct Raster {
        DWORD cull, fill;
    } raster;
    DWORD colorWrite;
    struct Sampler {
        DWORD minFilter, magFilter, addressU, addressV, border;
    } sampler;
    Texture* texture;  // stage 0
    D3DMATRIX world, view, projection;
};
static_assert(sizeof(DrawState) ==
                  32 * sizeof(DWORD) + sizeof(Texture*) + 3 * sizeof(D3DMATRIX),
              "DrawState is compared bytewise and must have no padding");

extern const D3DMATRIX kIdentityMatrix;

// out = a x b for row-major 4x4 matrices, each element evaluated in double
// and rounded once: the product the programs are given.
void MultiplyMatrices(const float a[16], const float b[16], float out[16]);

// One draw call as the device received it, with the vertices it read
// (after resolving the stream source and the vertex format).
struct CapturedDraw {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    std::vector<Vertex> vertices;
};

// What CreateDevice and Reset take from the presentation parameters.
struct BackBufferShape {
    UINT width, height;  // a size of 0 made the client area's
    bool depth;          // automatic 16-bit depth buffer
    bool opaque;         // X8R8G8B8
    UINT interval;       // swap interval
};
// Checks the parameters for a back buffer on the window; D3D_OK and the
// shape, or the failure CreateDevice gives. The size limit of the driver
// is checked apart, with a context current.
HRESULT ShapeOf(host::Window* window, const D3DPRESENT_PARAMETERS& params,
                BackBufferShape* out);
// Writes back what Direct3D 9 fills in: the size, the format and the count.
void WriteBackShape(const BackBufferShape& shape, D3DPRESENT_PARAMETERS* params);

class Device final : public IDirect3DDevice9 {
public:
    // Checks the parameters, makes the context and the back buffer; fills
    // in the sizes and counts Direct3D 9 would write back.
    static HRESULT Create(HWND window, D3DPRESENT_PARAMETERS* params,
                          Device** out);

    // ---- IUnknown ----
    ULONG AddRef() override;
    ULONG Release() override;

    // ---- IDirect3DDevice9 ----
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags,
                  D3DCOLOR Color, float Z, DWORD Stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect,
                    HWND hDestWindowOverride, const void* pDirtyRegion) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State,
                         const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State,
                         D3DMATRIX* pMatrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                 DWORD Value) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                 DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                            DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                            DWORD* pValue) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF,
                               D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer,
                               HANDLE* pSharedHandle) override;
    HRESULT SetStreamSource(UINT StreamNumber,
                            IDirect3DVertexBuffer9* pStreamData,
                            UINT OffsetInBytes, UINT Stride) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                          UINT PrimitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType,
                            UINT PrimitiveCount,
                            const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture,
                          HANDLE* pSharedHandle) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    // device_reset.cpp
    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;

    // ---- inside the layer ----
    // Holds of the device's textures and buffers (see lifetime.h).
    void Hold();
    void Unhold();
    // Makes the context current on the window; false when the window is
    // gone (OpenGL work is then skipped).
    bool MakeCurrent();
    // Sends batched draws to OpenGL.
    void Flush();
    // A texture of this device is going away: pending draws that use it
    // are sent first, and nothing keeps its address.
    void ForgetTexture(Texture* texture);
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    // The framebuffer drawn into: 0 while the window's is the back buffer.
    GLuint target() const { return onWindow_ ? 0 : framebuffer_; }
    bool onWindow() const { return onWindow_; }
    // Rows counted from the bottom, as in the window's framebuffer.
    bool bottomUp() const { return onWindow_; }
    // Whether depths are rounded to 16 bits in the programs (the window's
    // deeper depth buffer stands in for the 16-bit one).
    bool RoundsDepth() const { return onWindow_ && windowDepthRounded_; }

    // A D3DPOOL_DEFAULT texture or buffer of this device was made (+1) or
    // went (-1): Reset is refused while any exists.
    void CountDefaultPool(int delta) { defaultPoolObjects_ += delta; }

    // ---- for the test controls ----
    // The device is lost until EndLoss, and then needs a Reset.
    void Lose() { loss_ = Loss::kLost; }
    void EndLoss() {
        if (loss_ == Loss::kLost) loss_ = Loss::kNotReset;
    }
    // Fences of the frames presented last that the device still holds, and
    // how many earlier frames Present has waited for.
    int frameFencesHeld() const {
        return (frameFences_[0] != nullptr) + (frameFences_[1] != nullptr);
    }
    uint64_t frameFencesWaited() const { return frameFencesWaited_; }
    // The back buffer as 0xAARRGGBB, top row first.
    bool ReadBackBuffer(std::vector<uint32_t>* pixels);
    // One pixel of it; waits for every draw before.
    bool ReadBackPixel(int x, int y, uint32_t* pixel);
    void SetKeepPresented(bool keep) { keepPresented_ = keep; }
    // The window's pixels at the last Present made while keeping was on,
    // 0xAARRGGBB, top row first.
    const std::vector<uint32_t>& presented() const { return presented_; }
    int presentedWidth() const { return presentedWidth_; }
    int presentedHeight() const { return presentedHeight_; }
    void SetCaptureDraws(bool capture) {
        capture_ = capture;
        NoteDrawPaths();
    }
    std::vector<CapturedDraw>& capturedDraws() { return captured_; }
    // The vertices of the batch not yet sent, as they were moved when they
    // joined, and whether they all have one depth.
    const Vertex* pendingVertices() const { return &batchVertex_[batchFirstVertex_]; }
    UINT pendingVertexCount() const { return batchVertexCount_; }
    bool pendingDepthIsOne() const { return BatchDepthIsOne(); }
    // OpenGL draw calls made since creation (or the last reset).
    uint64_t glDrawCalls() const { return glDrawCalls_; }
    void ResetGLDrawCalls() { glDrawCalls_ = 0; }
    // Copies of the back buffer into the window Present made.
    uint64_t presentCopies() const { return presentCopies_; }
    // Programs compiled so far.
    size_t programCount() const { return programs_.size(); }
    // The device created last that is still alive, or null.
    static Device* Latest();
    static int LiveCount();

private:
    // Groups of OpenGL state. Set in dirty_ when OpenGL's copy is known to
    // be stale; otherwise found by comparing DrawStates.
    enum Dirty : uint32_t {
        kDirtyProgram = 1u << 0,    // stage 0, alpha test, shading, texture
        kDirtyMatrix = 1u << 1,     // transforms, pretransformed vertices
        kDirtyFactors = 1u << 2,    // texture factor, constant, alpha ref
        kDirtyBlend = 1u << 3,
        kDirtyDepth = 1u << 4,
        kDirtyRaster = 1u << 5,     // culling, fill mode
        kDirtyColorMask = 1u << 6,
        kDirtyTexture = 1u << 7,
        kDirtySampler = 1u << 8,
        kDirtyFramebuffer = 1u << 9,
        kDirtyAll = (1u << 10) - 1,
    };
    enum class PrimClass : uint8_t { kNone, kPoints, kLines, kTriangles };

    // Where a draw's vertices come from.
    struct VertexSource {
        const uint8_t* data;  // first vertex of the draw
        UINT stride;
        const VertexLayout* layout;
    };

    Device(HWND window, host::GLContext* context, UINT width, UINT height,
           bool depth, bool opaque, UINT interval);
    ~Device();
    bool InitGL();
    // device_warmup.cpp: the variants the library draws with, built now.
    void WarmUp();
    bool CreateOffscreen();
    // Whether the window's framebuffer can be the back buffer now; switches
    // to it or away from it (the context is current).
    bool WindowFits();
    void SelectTarget();
    // Copies one row-major readback of the window's framebuffer (bottom
    // row first) into top-row-first order.
    static void FlipRows(uint32_t* pixels, int width, int height);
    void DestroyGL();
    // Waits until the GPU has finished the frame before last, then marks
    // where the frame just presented ends (Present).
    void FenceFrame();
    void DestroyIfUnreferenced();
    void DropBindings();

    // device_states.cpp
    void SetDefaultStates();
    static uint32_t DirtyOfRenderState(DWORD state);
    void SetChanged(DWORD* slot, DWORD value, uint32_t dirty);
    DrawState CurrentDrawState() const;
    // SetTransform's world; a translation that follows a translation (or
    // the identity) writes its row alone, any other world is compared and
    // kept whole (SetWholeWorld).
    void SetWorld(const D3DMATRIX& matrix);
    void SetWholeWorld(const D3DMATRIX& matrix);
    // SetFVF with another format than the current one.
    HRESULT ChangeFVF(DWORD FVF);

    // device_gl_state.cpp
    static uint32_t DifferingGroups(const DrawState& a, const DrawState& b);
    bool ApplyGLState(const DrawState& s, bool pretransformed);
    void ApplyFramebuffer();
    // Write masks, sent only when they differ from what OpenGL holds.
    void SetGLColourMask(DWORD mask);
    void SetGLDepthWrite(bool write);
    void ApplyProgram(const DrawState& s);
    void ApplyMatrix(const DrawState& s, bool pretransformed);
    void ApplyFactors(const DrawState& s);
    void ApplyBlend(const DrawState& s);
    void ApplyDepth(const DrawState& s);
    void ApplyRaster(const DrawState& s);
    void ApplyColorMask(const DrawState& s);
    void ApplyTexture(const DrawState& s);
    void ApplySampler(const DrawState& s);

    // device_clear.cpp
    void ClearRects(DWORD count, const D3DRECT* rects, GLbitfield bits);
    void ResolveDepthClear();
    void PrepareDepthClear(float depth);
    // Before a draw reaches OpenGL with state s: a pending depth clear is
    // done if the draw tests depth.
    void BeforeDraw(const DrawState& s);
    void FillDepth(DWORD count, const D3DRECT* rects, float z);

    // device_draw.cpp
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT count, const VertexSource& src);
    void Capture(D3DPRIMITIVETYPE type, UINT count, const VertexSource& src);
    void Append(D3DPRIMITIVETYPE type, UINT count, const VertexSource& src);
    void AppendExpanded(D3DPRIMITIVETYPE type, UINT count,
                        const VertexSource& src);
    void DrawDirect(D3DPRIMITIVETYPE type, UINT count, UINT firstByte);
    void PointAttributes(GLintptr first, GLsizei stride);
    void DrawBatchData(PrimClass cls, const Vertex* vertices, UINT vertexCount,
                       const uint16_t* indices, UINT indexCount);
    // How a draw joining the batch must move its vertices on the CPU.
    enum class Move : uint8_t { kNone, kTranslate, kTransform };
    Move Begin(PrimClass cls, bool pretransformed);
    static PrimClass ClassOf(D3DPRIMITIVETYPE type) {
        return type == D3DPT_POINTLIST ? PrimClass::kPoints
               : type <= D3DPT_LINESTRIP ? PrimClass::kLines
                                         : PrimClass::kTriangles;
    }
    static UINT IndicesPer(PrimClass cls) {
        return cls == PrimClass::kPoints ? 1 : cls == PrimClass::kLines ? 2 : 3;
    }
    static GLenum ClassMode(PrimClass cls) {
        return cls == PrimClass::kPoints ? GL_POINTS
               : cls == PrimClass::kLines ? GL_LINES
                                          : GL_TRIANGLES;
    }
    void SyncBatchState(bool foldWorld);
    void MoveByWorld(Vertex* v, UINT n) const;
    void TranslateByWorld(Vertex* v, UINT n) const;
    static constexpr UINT kFewPrimitivesMax = 6, kFewVerticesMax = 8;
    static constexpr UINT kFewIndexSpan = 24;  // >= 3 x kFewPrimitivesMax
    bool AppendFew(D3DPRIMITIVETYPE type, UINT count, const void* data);
    bool JoinQuad(const void* data);
    HRESULT DrawUserPrimitives(D3DPRIMITIVETYPE type, UINT count, const void* data,
                               UINT stride);
    template <Move kMove>
    void TakeFewVertices(const uint8_t* data, UINT n, Vertex* out);
    void MoveFewVertices(const uint8_t* data, UINT n, Vertex* out);
    // Notes the z of vertices joining the batch (see batchZ_).
    void NoteDepths(const Vertex* v, UINT n);
    bool BatchDepthIsOne() const;
    // Where the next batch starts in batchVertex_ and batchIndex_: after
    // the batches kept for a depth replay, or at 0.
    void StartBatch();

    // device_depth_defer.cpp: depth deferred past a pending clear. The one
    // depth a deferred draw writes is given by its vertices' z and the z
    // and w columns of its transform.
    struct DepthKey {
        float values[5];
        bool Same(const DepthKey& other) const;
    };
    // A flushed batch whose depth is still owed: its vertices and indices
    // stay where the batch was built, in batchVertex_ and batchIndex_.
    struct DeferredDraw {
        DrawState state;
        PrimClass cls;
        UINT firstVertex, vertexCount, firstIndex, indexCount;
    };
    bool DefersDepth(const DrawState& s, bool pretransformed, UINT n,
                     DepthKey* key) const;
    // Keeps the batch just drawn (at the batch's first vertex and index);
    // false when its depth is not owed after all (no depth writes).
    bool KeepDeferredDepth(const DrawState& s, const DepthKey& key, PrimClass cls,
                           UINT vertexCount, UINT indexCount);
    void DropDeferredDepth();
    // No kept draw is owed any more: their storage is free again.
    void ForgetKeptDraws();
    bool DeferredDepthUses(const Texture* texture) const;
    void ReplayDeferredDepth();

    // Identity and lifetime.
    HWND window_;
    host::GLContext* context_;
    UINT width_, height_;
    bool depth_;     // automatic 16-bit depth buffer
    bool opaque_;    // X8R8G8B8: alpha reads back as 0xFF
    UINT interval_;  // swap interval Present uses
    RefCounts counts_;
    bool inScene_ = false;

    // Lost device (device_reset.cpp): kLost until the loss ends, then
    // kNotReset until a Reset succeeds.
    enum class Loss : uint8_t { kNone, kLost, kNotReset };
    Loss loss_ = Loss::kNone;
    int defaultPoolObjects_ = 0;
    // The ends of the last two frames presented: frameFences_[nextFence_]
    // is the older one.
    GLsync frameFences_[2] = {};
    int nextFence_ = 0;
    uint64_t frameFencesWaited_ = 0;

    // Direct3D state.
    DWORD renderStates_[KR_D3DRS_COUNT];
    DWORD stageStates_[KR_D3D_STAGE_COUNT][KR_D3DTSS_COUNT];
    DWORD samplerStates_[KR_D3D_SAMPLER_COUNT][KR_D3DSAMP_COUNT];
    D3DMATRIX world_, view_, projection_, textureMatrices_[8];
    WorldKind worldKind_ = WorldKind::kIdentity;  // of world_, decided when set
    DWORD fvf_ = 0;
    VertexLayout layout_;  // of fvf_
    // Which short paths a draw from system memory may take, derived from
    // the format, the capture and the pending batch by NoteDrawPaths
    // whenever one of them changes. fewReady_: the device's own layout,
    // not captured (AppendFew). quadsJoin_: that, and a pending batch of
    // untransformed triangles with the world folded in, what a quad needs
    // for JoinQuad besides an unchanged state.
    bool fewReady_ = false;
    bool quadsJoin_ = false;
    void NoteDrawPaths() {
        fewReady_ = layout_.native && !capture_;
        quadsJoin_ = fewReady_ && batchWorldFolded_ &&
                     batchClass_ == PrimClass::kTriangles && !batchPretransformed_;
    }
    Texture* textures_[KR_D3D_SAMPLER_COUNT] = {};
    VertexBuffer* stream_ = nullptr;
    UINT streamOffset_ = 0, streamStride_ = 0;

    // OpenGL objects and what is applied to them.
    bool onWindow_ = false;      // the window's framebuffer is the back buffer
    bool windowFormat_ = false;  // its formats are the back buffer's
    bool windowDepthRounded_ = false;  // its depth is deeper, and rounded
    GLuint framebuffer_ = 0, colourBuffer_ = 0, depthBuffer_ = 0;
    GLuint batchArray_ = 0, batchVertices_ = 0, batchIndices_ = 0;
    GLuint directArray_ = 0, fillArray_ = 0;
    GLuint sampler_ = 0;
    ProgramCache programs_;
    Program* program_ = nullptr;
    uint32_t dirty_ = kDirtyAll;
    DrawState applied_ = {};  // what OpenGL was last given, outside dirty_
    // What OpenGL holds of the state Clear also sets (OpenGL's defaults,
    // and InitGL's clear values).
    DWORD glColourMask_ = 0xF;
    bool glDepthWrite_ = true;
    D3DCOLOR glClearColour_ = 0xFF000000u;
    float glClearDepth_ = 1.0f;
    // A whole-buffer depth clear not yet sent (see Clear), and its depth.
    bool depthClearPending_ = false;
    float pendingDepth_ = 1.0f;
    // Draws sent without the depth test since that clear whose depth
    // writes are still owed (the first deferredDepthCount_ entries), where
    // the data they keep in the batch storage ends, the depth they write,
    // and how many whole clears to wait before deferring again.
    std::vector<DeferredDraw> deferredDepth_;
    size_t deferredDepthCount_ = 0;
    UINT keptVertexEnd_ = 0, keptIndexEnd_ = 0;
    DepthKey deferredKey_ = {};
    int deferCooldown_ = 0;
    // Serials of the transforms and factors OpenGL was given; programs
    // remember the ones they were last given (see Program).
    uint64_t matrixSerial_ = 1, factorSerial_ = 1;
    uint64_t wvpKey_ = 0;  // (matrixSerial_ << 1 | pretransformed) of wvp_
    float wvp_[16] = {};

    // The batch: vertices in system memory and 16-bit indices into them,
    // from batchFirstVertex_ and batchFirstIndex_ of the storage (batches
    // kept for a depth replay lie before them). The storage always has
    // room for a whole batch from there.
    static constexpr UINT kBatchVertexMax = 65536;
    static constexpr UINT kBatchIndexMax = 3 * kBatchVertexMax;
    // Room for a batch's indices: a small draw writes kFewIndexSpan whole.
    static constexpr UINT kBatchIndexSpace = kBatchIndexMax + kFewIndexSpan;
    std::vector<Vertex> batchVertex_;
    std::vector<uint16_t> batchIndex_;
    UINT batchFirstVertex_ = 0, batchFirstIndex_ = 0;
    UINT batchVertexCount_ = 0, batchIndexCount_ = 0;
    // The z of the batch's first vertex, and the bits in which the others'
    // differ from it, or-ed together: whether all have one depth, what
    // deferring its depth asks (BatchDepthIsOne).
    float batchZ_ = 0.0f;
    uint32_t batchZDiffer_ = 0;
    PrimClass batchClass_ = PrimClass::kNone;
    bool batchPretransformed_ = false;
    // The state the batch is drawn with. While stateChanged_ is false it
    // equals the current state, but for a world transform folded into the
    // vertices; a setter that really changes a value drawing depends on
    // sets stateChanged_, and the next draw compares. A new world sets
    // worldChanged_ instead: it matters only to a batch whose state holds
    // the world.
    DrawState batchState_ = {};
    bool stateChanged_ = true;
    bool worldChanged_ = false;
    // batchState_ has the identity for its world: its vertices were moved
    // by their world on the CPU.
    bool batchWorldFolded_ = false;

    // Test controls.
    bool keepPresented_ = false;
    std::vector<uint32_t> presented_;
    int presentedWidth_ = 0, presentedHeight_ = 0;
    bool capture_ = false;
    std::vector<CapturedDraw> captured_;
    uint64_t glDrawCalls_ = 0;
    uint64_t presentCopies_ = 0;
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_DEVICE_H
