/*
 * d3d9/gl_dialect.h - the one switch between the two OpenGL dialects the
 * device speaks: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2)
 * in the browser. The build sets KR_GL_ES (1 for the web build); nothing
 * else in the device asks which dialect it is.
 *
 * What differs, and what the device does about it:
 *   header           <GL/glcorearb.h>, or <GLES3/gl3.h>
 *   GLSL             "#version 330 core", or "#version 300 es" with
 *                    precision (kGlslHeader)
 *   BGRA colours     vertex colours (0xAARRGGBB, so B G R A in memory) and
 *                    A8R8G8B8 texels go in as BGRA on the desktop; ES has
 *                    neither a BGRA attribute size nor a BGRA upload, so
 *                    they go in as RGBA bytes and the shaders swizzle
 *                    (kDiffuseSize, kTexelFormat, kTexelType, *Swizzle)
 *   readback         BGRA words, or RGBA bytes with red and blue swapped
 *                    afterwards (ReadPixelsArgb)
 *   glClearDepth     glClearDepthf
 *   glDrawBuffer     glDrawBuffers with one buffer
 *   glBindFragDataLocation   nothing: a shader's one output is location 0
 *   glPolygonMode    the browser's WEBGL_polygon_mode extension where it
 *                    has it (wireframe; the point mode draws solid), else
 *                    every fill mode draws solid
 *   glProvokingVertex  none in ES, which takes a triangle's last vertex:
 *                    batched flat triangles are listed from their second
 *                    vertex, (b, c, a), which keeps the winding and makes
 *                    the first the last (FirstVertexLast); a large vertex
 *                    buffer drawn directly shows the last vertex's colour
 *   CLAMP_TO_BORDER  none in ES: the border address mode clamps to the
 *                    edge, and the border colour is not kept
 *   texture swizzle  none in WebGL 2: an X8R8G8B8 texture's rows get 0xFF
 *                    in their unused fourth byte as they go up, where the
 *                    desktop swizzles alpha to one (kHasTextureSwizzle,
 *                    FillAlpha)
 *   back buffer name GL_BACK_LEFT, or GL_BACK
 *   frame fences     Present waits for the frame before last with
 *                    glClientWaitSync; WebGL allows no wait (a fence
 *                    signals only once the page gives the browser its
 *                    thread), and the browser paces the frames itself:
 *                    none are made (kFencesFrames)
 * The ES entry points that stand in for desktop ones are handed out by
 * ProcAddress under the desktop names, so the device's calls read alike.
 *
 * Depends on: the GL header of the dialect, host/host.h (the lookup).
 */
#ifndef KR_PLATFORM_D3D9_GL_DIALECT_H
#define KR_PLATFORM_D3D9_GL_DIALECT_H

#ifndef KR_GL_ES
#define KR_GL_ES 0
#endif

#if KR_GL_ES
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
// Desktop names the device uses, for the ES build to compile; their values
// are OpenGL's. Calls that would pass them are mapped (see above).
#define GL_BGRA 0x80E1
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#define GL_CLAMP_TO_BORDER 0x812D
#define GL_TEXTURE_BORDER_COLOR 0x1004
#define GL_FIRST_VERTEX_CONVENTION 0x8E4D
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_LOWER_LEFT 0x8CA1
#define GL_UPPER_LEFT 0x8CA2
#define GL_NEGATIVE_ONE_TO_ONE 0x935E
#define GL_BACK_LEFT GL_BACK
typedef double GLdouble;
typedef void (*PFNGLCLEARDEPTHPROC)(GLdouble depth);
typedef void (*PFNGLPOLYGONMODEPROC)(GLenum face, GLenum mode);
typedef void (*PFNGLPROVOKINGVERTEXPROC)(GLenum mode);
typedef void (*PFNGLDRAWBUFFERPROC)(GLenum buf);
typedef void (*PFNGLBINDFRAGDATALOCATIONPROC)(GLuint program, GLuint color,
                                              const GLchar* name);
typedef void (*PFNGLCLIPCONTROLPROC)(GLenum origin, GLenum depth);
#else
#include <GL/glcorearb.h>
#endif

#include <stddef.h>
#include <stdint.h>

namespace kr::d3d9 {

#if KR_GL_ES
constexpr const char* kGlslHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
constexpr GLint kDiffuseSize = 4;
constexpr GLenum kTexelFormat = GL_RGBA;
constexpr GLenum kTexelType = GL_UNSIGNED_BYTE;
constexpr const char* kDiffuseSwizzle = ".bgra";
constexpr const char* kTexelSwizzle = ".bgra";
constexpr GLenum kClampToBorder = GL_CLAMP_TO_EDGE;
constexpr bool kHasTextureSwizzle = false;
constexpr bool kFencesFrames = false;
#else
constexpr const char* kGlslHeader = "#version 330 core\n";
constexpr GLint kDiffuseSize = GL_BGRA;
constexpr GLenum kTexelFormat = GL_BGRA;
constexpr GLenum kTexelType = GL_UNSIGNED_INT_8_8_8_8_REV;
constexpr const char* kDiffuseSwizzle = "";
constexpr const char* kTexelSwizzle = "";
constexpr GLenum kClampToBorder = GL_CLAMP_TO_BORDER;
constexpr bool kHasTextureSwizzle = true;
constexpr bool kFencesFrames = true;
#endif

// The entry point of that name in this dialect: the host's, or for the
// desktop names ES lacks, the ES stand-in (null where there is none).
void* ProcAddress(const char* name);

// glReadPixels of a rectangle of the bound read framebuffer into 0xAARRGGBB
// words, rows as GL gives them (bottom first).
void ReadPixelsArgb(GLint x, GLint y, GLsizei w, GLsizei h, uint32_t* out);

// Reorders indexed triangles so that each one's first vertex is the one
// flat shading takes; nothing where the dialect can say so itself.
void FirstVertexLast(uint16_t* indices, size_t count);

// Sets the alpha byte of every 0xAARRGGBB texel in the rectangle
// [left, right) x [top, bottom) of rows pitch bytes apart to 0xFF.
void FillAlpha(uint8_t* texels, size_t pitch, long left, long top, long right,
               long bottom);

// The border colour of a sampler (RGBA, 0..1); nothing where it is not kept.
void SetBorderColour(GLuint sampler, const float rgba[4]);

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_GL_DIALECT_H
