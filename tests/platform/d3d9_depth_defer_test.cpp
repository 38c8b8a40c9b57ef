// Draws that cannot fail the depth test may go without it, but every
// later draw must still meet the depth they would have written: a shape
// drawn at one depth after a whole clear, then, as a draw of its own, a
// second one under each kind of state that depends on it. Each case starts
// on a new device.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "d3d9_fixture.h"

namespace {

using kr::test::SameColour;
using kr::test::Identity;
using kr::test::Vtx;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class D3D9DepthDefer;

struct Case {
    const char* name;
    // The red square at depth 0.5, drawn first.
    DWORD firstWrite;
    bool firstTextured;
    // Draws the blue square over part of it.
    std::function<void(D3D9DepthDefer&)> then;
    uint32_t redOnly, overlap, blueOnly;  // where only red is, both, only blue
};

class D3D9DepthDefer : public kr::test::D3D9Test,
                       public ::testing::WithParamInterface<Case> {
public:
    void Blue(float z) { Quad(20, 20, 56, 44, kBlue, z); }
    void SetFunc(DWORD func) { device_->SetRenderState(D3DRS_ZFUNC, func); }
    IDirect3DDevice9* device() { return device_; }
    // The blue square from a vertex buffer too large for the batch.
    void BlueFromLargeBuffer(float z) {
        std::vector<Vtx> list(4096, Px(0, 0, kBlack, z));
        const Vtx a = Px(20, 20, kBlue, z), b = Px(56, 20, kBlue, z),
                  c = Px(20, 44, kBlue, z), d = Px(56, 44, kBlue, z);
        const Vtx quad[6] = {a, b, c, c, b, d};
        std::copy(quad, quad + 6, list.begin());
        IDirect3DVertexBuffer9* buffer = nullptr;
        const UINT bytes = (UINT)(list.size() * sizeof(Vtx));
        ASSERT_EQ(device_->CreateVertexBuffer(bytes, 0, kr::test::kFvf, D3DPOOL_MANAGED,
                                              &buffer, nullptr),
                  D3D_OK);
        void* p = nullptr;
        buffer->Lock(0, 0, &p, 0);
        memcpy(p, list.data(), bytes);
        buffer->Unlock();
        device_->SetStreamSource(0, buffer, 0, sizeof(Vtx));
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, (UINT)list.size() / 3);
        device_->SetStreamSource(0, nullptr, 0, 0);
        buffer->Release();
    }
};

TEST_P(D3D9DepthDefer, LaterDrawsMeetTheDepthOfEarlierOnes) {
    const Case& c = GetParam();
    PlainStates();
    IDirect3DTexture9* texture = nullptr;
    if (c.firstTextured) {
        ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                         &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        *static_cast<uint32_t*>(locked.pBits) = kRed;
        texture->UnlockRect(0);
        device_->SetTexture(0, texture);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    }
    ClearTo(kBlack);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, c.firstWrite);
    Quad(8, 8, 40, 40, c.firstTextured ? 0xFFFFFFFF : kRed, 0.5f);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (texture) {
        device_->SetTexture(0, nullptr);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        texture->Release();  // its draw is still pending in the batch
    }
    // A state that changes no pixel, so that the blue square is a draw of
    // its own and not part of the red one's.
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF123456);
    c.then(*this);
    const kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
    EXPECT_TRUE(SameColour(image.At(12, 12), c.redOnly)) << "red alone";
    EXPECT_TRUE(SameColour(image.At(30, 30), c.overlap)) << "overlap";
    EXPECT_TRUE(SameColour(image.At(50, 40), c.blueOnly)) << "blue alone";
}

