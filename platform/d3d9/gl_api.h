/*
 * d3d9/gl_api.h - the OpenGL 3.3 core entry points the device uses.
 *
 * Every entry point is loaded through the host's proc-address lookup once,
 * when the first device is created (function pointers from the host's GL
 * library do not depend on the context). The names are the GL names inside
 * namespace kr::d3d9, so that device code reads like plain GL.
 *
 * Depends on: <GL/glcorearb.h> for types, host/host.h for the lookup.
 * Does not: create contexts or make them current (the device does).
 */
#ifndef KR_PLATFORM_D3D9_GL_API_H
#define KR_PLATFORM_D3D9_GL_API_H

#include "d3d9/gl_dialect.h"  // desktop GL 3.3 or ES 3.0

// X(type, name) for each entry point.
#define KR_GL_FUNCTIONS(X)                                                  \
    X(PFNGLGETERRORPROC, glGetError)                                        \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                  \
    X(PFNGLGETSTRINGPROC, glGetString)                                      \
    X(PFNGLGETSTRINGIPROC, glGetStringi)                                    \
    X(PFNGLENABLEPROC, glEnable)                                            \
    X(PFNGLDISABLEPROC, glDisable)                                          \
    X(PFNGLVIEWPORTPROC, glViewport)                                        \
    X(PFNGLSCISSORPROC, glScissor)                                          \
    X(PFNGLCLEARPROC, glClear)                                              \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                    \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                    \
    X(PFNGLCOLORMASKPROC, glColorMask)                                      \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                      \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                      \
    X(PFNGLCULLFACEPROC, glCullFace)                                        \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                      \
    X(PFNGLPOLYGONMODEPROC, glPolygonMode)                                  \
    X(PFNGLPROVOKINGVERTEXPROC, glProvokingVertex)                          \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                      \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate)              \
    X(PFNGLBLENDCOLORPROC, glBlendColor)                                    \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                  \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                    \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                    \
    X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                                    \
    X(PFNGLFINISHPROC, glFinish)                                            \
    X(PFNGLFLUSHPROC, glFlush)                                              \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                      \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                            \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                    \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                          \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                    \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                          \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)          \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)            \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC,                         \
      glGetFramebufferAttachmentParameteriv)                                \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                          \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                        \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                  \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                        \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                  \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                    \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                              \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                    \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                    \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                              \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                          \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                    \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)          \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                  \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                    \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                  \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                            \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                  \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                              \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                    \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                              \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                              \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers)                                  \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                            \
    X(PFNGLBINDSAMPLERPROC, glBindSampler)                                  \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                      \
    X(PFNGLSAMPLERPARAMETERFVPROC, glSamplerParameterfv)                    \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                              \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                  \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                        \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                              \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                              \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                    \
    X(PFNGLBINDFRAGDATALOCATIONPROC, glBindFragDataLocation)                \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                  \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                      \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                    \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                    \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                      \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                      \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                      \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                      \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)

// Entry points the device can do without; null when the driver lacks them.
#define KR_GL_OPTIONAL_FUNCTIONS(X) X(PFNGLCLIPCONTROLPROC, glClipControl)

namespace kr::d3d9 {

// Turns one row of the lists above into a variable declaration: X(PFNGLFLUSHPROC, glFlush) becomes
// "extern PFNGLFLUSHPROC glFlush;". gl_api.cpp runs the same rows through its own macros, once to
// define the pointer as null and, for the required list, once more to fill it from
// ProcAddress("glFlush"), the string being made from the row's name. A required entry point is
// therefore added by one new row, and declaration, definition and lookup cannot drift apart. The
// name must be spelt exactly as GL spells it, and the type must match its signature, since the
// loader casts the address without any check.
#define KR_GL_DECLARE(type, name) extern type name;
// These pointers are null until LoadGL has filled them, so a GL call made earlier goes through a
// null pointer. A required name that ProcAddress cannot find makes LoadGL return false, in the ES
// dialect too, and the next call looks up the whole list again because only full success is
// remembered. The optional list differs: a null there does not fail the load, so callers test the
// pointer before using it. LoadGL also fetches glClipControl by name instead of walking that list,
// so another optional row would be declared and defined but stay null until LoadGL gets a lookup
// for it.
KR_GL_FUNCTIONS(KR_GL_DECLARE)
KR_GL_OPTIONAL_FUNCTIONS(KR_GL_DECLARE)
#undef KR_GL_DECLARE

// Loads every entry point (once); false when a required one is missing.
// The optional ones are loaded only where the current context's version or
// extensions promise them (the context must be current).
bool LoadGL();

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_GL_API_H
