// Quads (strips of two triangles) in the device's own layout join a batch
// of triangles through a short path of their own. What it puts in the
// batch must be, bit for bit, what the general path puts there: the
// vertices as given under the identity, the full product of the world
// otherwise, infinities and NaNs included; and its judgement of whether
// the batch has one depth must be the float comparison's.
#include <float.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "platform/d3d9_fixture.h"

namespace {

using kr::test::Identity;
using kr::test::Moved;
using kr::test::Vtx;
using D3D9QuadJoin = kr::test::D3D9Test;

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

bool IsIdentity(const D3DMATRIX& m) {
    const D3DMATRIX identity = Identity();
    return memcmp(&m, &identity, sizeof m) == 0;
}

// The same bits, printed as floats and hex when they differ.
::testing::AssertionResult SameVertex(const kr::testing::DrawnVertex& got,
                                      const Vtx& want) {
    static_assert(sizeof got == sizeof want);
    if (memcmp(&got, &want, sizeof want) == 0) return ::testing::AssertionSuccess();
    uint32_t g[6], w[6];
    memcpy(g, &got, sizeof g);
    memcpy(w, &want, sizeof w);
    auto failure = ::testing::AssertionFailure();
    failure << "got (" << got.x << ", " << got.y << ", " << got.z << ") want ("
            << want.x << ", " << want.y << ", " << want.z << "); bits";
    for (int i = 0; i < 6; ++i) failure << " " << std::hex << g[i] << "/" << w[i];
    return failure;
}

const float kInf = INFINITY, kNaN = NAN;

struct Case {
    const char* name;
    D3DMATRIX world;
    std::vector<float> xyz;  // 4 x 3 coordinates a quad, one or more quads
};

std::vector<Case> Cases() {
    const std::vector<float> plain = {0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f, 1, 1, 0.5f};
    const std::vector<float> zeros = {-0.0f, 0, -0.0f, 0, -0.0f, 0,
                                      -0.0f, -0.0f, -0.0f, 0, 0, 0};
    const std::vector<float> odd = {1e-45f, -3e-39f, 0.25f, FLT_MAX, -FLT_MAX, 0.25f,
                                    0.1f, -0.3f, 0.25f, 1e30f, 7e-8f, 0.25f};
    const std::vector<float> infinite = {kInf, 0.5f, 0, 0, -kInf, 0,
                                         0.25f, 0.5f, kNaN, 1, 2, 3};
    std::vector<float> two = plain;
    two.insert(two.end(), odd.begin(), odd.end());
    return {
        {"identity", Identity(), plain},
        {"identity_keeps_negative_zeros", Identity(), zeros},
        {"translation", Translation(3.25f, -1.5f, 0), two},
        {"translation_of_zeros", Translation(0, 2.5f, 0), zeros},
        {"translation_to_overflow", Translation(FLT_MAX, -FLT_MAX, 1e-45f), odd},
        {"translation_of_infinities_and_nans", Translation(0.5f, 0.75f, 0.125f),
         infinite},
        {"negative_zero_translation", Translation(-0.0f, 1, -0.0f), zeros},
        {"zero_translation", Translation(0, 0, 0), zeros},
    };
}

TEST_F(D3D9QuadJoin, QuadsJoinTheBatchAsTheFullProductMovesThem) {
    PlainStates();
    for (const Case& c : Cases()) {
        for (int primed = 0; primed < 2; ++primed) {
            SCOPED_TRACE(std::string(c.name) + (primed ? ", after a quad" : ", first"));
            // A readback sends the batch: the quads either start one or
            // join the priming quad's.
            device_->SetTransform(D3DTS_WORLD, &c.world);
            kr::testing::ReadBackBufferPixel(0, 0, device_);
            std::vector<Vtx> given;
            if (primed) {
                const Vtx prime = {0.5f, 0.5f, 0.5f, 0xFF00FF00u, 0.5f, 0.5f};
                const Vtx quad[4] = {prime, prime, prime, prime};
                device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vtx));
                given.insert(given.end(), quad, quad + 4);
            }
            for (size_t q = 0; q < c.xyz.size() / 12; ++q) {
                Vtx quad[4];
                for (int k = 0; k < 4; ++k) {
                    const float* p = &c.xyz[12 * q + 3 * k];
                    quad[k] = {p[0], p[1], p[2], 0xFF000000u | (uint32_t)(q * 4 + k),
                               0.125f * (float)k, -0.5f};
                }
                ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad,
                                                   sizeof(Vtx)),
                          D3D_OK);
                given.insert(given.end(), quad, quad + 4);
            }
            const std::vector<kr::testing::DrawnVertex> batch =
                kr::testing::PendingVertices(device_);
            ASSERT_EQ(batch.size(), given.size());
            for (size_t i = 0; i < given.size(); ++i) {
                const Vtx want = IsIdentity(c.world) ? given[i] : Moved(given[i], c.world);
                EXPECT_TRUE(SameVertex(batch[i], want)) << "vertex " << i;
            }
        }
    }
}

// Whether the batch has one depth, against the float comparison of every
// z with the first: +0 and -0 are one, a NaN is none, not even its own.
TEST_F(D3D9QuadJoin, OneDepthIsJudgedAsFloatsCompare) {
    const struct {
        const char* name;
        std::vector<float> z;  // a quad each 4
        bool one;
    } cases[] = {
        {"one_z", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, true},
        {"zeros_of_both_signs", {0.0f, -0.0f, 0.0f, 0.0f, -0.0f, -0.0f, 0.0f, -0.0f}, true},
        {"negative_zero_first", {-0.0f, 0.0f, 0.0f, 0.0f}, true},
        {"a_sign_apart", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f}, false},
        {"in_the_second_quad", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.5f}, false},
        {"nan_throughout", {kNaN, kNaN, kNaN, kNaN}, false},
        {"nan_last", {0.5f, 0.5f, 0.5f, kNaN}, false},
        {"tiny_apart", {1e-45f, 1e-45f, 1e-45f, 0.0f}, false},
    };
    PlainStates();
    const D3DMATRIX identity = Identity(), moved = Translation(0.25f, 0.5f, 0);
    for (const D3DMATRIX* world : {&identity, &moved}) {
        device_->SetTransform(D3DTS_WORLD, world);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            kr::testing::ReadBackBufferPixel(0, 0, device_);
            for (size_t q = 0; q < c.z.size() / 4; ++q) {
                Vtx quad[4];
                for (int k = 0; k < 4; ++k)
                    quad[k] = {0.1f * (float)k, 0.2f, c.z[4 * q + k], 0xFFFFFFFFu, 0, 0};
                device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vtx));
            }
            EXPECT_EQ(kr::testing::PendingDepthIsOne(device_), c.one);
        }
    }
    device_->SetTransform(D3DTS_WORLD, &identity);
}

}  // namespace
