/*
 * prim/shim/drop_draws.c - a GL driver library that drops the draw calls:
 * what a benchmark loads in place of libGL and libEGL (SDL's
 * SDL_VIDEO_GL_DRIVER and SDL_VIDEO_EGL_DRIVER) to measure what a library
 * spends itself, without the rasteriser.
 *
 * Everything but the draws is the real driver's: the window system's
 * entry points are found in the real libraries this one depends on, and
 * every other GL entry point the proc-address lookups give out is the
 * driver's own (buffer uploads, state, clears, swaps, readbacks stay).
 * The draws are counted (kr_dropped_draws), so that a benchmark can tell
 * that they really went nowhere.
 *
 * Depends on: the system's libEGL.so.1 and libGL.so.1, libdl. Does not:
 * change any argument or result of the calls it passes on.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

typedef void (*Proc)(void);
typedef unsigned int GLenumT;
typedef int GLintT;
typedef int GLsizeiT;

unsigned long long kr_dropped_draws = 0;

static void DrawArrays(GLenumT mode, GLintT first, GLsizeiT count) {
    (void)mode, (void)first, (void)count;
    ++kr_dropped_draws;
}
static void DrawElements(GLenumT mode, GLsizeiT count, GLenumT type,
                         const void* indices) {
    (void)mode, (void)count, (void)type, (void)indices;
    ++kr_dropped_draws;
}
static void DrawRangeElements(GLenumT mode, unsigned start, unsigned end,
                              GLsizeiT count, GLenumT type, const void* indices) {
    (void)mode, (void)start, (void)end, (void)count, (void)type, (void)indices;
    ++kr_dropped_draws;
}
static void DrawArraysInstanced(GLenumT mode, GLintT first, GLsizeiT count,
                                GLsizeiT instances) {
    (void)mode, (void)first, (void)count, (void)instances;
    ++kr_dropped_draws;
}
static void DrawElementsInstanced(GLenumT mode, GLsizeiT count, GLenumT type,
                                  const void* indices, GLsizeiT instances) {
    (void)mode, (void)count, (void)type, (void)indices, (void)instances;
    ++kr_dropped_draws;
}
static void DrawElementsBaseVertex(GLenumT mode, GLsizeiT count, GLenumT type,
                                   const void* indices, GLintT base) {
    (void)mode, (void)count, (void)type, (void)indices, (void)base;
    ++kr_dropped_draws;
}
static void MultiDrawArrays(GLenumT mode, const GLintT* first,
                            const GLsizeiT* count, GLsizeiT draws) {
    (void)mode, (void)first, (void)count;
    kr_dropped_draws += (unsigned long long)draws;
}
static void MultiDrawElements(GLenumT mode, const GLsizeiT* count, GLenumT type,
                              const void* const* indices, GLsizeiT draws) {
    (void)mode, (void)count, (void)type, (void)indices;
    kr_dropped_draws += (unsigned long long)draws;
}

static const struct {
    const char* name;
    Proc proc;
} kDropped[] = {
    {"glDrawArrays", (Proc)DrawArrays},
    {"glDrawElements", (Proc)DrawElements},
    {"glDrawRangeElements", (Proc)DrawRangeElements},
    {"glDrawArraysInstanced", (Proc)DrawArraysInstanced},
    {"glDrawElementsInstanced", (Proc)DrawElementsInstanced},
    {"glDrawElementsBaseVertex", (Proc)DrawElementsBaseVertex},
    {"glMultiDrawArrays", (Proc)MultiDrawArrays},
    {"glMultiDrawElements", (Proc)MultiDrawElements},
};

static Proc Dropped(const char* name) {
    if (!name) return NULL;
    for (size_t i = 0; i < sizeof kDropped / sizeof kDropped[0]; ++i)
        if (strcmp(name, kDropped[i].name) == 0) return kDropped[i].proc;
    return NULL;
}

typedef Proc (*Lookup)(const char*);

static Proc Real(const char* library, const char* lookup, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    Lookup real = handle ? (Lookup)dlsym(handle, lookup) : NULL;
    return real ? real(name) : NULL;
}

Proc eglGetProcAddress(const char* name) {
    Proc p = Dropped(name);
    return p ? p : Real("libEGL.so.1", "eglGetProcAddress", name);
}

Proc glXGetProcAddressARB(const unsigned char* name) {
    Proc p = Dropped((const char*)name);
    return p ? p : Real("libGL.so.1", "glXGetProcAddressARB", (const char*)name);
}

Proc glXGetProcAddress(const unsigned char* name) {
    return glXGetProcAddressARB(name);
}

/* Looked up by name in the driver library too. */
void glDrawArrays(GLenumT mode, GLintT first, GLsizeiT count) {
    DrawArrays(mode, first, count);
}
void glDrawElements(GLenumT mode, GLsizeiT count, GLenumT type,
                    const void* indices) {
    DrawElements(mode, count, type, indices);
}
