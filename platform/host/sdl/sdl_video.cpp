/*
 * host/sdl/sdl_video.cpp - video start-up, windows and OpenGL contexts on SDL2.
 *
 * With a display, SDL picks its usual driver. Without one (or when the
 * display refuses us) the offscreen driver serves: windows exist, GL runs
 * through EGL (Mesa's llvmpipe on the CPU), and pixels are real.
 *
 * Windows ask for 8-bit RGBA and a 16-bit depth buffer, the device's back
 * buffer, so that the device can draw straight into them where the driver
 * gives exactly that (EGL does; GLX hands out its deepest depth buffer, and
 * the device then draws offscreen). GL on X11 stays on GLX: on Mesa's
 * software driver EGL's swap costs several times GLX's.
 *
 * What SDL refuses is reported (report/report.h) with SDL_GetError's text,
 * so that the caller's own report of the failure has its cause beside it.
 * The display's driver giving way to the offscreen one is no failure.
 */
#include <stdlib.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <vector>

#include "host/sdl/sdl_host.h"
#include "report/report.h"

namespace kr::host {
namespace {

enum class VideoState { kUntried, kReady, kFailed };
VideoState sVideo = VideoState::kUntried;
bool sGLLoaded = false;  // our own reference on SDL's GL library
// Windows live until they are destroyed or the process ends; the list is
// never torn down at exit, so a window the game leaves open stays reachable.
std::vector<Window*>& sWindows = *new std::vector<Window*>;

bool HaveDisplay() {
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool TryDriver(const char* driver) {
    if (SDL_VideoInit(driver) == 0) return true;
    return false;
}

}  // namespace

bool VideoInit() {
    if (sVideo != VideoState::kUntried) return sVideo == VideoState::kReady;
    sVideo = VideoState::kFailed;
    // Keep SDL from installing signal handlers: the game owns the process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        report::Failure("SDL_InitSubSystem (events): %s", SDL_GetError());
        return false;
    }
    const char* forced = getenv("SDL_VIDEODRIVER");
    bool ok = false;
    if (forced && *forced) {
        ok = TryDriver(nullptr);
    } else if (HaveDisplay()) {
        ok = TryDriver(nullptr);
    }
    if (!ok) ok = TryDriver("offscreen");
    if (!ok) {
        report::Failure("SDL_VideoInit: no video driver works, not even "
                        "\"offscreen\": %s", SDL_GetError());
        return false;
    }
    // SDL loads the GL library with each GL window and unloads it with the
    // last one; the driver leaks a little on every unload and reloading
    // costs time, so video holds one reference of its own until shutdown.
    sGLLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    sVideo = VideoState::kReady;
    return true;
}

bool VideoReady() { return sVideo == VideoState::kReady; }

void VideoShutdown() {
    while (!sWindows.empty()) DestroyWindow(sWindows.back());
    if (sGLLoaded) SDL_GL_UnloadLibrary();
    sGLLoaded = false;
    if (sVideo == VideoState::kReady) SDL_VideoQuit();
    sVideo = VideoState::kUntried;
}

Window* FindWindow(Uint32 sdlWindowId) {
    for (Window* w : sWindows)
        if (w->id == sdlWindowId) return w;
    return nullptr;
}

Window* CreateWindow(const char* title, int x, int y, int w, int h) {
    if (!VideoInit()) return nullptr;
    // The GL attributes must be set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x, y, w > 0 ? w : 1,
                                       h > 0 ? h : 1,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!sdl) {
        report::Failure("SDL_CreateWindow (%d x %d): %s", w, h, SDL_GetError());
        return nullptr;
    }
    Window* window = new Window;
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    window->title = title ? title : "";
    sWindows.push_back(window);
    X11UseCoreMoves(window);
    return window;
}

void DestroyWindow(Window* window) {
    if (!window) return;
    for (size_t i = 0; i < sWindows.size(); ++i) {
        if (sWindows[i] == window) {
            sWindows.erase(sWindows.begin() + static_cast<long>(i));
            break;
        }
    }
    SDL_DestroyWindow(window->sdl);
    delete window;
}

void ShowWindow(Window* window, bool show) {
    if (!window) return;
    if (show)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
}

void SetWindowTitle(Window* window, const char* title) {
    if (!window) return;
    window->title = title ? title : "";
    SDL_SetWindowTitle(window->sdl, window->title.c_str());
}

const char* GetWindowTitle(Window* window) {
    return window ? window->title.c_str() : "";
}

void GetWindowPosition(Window* window, int* x, int* y) {
    int wx = 0, wy = 0;
    if (window) SDL_GetWindowPosition(window->sdl, &wx, &wy);
    if (x) *x = wx;
    if (y) *y = wy;
}

void GetWindowSize(Window* window, int* w, int* h) {
    int ww = 0, wh = 0;
    if (window) SDL_GetWindowSize(window->sdl, &ww, &wh);
    if (w) *w = ww;
    if (h) *h = wh;
}

void RaiseWindow(Window* window) {
    if (window) SDL_RaiseWindow(window->sdl);
}

// ---- OpenGL ----

namespace {

// Mesa's software rasteriser bins every frame into 64 KiB blocks that it
// mallocs and frees again. Under glibc's starting thresholds each frame's
// frees hand the top of the heap back to the system and the next frame
// faults it in again, page by page. These are the thresholds glibc moves to by itself
// once a program has freed a block of a few MiB; set here they hold from
// the first frame, whatever the game allocates.
void KeepHeapAcrossFrames() {
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 8 << 20);
        return true;
    }();
    (void)once;
#endif
}

}  // namespace

GLContext* CreateGLContext(Window* window) {
    if (!window) return nullptr;
    KeepHeapAcrossFrames();
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (!context) {
        report::Failure("SDL_GL_CreateContext (OpenGL 3.3 core): %s",
                        SDL_GetError());
        return nullptr;
    }
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    if (major * 10 + minor < 33 || profile != SDL_GL_CONTEXT_PROFILE_CORE) {
        report::Failure("SDL_GL_CreateContext: OpenGL %d.%d%s given, 3.3 "
                        "core needed",
                        major, minor,
                        profile == SDL_GL_CONTEXT_PROFILE_CORE ? " core" : "");
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return static_cast<GLContext*>(context);
}

void DestroyGLContext(GLContext* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool MakeCurrent(Window* window, GLContext* context) {
    return SDL_GL_MakeCurrent(window ? window->sdl : nullptr,
                              static_cast<SDL_GLContext>(context)) == 0;
}

void* GLGetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SetSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void SwapWindow(Window* window) {
    if (window) SDL_GL_SwapWindow(window->sdl);
}

void GetDrawableSize(Window* window, int* w, int* h) {
    int dw = 0, dh = 0;
    if (window) SDL_GL_GetDrawableSize(window->sdl, &dw, &dh);
    if (w) *w = dw;
    if (h) *h = dh;
}

}  // namespace kr::host
