/*
 * d3d9/gl_api.cpp - loads the OpenGL entry points of gl_api.h through the
 * host. Nothing else here.
 */
#include "d3d9/gl_api.h"

#include "host/host.h"

namespace kr::d3d9 {

#define KR_GL_DEFINE(type, name) type name = nullptr;
KR_GL_FUNCTIONS(KR_GL_DEFINE)
#undef KR_GL_DEFINE

bool LoadGL() {
    static bool sLoaded = false;
    if (sLoaded) return true;
    bool all = true;
#define KR_GL_LOAD(type, name)                                              \
    name = reinterpret_cast<type>(host::GLGetProcAddress(#name));           \
    if (!name) all = false;
    KR_GL_FUNCTIONS(KR_GL_LOAD)
#undef KR_GL_LOAD
    sLoaded = all;
    return all;
}

}  // namespace kr::d3d9
