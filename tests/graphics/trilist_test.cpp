// Triangle lists: the staging protocol and its reports, the buffer a list
// becomes, refusals by the device, drawing, and primitives drawn while a
// list is being built.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>

#include "KRGraphics.h"
#include "fault/fault.h"
#include "graphics/gfx_support.h"
#include "support/child.h"
#include "testing/device.h"

using kr::fault::Op;
using kr::test::InFreshProcess;
using kr::test::RunInChild;

namespace {

// One triangle, counter-clockwise, with its index in every field so that
// each vertex of a list is told apart.
void AddTriangle(int n) {
    // The triangle's number goes into x and the low bits of the colour, while 00, 10 or 20 above
    // it tells the three corners apart. The largest number used, 8192, stays clear of those bits,
    // and a float holds it exactly.
    const float f = static_cast<float>(n);
    KRGfxTriAdd(f, 0, 0xFF000000u | n, 0.25f, 0.5f,
                f + 1, 0, 0xFF100000u | n, 0.75f, 0.5f,
                f, 1, 0xFF200000u | n, 0.25f, 1.0f);
}

// The vertices a finished list holds, read back from its buffer.
std::vector<KRGfxVertex> Contents(const KRGfxTriList* list) {
    std::vector<KRGfxVertex> v(list->vtxNum);
    void* data = nullptr;
    // Offset 0 and size 0 lock the whole buffer. If the lock fails, data stays null and the
    // vertices returned are zeroed.
    EXPECT_EQ(list->pVtxBuf->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    if (data) memcpy(v.data(), data, v.size() * sizeof(KRGfxVertex));
    list->pVtxBuf->Unlock();
    return v;
}

// One misuse and the report it must cause. The misuse runs in a child process, so only its output
// and exit code come back.
struct Report {
    const char* name;
    std::function<void()> misuse;
    const char* shape;  // "KR_ASSERT_MESG" or "KR_ASSERT_PARM"
    const char* expr;
    const char* func;
    const char* mesg;    // second line of a KR_ASSERT_MESG, else ""
    const char* before;  // what the misuse printed itself before the report
};

void ExpectReport(const Report& c, const kr::test::ChildResult& r) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1);
    // Ends before the line number, so the cases do not depend on where a check stands in the
    // source.
    const std::string head = std::string(c.shape) + ": " + c.expr + "\nLine: ";
    // Searched for, not expected at the start, because a misuse may print something of its own
    // first.
    const size_t at = r.out.find(head);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string printed = r.out.substr(0, at);
    const std::string before = c.before;
    // Compares only the end of what came before the report. For "8192 staged\n" that is the last
    // 12 characters; min keeps the start from going below zero when less was printed, and an empty
    // expectation matches anything.
    EXPECT_EQ(printed.substr(printed.size() - std::min(printed.size(), before.size())),
              before);
    // The checks below look only from the report on, so earlier output cannot satisfy them.
    const std::string report = r.out.substr(at);
    EXPECT_TRUE(kr::test::Contains(report, std::string("\nFunc: ") + c.func + "\n"))
        << report;
    EXPECT_TRUE(kr::test::Contains(report, "KRGfxTriList.cpp\n")) << report;
    // When there is a message it must follow the file name on the very next line; the cases
    // without one skip this.
    if (*c.mesg) {
        EXPECT_TRUE(kr::test::Contains(report, std::string(".cpp\n") + c.mesg + "\n"))
            << report;
    }
}

}  // namespace

// Misuse that needs no device: the staging checks come first.
TEST(GfxTriList, MisuseOfTheStagingProtocolEndsTheProgram) {
    // Each case gets its own child, so the staging state left by one cannot reach the next. The
    // add after a reset expects the same report as an add without a start: KRGfxReset has to drop
    // the started flag.
    const Report cases[] = {
        {"start twice", [] { KRGfxTriStart(); KRGfxTriStart(); },
         "KR_ASSERT_MESG", "sTriFlag == false", "KRGfxTriStart",
         "Mesg: triangle list was started already!!", ""},
        {"add before start", [] { AddTriangle(0); },
         "KR_ASSERT_MESG", "sTriFlag", "KRGfxTriAdd",
         "Mesg: triangle list is NOT started yet!!", ""},
        {"add after reset", [] { KRGfxTriStart(); KRGfxReset(); AddTriangle(0); },
         "KR_ASSERT_MESG", "sTriFlag", "KRGfxTriAdd",
         "Mesg: triangle list is NOT started yet!!", ""},
        {"overflow",
         [] {
             KRGfxTriStart();
             for (int i = 0; i < KR_GFX_TRI_NUM_MAX; ++i) AddTriangle(i);
             // Printed once the full number has been accepted. As it must appear right before the
             // report, an overflow reported too early fails the test.
             printf("8192 staged\n");
             AddTriangle(KR_GFX_TRI_NUM_MAX);
         },
         "KR_ASSERT_MESG", "sTriNum < KR_GFX_TRI_NUM_MAX", "KRGfxTriAdd",
         "Mesg: triangle list overflow!!", "8192 staged\n"},
        {"draw null", [] { KRGfxTriDraw(nullptr); },
         "KR_ASSERT_PARM", "pTriList", "KRGfxTriDraw", "", ""},
        {"free null", [] { KRGfxTriFree(nullptr); },
         "KR_ASSERT_PARM", "pTriList", "KRGfxTriFree", "", ""},
    };
    // The overflow comes only with the 8193rd triangle.
    for (const Report& c : cases) ExpectReport(c, RunInChild(c.misuse));
}