const Case kCases[] = {
    {"farther_is_hidden", TRUE, false, [](D3D9DepthDefer& t) { t.Blue(0.8f); }, kRed, kRed, kBlue},
    {"nearer_shows", TRUE, false, [](D3D9DepthDefer& t) { t.Blue(0.3f); }, kRed, kBlue, kBlue},
    {"same_depth_lessequal_shows", TRUE, false, [](D3D9DepthDefer& t) { t.Blue(0.5f); },
     kRed, kBlue, kBlue},
    {"same_depth_less_fails_only_over_it", TRUE, false,
     [](D3D9DepthDefer& t) {
         t.SetFunc(D3DCMP_LESS);
         t.Blue(0.5f);
     },
     kRed, kRed, kBlue},
    {"equal_shows_only_over_it", TRUE, false,
     [](D3D9DepthDefer& t) {
         t.SetFunc(D3DCMP_EQUAL);
         t.Blue(0.5f);
     },
     kRed, kBlue, kBlack},
    {"no_depth_write_first_then_farther_shows", FALSE, false,
     [](D3D9DepthDefer& t) { t.Blue(0.8f); }, kRed, kBlue, kBlue},
    {"after_present_without_clear_farther_is_hidden", TRUE, false,
     [](D3D9DepthDefer& t) {
         t.device()->EndScene();
         t.device()->Present(nullptr, nullptr, nullptr, nullptr);
         t.device()->BeginScene();
         t.Blue(0.8f);
     },
     kRed, kRed, kBlue},
    {"farther_by_its_view_is_hidden", TRUE, false,
     [](D3D9DepthDefer& t) {
         D3DMATRIX view = Identity();
         view._43 = 0.3f;  // the same z, seen at 0.8
         t.device()->SetTransform(D3DTS_VIEW, &view);
         t.Blue(0.5f);
         const D3DMATRIX identity = Identity();
         t.device()->SetTransform(D3DTS_VIEW, &identity);
     },
     kRed, kRed, kBlue},
    {"texture_of_the_first_released_farther_is_hidden", TRUE, true,
     [](D3D9DepthDefer& t) { t.Blue(0.8f); }, kRed, kRed, kBlue},
    {"farther_from_a_large_buffer_is_hidden", TRUE, false,
     [](D3D9DepthDefer& t) { t.BlueFromLargeBuffer(0.8f); }, kRed, kRed, kBlue},
    {"whole_clear_between_forgets_it", TRUE, false,
     [](D3D9DepthDefer& t) {
         t.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
         t.Blue(0.8f);
     },
     kBlack, kBlue, kBlue},
};

INSTANTIATE_TEST_SUITE_P(Cases, D3D9DepthDefer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The batches whose depth is owed stay where they were built, each next
// batch after them: after several, some full, the depth of every one must
// still be met, and the frames after start over with the storage. The
// frame keeps more vertices than the device waits with (524,288), so its
// last batches meet a depth drawn in the middle of the frame.
using D3D9DepthDeferMany = kr::test::D3D9Test;

TEST_F(D3D9DepthDeferMany, EveryKeptBatchLeavesItsDepth) {
    const UINT sizes[] = {65535, 999, 65535, 3000, 65535, 65535, 65535,
                          65535, 65535, 65535, 65535, 999};
    PlainStates();
    for (int frame = 0; frame < 3; ++frame) {
        ClearTo(kBlack);
        std::vector<Vtx> list;
        for (size_t k = 0; k < sizeof sizes / sizeof *sizes; ++k) {
            // One red quad of its own column at depth 0.5, then zero-area
            // filler at the same depth.
            const float x = 1.0f + 5.0f * (float)k;
            list.assign(sizes[k], Px(0, 0, kBlack, 0.5f));
            const Vtx a = Px(x, 10, kRed, 0.5f), b = Px(x + 3, 10, kRed, 0.5f),
                      c = Px(x, 30, kRed, 0.5f), d = Px(x + 3, 30, kRed, 0.5f);
            const Vtx quad[6] = {a, b, c, c, b, d};
            std::copy(quad, quad + 6, list.begin());
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, sizes[k] / 3, list.data(),
                                     sizeof(Vtx));
            // A change of state alone sends the batch.
            device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u | (UINT)k);
        }
        // Farther, over everything: hidden wherever a red quad is.
        Quad(0, 0, 64, 48, kBlue, 0.8f);
        const kr::testing::Image image = kr::testing::ReadBackBuffer(device_);
        for (size_t k = 0; k < sizeof sizes / sizeof *sizes; ++k) {
            const int x = 2 + 5 * (int)k;
            EXPECT_TRUE(SameColour(image.At(x, 20), kRed)) << "frame " << frame << " batch " << k;
            EXPECT_TRUE(SameColour(image.At(x, 40), kBlue)) << "frame " << frame << " batch " << k;
        }
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
        device_->BeginScene();
    }
}

}  // namespace
