/*
 * d3d9/device_depth_defer.cpp - draws that cannot fail the depth test are
 * drawn without it, and their depth is written only if a later draw needs
 * it.
 *
 * After a whole depth clear to 1.0 the clear waits (device_clear.cpp). A
 * 2D frame then draws everything at one depth with the test LESSEQUAL (or
 * ALWAYS): every pixel of every draw passes, against the cleared 1.0 and
 * against the same depth written before. Such a draw is sent with depth
 * off, which on a software rasteriser saves the test, the write and (in a
 * deeper window buffer) the rounding of every pixel. What it would have
 * written is kept: its state, and its vertices and indices where the batch
 * was built (the next batch is built after them, so nothing is copied for
 * a replay that most frames never need). A draw that does depend on depth
 * (another depth, another test, an alpha test, a large buffer drawn
 * directly) first has the clear done and the kept draws drawn again into
 * depth alone, with their own states and colour writes off, so it meets
 * exactly the depth it would have met; so does the draw that would keep
 * more than kKeptVertexMax vertices. A device that had to do so skips
 * this for the next kCooldownClears whole clears, so that a game that
 * mixes both kinds each frame (or draws that much) does not pay for it
 * twice.
 *
 * A draw's depth is one value when the combined transform gives every
 * vertex the same clip z and w whatever its x and y (the z and w columns
 * have zero x and y rows, as under this library's camera) and all its
 * vertices have the same z; it then passes LESSEQUAL against itself and
 * against 1.0 wherever it is not clipped.
 *
 * Depends on: device.h, gl_api.h.
 */
#include <string.h>

#include "d3d9/device.h"

namespace kr::d3d9 {
namespace {

constexpr int kCooldownClears = 60;
// At most this many vertices wait for a replay (131,072 quads, 12 MiB): a
// frame that draws more has the clear done and its depth drawn (and then
// waits out the cooldown), rather than writing ever more memory for a
// replay it may never need.
constexpr UINT kKeptVertexMax = 8 * 65536;

}  // namespace

// Whether a batch of n vertices drawn with state s can go without the
// depth test; sets key to the depth it would write.
bool Device::DefersDepth(const DrawState& s, bool pretransformed, UINT n,
                         DepthKey* key) const {
    if (!depthClearPending_ || pendingDepth_ != 1.0f || !depth_ ||
        s.depth.enable == D3DZB_FALSE || deferCooldown_ > 0 || pretransformed ||
        n == 0)
        return false;
    if (s.depth.func != D3DCMP_LESSEQUAL && s.depth.func != D3DCMP_ALWAYS)
        return false;
    // A discarded pixel writes no depth: which ones depend on the texture.
    if (s.program.alphaTestEnable && s.program.alphaFunc != D3DCMP_ALWAYS)
        return false;
    // All vertices at one z, as the batch noted them (never a NaN).
    if (!BatchDepthIsOne()) return false;
    if ((deferredDepthCount_ > 0 ? keptVertexEnd_ : 0) + n > kKeptVertexMax)
        return false;
    // The transform the programs get (see ApplyMatrix).
    float worldView[16], wvp[16];
    MultiplyMatrices(&s.world.m[0][0], &s.view.m[0][0], worldView);
    MultiplyMatrices(worldView, &s.projection.m[0][0], wvp);
    if (wvp[2] != 0.0f || wvp[6] != 0.0f || wvp[3] != 0.0f || wvp[7] != 0.0f)
        return false;
    *key = DepthKey{{batchZ_, wvp[10], wvp[14], wvp[11], wvp[15]}};
    // Against a depth written before at another value the test could fail.
    if (deferredDepthCount_ > 0 && !deferredKey_.Same(*key)) return false;
    return true;
}

bool Device::DepthKey::Same(const DepthKey& other) const {
    return memcmp(values, other.values, sizeof values) == 0;
}

// Keeps what the batch just drawn would have written into depth.
bool Device::KeepDeferredDepth(const DrawState& s, const DepthKey& key,
                               PrimClass cls, UINT vertexCount,
                               UINT indexCount) {
    if (s.depth.write == FALSE) return false;
    deferredKey_ = key;
    if (deferredDepthCount_ == deferredDepth_.size()) deferredDepth_.emplace_back();
    deferredDepth_[deferredDepthCount_++] =
        DeferredDraw{s, cls, batchFirstVertex_, vertexCount, batchFirstIndex_,
                     indexCount};
    keptVertexEnd_ = batchFirstVertex_ + vertexCount;
    keptIndexEnd_ = batchFirstIndex_ + indexCount;
    return true;
}

// A whole depth clear makes the kept draws moot.
void Device::DropDeferredDepth() {
    ForgetKeptDraws();
    if (deferCooldown_ > 0) --deferCooldown_;
}

// A batch being built stays where it is; the next one starts at 0.
void Device::ForgetKeptDraws() {
    deferredDepthCount_ = 0;
    if (batchIndexCount_ == 0) StartBatch();
}

bool Device::DeferredDepthUses(const Texture* texture) const {
    for (size_t i = 0; i < deferredDepthCount_; ++i)
        if (deferredDepth_[i].state.texture == texture) return true;
    return false;
}

// Right after the deferred clear: the kept draws, into depth only.
void Device::ReplayDeferredDepth() {
    if (deferredDepthCount_ == 0) return;
    const size_t count = deferredDepthCount_;
    deferredDepthCount_ = 0;
    deferCooldown_ = kCooldownClears;
    for (size_t i = 0; i < count; ++i) {
        const DeferredDraw& d = deferredDepth_[i];
        DrawState s = d.state;
        s.colorWrite = 0;
        if (!ApplyGLState(s, false)) continue;
        DrawBatchData(d.cls, &batchVertex_[d.firstVertex], d.vertexCount,
                      &batchIndex_[d.firstIndex], d.indexCount);
    }
    ForgetKeptDraws();
}

}  // namespace kr::d3d9