TEST(GfxTriList, AddAfterASuccessfulEndAndStartAfterARefusedEmptyEnd) {
    // These cases need a device, because the flag after KRGfxTriEnd depends on whether the buffer
    // was made: success clears it, refusal keeps it.
    const Report cases[] = {
        {"add after end",
         [] {
             kr::test::StartGraphics();
             KRGfxTriStart();
             AddTriangle(0);
             // Prints only on success, so the expected "ended" proves that the add followed a
             // finished list and not a refused one.
             if (KRGfxTriEnd()) printf("ended\n");
             AddTriangle(1);
         },
         "KR_ASSERT_MESG", "sTriFlag", "KRGfxTriAdd",
         "Mesg: triangle list is NOT started yet!!", "ended\n"},
        // An empty list asks for 0 bytes, which the device refuses: the list
        // stays started.
        {"start after empty end",
         [] {
             kr::test::StartGraphics();
             KRGfxTriStart();
             // The output shows that the end was refused; the second start is then reported
             // because the list is still open.
             if (KRGfxTriEnd() == nullptr) printf("empty refused\n");
             KRGfxTriStart();
         },
         "KR_ASSERT_MESG", "sTriFlag == false", "KRGfxTriStart",
         "Mesg: triangle list was started already!!", "empty refused\n"},
    };
    for (const Report& c : cases) ExpectReport(c, RunInChild(c.misuse));
}

TEST(GfxTriList, EndCopiesTheStagedTrianglesAndStartsANewEmptyList) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxTriStart();
        for (int i = 0; i < 5; ++i) AddTriangle(i);
        KRGfxTriList* list = KRGfxTriEnd();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->vtxNum, 15u);
        // The staging variables are read directly: a successful end sets the count and the flag
        // back to zero.
        EXPECT_EQ(sTriNum, 0u);
        EXPECT_EQ(sTriFlag, 0);
        const std::vector<KRGfxVertex> v = Contents(list);
        ASSERT_EQ(v.size(), 15u);
        // The end resets the count but leaves the staged vertices in place, so they can still be
        // compared with the copy.
        EXPECT_EQ(memcmp(v.data(), sTriVtx, sizeof(KRGfxVertex) * 15), 0);
        // KRGfxTriAdd takes no z, so each vertex of the list has to get 0.
        for (int i = 0; i < 15; ++i) EXPECT_EQ(v[i].z, 0.0f);
        // Index 3 is the first corner of triangle 1, so x = 1. Index 4 is its second corner, with
        // colour 0xFF100000 | 1, and index 5 its third, with v = 1.
        EXPECT_EQ(v[3].x, 1.0f);
        EXPECT_EQ(v[4].colour, 0xFF100001u);
        EXPECT_EQ(v[5].v, 1.0f);

        // A new list starts empty and holds only its own triangles.
        KRGfxTriStart();
        AddTriangle(7);
        KRGfxTriList* second = KRGfxTriEnd();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->vtxNum, 3u);
        // Triangle 7 comes first here; a leftover from the first list would give x = 0.
        EXPECT_EQ(Contents(second)[0].x, 7.0f);
        KRGfxTriFree(list);
        KRGfxTriFree(second);
    });
}

TEST(GfxTriList, HoldsUpToTheMostTriangles) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxTriStart();
        for (int i = 0; i < KR_GFX_TRI_NUM_MAX; ++i) AddTriangle(i);
        KRGfxTriList* list = KRGfxTriEnd();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->vtxNum, 3u * KR_GFX_TRI_NUM_MAX);
        // The last vertex is the third corner of triangle 8191, since counting starts at 0. A copy
        // cut short would not have it.
        EXPECT_EQ(Contents(list).back().colour, 0xFF200000u | 8191);
        KRGfxTriFree(list);
    });
}

