/*
 * d3d9/gl_dialect.cpp - the ES stand-ins and readback of gl_dialect.h.
 */
#include "d3d9/gl_dialect.h"

#include <string.h>

#include "d3d9/gl_api.h"
#include "host/host.h"

namespace kr::d3d9 {
namespace {

#if KR_GL_ES
PFNGLCLEARDEPTHFPROC sClearDepthf = nullptr;
PFNGLDRAWBUFFERSPROC sDrawBuffers = nullptr;
PFNGLPOLYGONMODEPROC sPolygonModeExt = nullptr;

void ClearDepthAsFloat(GLdouble depth) { sClearDepthf((GLfloat)depth); }
// glDrawBuffers takes an array; the address of the by-value parameter serves as an array of one,
// valid for the length of the call.
void DrawOneBuffer(GLenum buffer) { sDrawBuffers(1, &buffer); }
// The browser's extension knows lines and fill; a point mode draws solid.
void PolygonModeByExtension(GLenum face, GLenum mode) {
    // GL_POINT, like any mode other than GL_LINE, becomes GL_FILL.
    sPolygonModeExt(face, mode == GL_LINE ? GL_LINE : GL_FILL);
}
// glPolygonMode is in the required list, so a browser without the extension still needs a non-null
// function here, or LoadGL would fail.
void NoPolygonMode(GLenum, GLenum) {}
// ES takes the last vertex: see the header.
void NoProvokingVertex(GLenum) {}
void NoFragDataLocation(GLuint, GLuint, const GLchar*) {}

struct StandIn {
    const char* name;
    void* function;
};
#endif

}  // namespace

void* ProcAddress(const char* name) {
#if KR_GL_ES
    // The three lookups are done together and guarded by the first pointer alone: they run once if
    // glClearDepthf is found, and again on each call while it is not.
    if (!sClearDepthf) {
        sClearDepthf = reinterpret_cast<PFNGLCLEARDEPTHFPROC>(
            host::GLGetProcAddress("glClearDepthf"));
        sDrawBuffers = reinterpret_cast<PFNGLDRAWBUFFERSPROC>(
            host::GLGetProcAddress("glDrawBuffers"));
        sPolygonModeExt = reinterpret_cast<PFNGLPOLYGONMODEPROC>(
            host::GLGetProcAddress("glPolygonModeWEBGL"));
    }
    const StandIn standIns[] = {
        {"glClearDepth", sClearDepthf ? (void*)&ClearDepthAsFloat : nullptr},
        {"glDrawBuffer", sDrawBuffers ? (void*)&DrawOneBuffer : nullptr},
        {"glPolygonMode", sPolygonModeExt ? (void*)&PolygonModeByExtension
                                          : (void*)&NoPolygonMode},
        {"glProvokingVertex", (void*)&NoProvokingVertex},
        {"glBindFragDataLocation", (void*)&NoFragDataLocation},
    };
    for (const StandIn& s : standIns)
        if (strcmp(s.name, name) == 0) return s.function;
#endif
    return host::GLGetProcAddress(name);
}

void ReadPixelsArgb(GLint x, GLint y, GLsizei w, GLsizei h, uint32_t* out) {
    // Rows of four-byte pixels are multiples of four bytes at any width, so this alignment adds no
    // padding and out needs exactly w * h words. The setting stays in force after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
#if KR_GL_ES
    // R G B A bytes: as a little-endian word 0xAABBGGRR.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // Green and alpha are already in place, so only red and blue trade places. Bytes 11 22 33 44
    // read as 0x44332211: the mask keeps 0x44002200, red moves up to 0x00110000, blue moves down
    // to 0x33, and the result is 0x44112233.
    for (size_t i = 0, n = (size_t)w * (size_t)h; i < n; ++i) {
        const uint32_t p = out[i];
        out[i] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    }
#else
    // The packed type defines the pixel as a whole word with alpha in the top byte, so no pass
    // over the result is needed.
    glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
#endif
}

void FirstVertexLast(uint16_t* indices, size_t count) {
#if KR_GL_ES
    // Indices 0, 1, 2 become 1, 2, 0. One or two left over at the end stay as they are: a count of
    // 7 changes two triangles and leaves index 6 alone. This suits triangle lists only, since in a
    // strip neighbouring triangles share indices.
    for (size_t i = 0; i + 3 <= count; i += 3) {
        const uint16_t first = indices[i];
        indices[i] = indices[i + 1];
        indices[i + 1] = indices[i + 2];
        indices[i + 2] = first;
    }
#else
    (void)indices;
    (void)count;
#endif
}

void FillAlpha(uint8_t* texels, size_t pitch, long left, long top, long right,
               long bottom) {
    // The rectangle is counted from texels itself, and an empty one writes nothing. Alpha is the
    // fourth byte of a texel in memory: with a pitch of 16, left 1 and top 2, the first byte set
    // is 2 * 16 + 1 * 4 + 3 = 39.
    for (long y = top; y < bottom; ++y) {
        uint8_t* row = texels + (size_t)y * pitch;
        for (long x = left; x < right; ++x) row[(size_t)x * 4 + 3] = 0xFF;
    }
}

void SetBorderColour(GLuint sampler, const float rgba[4]) {
#if KR_GL_ES
    (void)sampler;
    (void)rgba;
#else
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, rgba);
#endif
}

}  // namespace kr::d3d9
