/*
 * d3d9/gl_api.cpp - loads the OpenGL entry points of gl_api.h through the
 * host. Nothing else here.
 */
#include "d3d9/gl_api.h"

#include <string.h>

#include "host/host.h"

namespace kr::d3d9 {

#define KR_GL_DEFINE(type, name) type name = nullptr;
KR_GL_FUNCTIONS(KR_GL_DEFINE)
KR_GL_OPTIONAL_FUNCTIONS(KR_GL_DEFINE)
#undef KR_GL_DEFINE

namespace {

// A driver hands out addresses even for functions it does not implement,
// so the version or the extension list decides.
bool HasClipControl() {
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor >= 45) return true;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
        if (name && strcmp(name, "GL_ARB_clip_control") == 0) return true;
    }
    return false;
}

}  // namespace

bool LoadGL() {
    static bool sLoaded = false;
    if (sLoaded) return true;
    bool all = true;
#define KR_GL_LOAD(type, name)                                              \
    name = reinterpret_cast<type>(ProcAddress(#name));                      \
    if (!name) all = false;
    KR_GL_FUNCTIONS(KR_GL_LOAD)
#undef KR_GL_LOAD
    if (all && HasClipControl())
        glClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(
            ProcAddress("glClipControl"));
    sLoaded = all;
    return all;
}

}  // namespace kr::d3d9