TEST(GfxTriList, RefusedBufferOrLockLeavesTheStagingAsItWas) {
    // The two refusals strike at different points: before there is a buffer, and after one was
    // created that must then be released.
    for (Op refused : {Op::CreateVertexBuffer, Op::VertexBufferLock}) {
        SCOPED_TRACE(static_cast<int>(refused));
        InFreshProcess([&] {
            kr::test::StartGraphics();
            KRGfxTriStart();
            AddTriangle(0);
            AddTriangle(1);
            KRGfxVertex before[6];
            // Kept aside to show that neither the refused end nor the successful one after it
            // alters the staged vertices.
            memcpy(before, sTriVtx, sizeof before);

            const int buffers = kr::testing::LiveVertexBuffers();
            // Armed after the staging, right before the end that is meant to fail.
            kr::fault::FailNext(refused);
            EXPECT_EQ(KRGfxTriEnd(), nullptr);
            EXPECT_EQ(kr::testing::LiveVertexBuffers(), buffers);
            // Flag and count are unchanged, so the caller can try again without adding the
            // triangles anew.
            EXPECT_EQ(sTriFlag, 1);
            EXPECT_EQ(sTriNum, 2u);
            EXPECT_EQ(memcmp(before, sTriVtx, sizeof before), 0);

            // The same triangles make it the second time.
            KRGfxTriList* list = KRGfxTriEnd();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->vtxNum, 6u);
            EXPECT_EQ(memcmp(Contents(list).data(), before, sizeof before), 0);
            KRGfxTriFree(list);
            // Freeing the list brings the number of buffers back to where it was before the first
            // attempt.
            EXPECT_EQ(kr::testing::LiveVertexBuffers(), buffers);
        });
    }
}

TEST(GfxTriList, DrawIsOneTriangleListCallAndShows) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxTriStart();
        // Two triangles covering the square (-10, -10)..(10, 10).
        KRGfxTriAdd(-10, -10, 0xFFFF0000, 0, 0, 10, -10, 0xFFFF0000, 0, 0,
                    10, 10, 0xFFFF0000, 0, 0);
        KRGfxTriAdd(-10, -10, 0xFF00FF00, 0, 0, 10, 10, 0xFF00FF00, 0, 0,
                    -10, 10, 0xFF00FF00, 0, 0);
        KRGfxTriList* list = KRGfxTriEnd();
        ASSERT_NE(list, nullptr);

        // Capturing starts only now, so the one call found below belongs to KRGfxTriDraw.
        kr::test::StartCapture();
        KRGfxTriDraw(list);
        const auto draws = kr::test::StopCapture();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].type, D3DPT_TRIANGLELIST);
        EXPECT_EQ(draws[0].primitiveCount, 2u);
        DWORD fvf = 0;
        gKRD3DDevice->GetFVF(&fvf);
        // The sum of position (0x002), diffuse colour (0x040) and one set of texture coordinates
        // (0x100).
        EXPECT_EQ(fvf, 0x142u);

        // The diagonal splits the square: (5, -5) lies in the red lower right half, (-5, 5) in the
        // green upper left one, and (15, 0) outside, where the background stays black.
        EXPECT_EQ(kr::test::PixelAtWorld(5, -5), 0xFFFF0000u);
        EXPECT_EQ(kr::test::PixelAtWorld(-5, 5), 0xFF00FF00u);
        EXPECT_EQ(kr::test::PixelAtWorld(15, 0), 0xFF000000u);
        // Drawn again as often as wanted, with the transform of the moment.
        KRGfxSetPosition(40, 0);
        KRGfxTriDraw(list);
        EXPECT_EQ(kr::test::PixelAtWorld(45, -5), 0xFFFF0000u);
        KRGfxTriFree(list);
    });
}

TEST(GfxTriList, PrimitiveWhileBuildingReplacesPositionAndColourKeepsUV) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxTriStart();
        KRGfxTriAdd(1, 2, 0xFF010101, 0.5f, 0.5f, 3, 4, 0xFF020202, 0.75f, 0.25f,
                    5, 6, 0xFF030303, 1, 1);
        // The point is written to the first staging slot, over the first corner of the triangle
        // being built.
        KRGfxPoint(10, 20, 30, 0xFFABCDEF);
        // A reference into the staging array, so the checks see the slot as the point left it.
        const KRGfxVertex& v0 = sTriVtx[0];
        EXPECT_EQ(v0.x, 10.0f);
        EXPECT_EQ(v0.y, 20.0f);
        EXPECT_EQ(v0.z, 30.0f);
        EXPECT_EQ(v0.colour, 0xFFABCDEFu);
        EXPECT_EQ(v0.u, 0.5f);
        EXPECT_EQ(v0.v, 0.5f);
        // The point is not counted as part of the list, and the list stays open.
        EXPECT_EQ(sTriNum, 1u);
        EXPECT_EQ(sTriFlag, 1);
        // The list takes the replaced vertex.
        KRGfxTriList* list = KRGfxTriEnd();
        ASSERT_NE(list, nullptr);
        const auto v = Contents(list);
        EXPECT_EQ(v[0].z, 30.0f);
        EXPECT_EQ(v[0].u, 0.5f);
        // The second corner keeps its x of 3, as a point replaces one vertex only.
        EXPECT_EQ(v[1].x, 3.0f);
        KRGfxTriFree(list);
    });
}
