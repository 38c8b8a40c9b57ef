// Vertex buffers: what CreateVertexBuffer refuses, locking, and drawing
// their contents through the stream source, by batch and directly.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "d3d9_fixture.h"

namespace {

using kr::fault::Op;
using kr::test::kFvf;
using kr::test::SameColour;
using kr::test::Vtx;
using D3D9Buffer = kr::test::D3D9Test;

// Exercises vertex buffers from creation to drawing on the device that the fixture keeps in
// device_. A buffer is created, filled between Lock and Unlock, bound with SetStreamSource and
// drawn, and a pixel read back tells whether its contents arrived. Where a refused call should
// clear its output, the pointer starts out non-null, so a null afterwards must have been written
// by the call. Failures are injected through kr::fault, and kr::testing counts the buffers still
// alive.
TEST_F(D3D9Buffer, CreateRefusesBuffersShorterThanAVertexOrAbsurdlyLong) {
    // A kFvf vertex takes 24 bytes, so 23 is refused and 24 accepted. With fvf 0 there is no
    // vertex size to meet and one byte is enough. The first oversized length is one byte above 256
    // MiB.
    struct Case {
        UINT length;
        DWORD fvf;
        bool ok;
    } cases[] = {
        {0, kFvf, false},           {23, kFvf, false},        {24, kFvf, true},
        {0, 0, false},              {1, 0, true},             {16, 0x1000, false},
        {(256u << 20) + 1, kFvf, false}, {0xFFFFFFFFu, 0, false},
    };
    for (const Case& c : cases) {
        IDirect3DVertexBuffer9* buffer = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
        HRESULT hr = device_->CreateVertexBuffer(c.length, 0, c.fvf, D3DPOOL_DEFAULT,
                                                 &buffer, nullptr);
        EXPECT_EQ(SUCCEEDED(hr), c.ok) << c.length << " bytes, fvf " << c.fvf;
        EXPECT_EQ(buffer != nullptr, c.ok);
        if (buffer) buffer->Release();
    }
    EXPECT_EQ(device_->CreateVertexBuffer(0, 0, kFvf, D3DPOOL_DEFAULT, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    // The loop released what it was given, so a count above zero would mean that a refused call
    // left a buffer behind.
    EXPECT_EQ(kr::testing::LiveVertexBuffers(), 0);
}

TEST_F(D3D9Buffer, ArmedFailuresRefuseCreationAndLockOnce) {
    // An armed failure is used up by the next call of its kind, so the identical call further down
    // succeeds.
    kr::fault::FailNext(Op::CreateVertexBuffer);
    IDirect3DVertexBuffer9* buffer = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
    EXPECT_TRUE(FAILED(device_->CreateVertexBuffer(72, 0, kFvf, D3DPOOL_DEFAULT,
                                                   &buffer, nullptr)));
    EXPECT_EQ(buffer, nullptr);
    ASSERT_EQ(device_->CreateVertexBuffer(72, 0, kFvf, D3DPOOL_DEFAULT, &buffer,
                                          nullptr),
              D3D_OK);
    kr::fault::FailNext(Op::VertexBufferLock);
    // Any non-null value will do here; the failed Lock has to overwrite it with null.
    void* data = &data;
    EXPECT_TRUE(FAILED(buffer->Lock(0, 72, &data, 0)));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(buffer->Lock(0, 72, &data, 0), D3D_OK);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    // Refused attempts are counted as well: one failed and one successful call of each kind.
    EXPECT_EQ(kr::fault::Calls(Op::CreateVertexBuffer), 2);
    EXPECT_EQ(kr::fault::Calls(Op::VertexBufferLock), 2);
    buffer->Release();
}

TEST_F(D3D9Buffer, LocksStayInsideTheBufferAndNest) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(96, 0, kFvf, D3DPOOL_DEFAULT, &buffer, nullptr),
              D3D_OK);
    uint8_t* whole = nullptr;
    uint8_t* part = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, reinterpret_cast<void**>(&whole), 0), D3D_OK);
    // Taken while the first lock is still open, so two Unlocks are owed and a third is refused.
    ASSERT_EQ(buffer->Lock(48, 0, reinterpret_cast<void**>(&part), 0), D3D_OK);
    EXPECT_EQ(part, whole + 48);  // size 0: everything from the offset
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    void* data = nullptr;
    // 90 + 7 = 97, one byte beyond the 96 in the buffer. Below, an offset of 97 is refused even
    // with size 0.
    EXPECT_EQ(buffer->Lock(90, 7, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(97, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
    buffer->Release();
}

// A triangle list whose last triangle covers pixel (20, 20) and whose
// others are degenerate, so a draw of it shows whether every vertex made it.
std::vector<Vtx> Mesh(UINT triangles, uint32_t colour) {
    // Identical corners give a triangle no area. The count must be at least 1, or the index of the
    // last triangle wraps around.
    std::vector<Vtx> v(3 * triangles, Vtx{0, 0, 0.5f, colour, 0, 0});
    // Turns pixel edges 8 and 40 of a 64 by 48 target into clip space: x becomes -0.75 and 0.25, y
    // about 0.67 and -0.67, since clip y points up.
    const float x0 = 2.0f * 8 / 64 - 1, x1 = 2.0f * 40 / 64 - 1;
    const float y0 = 1 - 2.0f * 8 / 48, y1 = 1 - 2.0f * 40 / 48;
    Vtx* last = &v[3 * (triangles - 1)];
    last[0] = {x0, y0, 0.5f, colour, 0, 0};
    last[1] = {x1, y0, 0.5f, colour, 0, 0};
    last[2] = {x0, y1, 0.5f, colour, 0, 0};
    return v;
}

TEST_F(D3D9Buffer, DrawPrimitiveDrawsWhatTheLastUnlockLeft) {
    PlainStates();
    // 2 triangles join the batch; 1,000 are drawn straight from the
    // buffer's OpenGL copy.
    for (UINT triangles : {2u, 1000u}) {
        SCOPED_TRACE(triangles);
        IDirect3DVertexBuffer9* buffer = nullptr;
        const UINT bytes = triangles * 3 * sizeof(Vtx);
        ASSERT_EQ(device_->CreateVertexBuffer(bytes, 0, kFvf, D3DPOOL_DEFAULT, &buffer,
                                              nullptr),
                  D3D_OK);
        // The second colour goes into the same buffer after it has been drawn, so a stale copy
        // would still show red.
        for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u}) {
            std::vector<Vtx> mesh = Mesh(triangles, colour);
            void* data = nullptr;
            ASSERT_EQ(buffer->Lock(0, bytes, &data, 0), D3D_OK);
            memcpy(data, mesh.data(), bytes);
            buffer->Unlock();
            device_->SetStreamSource(0, buffer, 0, sizeof(Vtx));
            ClearTo(0xFF000000);
            ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles), D3D_OK);
            EXPECT_TRUE(SameColour(Pixel(15, 15), colour));
        }
        // The last triangle alone, by start vertex; then past the end.
        ClearTo(0xFF000000);
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * (triangles - 1), 1), D3D_OK);
        EXPECT_TRUE(SameColour(Pixel(15, 15), 0xFF00FF00));
        // Two triangles from the last one's start need three vertices more than the buffer holds:
        // for 2 triangles, 3 + 6 = 9 against 6.
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * (triangles - 1), 2),
                  D3DERR_INVALIDCALL);
        // An offset of one vertex leaves 5 of 6 vertices, or 2,999 of 3,000, so the full count no
        // longer fits.
        device_->SetStreamSource(0, buffer, sizeof(Vtx), sizeof(Vtx));
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles),
                  D3DERR_INVALIDCALL);
        // Stream 0 must be empty when the loop ends, as the last check expects a draw without a
        // buffer to be refused.
        device_->SetStreamSource(0, nullptr, 0, 0);
        buffer->Release();
    }
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
}

}  // namespace
