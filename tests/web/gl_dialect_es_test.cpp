// The device's ES dialect (d3d9/gl_dialect.h with KR_GL_ES), built natively
// against a recording stand-in for the browser's GL: the desktop names that
// ES lacks reach their ES equivalents, readback turns RGBA bytes into
// 0xAARRGGBB words, and flat triangles are reordered to show their first
// vertex.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "d3d9/gl_api.h"
#include "d3d9/gl_dialect.h"
#include "host/host.h"

namespace {

std::vector<float> sClearDepths;
std::vector<GLenum> sDrawBuffers;
std::vector<GLenum> sPolygonModes;
GLenum sReadFormat = 0, sReadType = 0;

void GL_APIENTRY FakeClearDepthf(GLfloat d) { sClearDepths.push_back(d); }
void GL_APIENTRY FakeDrawBuffers(GLsizei n, const GLenum* bufs) {
    sDrawBuffers.assign(bufs, bufs + n);
}
void FakePolygonModeWebgl(GLenum, GLenum mode) { sPolygonModes.push_back(mode); }
void GL_APIENTRY FakePixelStorei(GLenum, GLint) {}
// Two pixels as a framebuffer holds them: R G B A bytes.
void GL_APIENTRY FakeReadPixels(GLint, GLint, GLsizei w, GLsizei h, GLenum format,
                                GLenum type, void* out) {
    sReadFormat = format;
    sReadType = type;
    const uint8_t bytes[8] = {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD};
    memcpy(out, bytes, (size_t)w * h * 4);
}

}  // namespace

// The browser's lookup, as the web host answers it.
namespace kr::host {
void* GLGetProcAddress(const char* name) {
    if (strcmp(name, "glClearDepthf") == 0) return (void*)&FakeClearDepthf;
    if (strcmp(name, "glDrawBuffers") == 0) return (void*)&FakeDrawBuffers;
    if (strcmp(name, "glPolygonModeWEBGL") == 0) return (void*)&FakePolygonModeWebgl;
    return nullptr;
}
}  // namespace kr::host

namespace {

using namespace kr::d3d9;

TEST(GlDialectEs, DesktopNamesReachTheirEsEquivalents) {
    auto clearDepth = reinterpret_cast<PFNGLCLEARDEPTHPROC>(ProcAddress("glClearDepth"));
    ASSERT_NE(clearDepth, nullptr);
    clearDepth(0.25);
    EXPECT_EQ(sClearDepths, std::vector<float>{0.25f});

    auto drawBuffer = reinterpret_cast<PFNGLDRAWBUFFERPROC>(ProcAddress("glDrawBuffer"));
    ASSERT_NE(drawBuffer, nullptr);
    drawBuffer(GL_BACK);
    EXPECT_EQ(sDrawBuffers, std::vector<GLenum>{GL_BACK});

    // Fill modes through the browser's extension, which has no point mode.
    auto polygonMode = reinterpret_cast<PFNGLPOLYGONMODEPROC>(ProcAddress("glPolygonMode"));
    ASSERT_NE(polygonMode, nullptr);
    polygonMode(GL_FRONT_AND_BACK, GL_LINE);
    polygonMode(GL_FRONT_AND_BACK, GL_POINT);
    polygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(sPolygonModes, (std::vector<GLenum>{GL_LINE, GL_FILL, GL_FILL}));

    // What ES cannot do is there, and does nothing.
    for (const char* name : {"glProvokingVertex", "glBindFragDataLocation"})
        EXPECT_NE(ProcAddress(name), nullptr) << name;
    // Everything else is the browser's own, missing ones missing.
    EXPECT_EQ(ProcAddress("glClipControl"), nullptr);
    EXPECT_EQ(ProcAddress("glClearDepthf"), (void*)&FakeClearDepthf);
}

TEST(GlDialectEs, ReadbackGivesArgbWords) {
    glPixelStorei = FakePixelStorei;
    glReadPixels = FakeReadPixels;
    uint32_t pixels[2] = {};
    ReadPixelsArgb(0, 0, 2, 1, pixels);
    EXPECT_EQ(sReadFormat, (GLenum)GL_RGBA);
    EXPECT_EQ(sReadType, (GLenum)GL_UNSIGNED_BYTE);
    EXPECT_EQ(pixels[0], 0x44112233u);
    EXPECT_EQ(pixels[1], 0xDDAABBCCu);
}

TEST(GlDialectEs, FlatTrianglesEndWithTheirFirstVertex) {
    // Two triangles and a stray index that makes no triangle.
    uint16_t indices[7] = {0, 1, 2, 5, 3, 4, 9};
    FirstVertexLast(indices, 7);
    const uint16_t expected[7] = {1, 2, 0, 3, 4, 5, 9};
    EXPECT_EQ(memcmp(indices, expected, sizeof indices), 0);
}

TEST(GlDialectEs, OpaqueTexelsGetTheirAlphaOnlyInTheRectangle) {
    // 3 x 2 texels, rows 16 bytes apart; the rectangle is the middle column.
    uint8_t texels[2 * 16];
    memset(texels, 0x12, sizeof texels);
    FillAlpha(texels, 16, 1, 0, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int b = 0; b < 16; ++b)
            EXPECT_EQ(texels[y * 16 + b], b == 7 ? 0xFF : 0x12) << y << ", " << b;
}

}  // namespace
