/*
 * host/web/web_video.cpp - the browser host's window and OpenGL: the page's
 * canvas as the one window, a WebGL 2 context on it.
 *
 * The canvas is the element with id "canvas" (the page's own). A window's
 * size becomes the canvas's drawing-buffer size; where the page shows it is
 * the page's business, so position is only remembered. There is one canvas,
 * so a second window while the first lives is refused. WebGL 2 is OpenGL
 * ES 3.0: the device builds its ES variant for it. The browser shows what
 * was drawn when the game gives it the thread back (the frame's rest,
 * src/system/web/KRFramePacing.cpp), so swapping is nothing to do here.
 *
 * Depends on emscripten's html5.h. Does not read events (web_events.cpp).
 */
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>
#include <GLES3/gl3.h>
#include <string.h>

#include "host/web/web_host.h"

namespace kr::host {

namespace {

constexpr const char* kCanvas = "#canvas";

bool sVideoUp = false;
// The window lives until it is destroyed or the process ends.
Window* sWindow = nullptr;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE Handle(GLContext* context) {
    return (EMSCRIPTEN_WEBGL_CONTEXT_HANDLE)(intptr_t)context;
}

// WebGL 2 draws lines for triangles only through the WEBGL_polygon_mode
// extension (lines and fill; it has no point mode). Does nothing where the
// browser lacks it. Filling is what a context does without it: the
// extension, which the browser warns of in the console when it is taken,
// is taken for the first other mode.
EM_JS(void, PolygonModeWebgl, (unsigned face, unsigned mode), {
    var GL_FILL = 0x1B02;
    if (!GLctx || (mode == GL_FILL && !GLctx.krPolygonMode)) return;
    if (GLctx.krPolygonMode === undefined)
        GLctx.krPolygonMode = GLctx.getExtension("WEBGL_polygon_mode");
    if (GLctx.krPolygonMode) GLctx.krPolygonMode.polygonModeWEBGL(face, mode);
});

// The canvas's context has no depth or stencil buffer (CreateGLContext):
// asked about either, the canvas answers "none" itself, where WebGL would
// log an error in the page's console for each question.
void GL_APIENTRY FramebufferAttachmentParameter(GLenum target, GLenum attachment,
                                                GLenum pname, GLint* params) {
    GLint bound = 0;
    glGetIntegerv(target == GL_READ_FRAMEBUFFER ? GL_READ_FRAMEBUFFER_BINDING
                                                : GL_DRAW_FRAMEBUFFER_BINDING,
                  &bound);
    const bool canvas = bound == 0;
    if (canvas && (attachment == GL_DEPTH || attachment == GL_STENCIL)) {
        *params = pname == GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE ? GL_NONE : 0;
        return;
    }
    glGetFramebufferAttachmentParameteriv(target, attachment, pname, params);
}

}  // namespace

bool VideoInit() {
    sVideoUp = true;
    return true;
}

void VideoShutdown() {
    DestroyWindow(sWindow);
    sVideoUp = false;
}

Window* TheWindow() { return sWindow; }

Window* CreateWindow(const char* title, int x, int y, int w, int h) {
    if (!VideoInit() || sWindow != nullptr) return nullptr;
    Window* window = new Window;
    window->title = title ? title : "";
    window->x = x;
    window->y = y;
    window->width = w > 0 ? w : 1;
    window->height = h > 0 ? h : 1;
    if (emscripten_set_canvas_element_size(kCanvas, window->width,
                                           window->height) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        delete window;  // the page has no canvas
        return nullptr;
    }
    sWindow = window;
    return window;
}

void DestroyWindow(Window* window) {
    if (window == nullptr || window != sWindow) return;
    sWindow = nullptr;
    delete window;
}

void ShowWindow(Window* window, bool show) {
    if (window == nullptr || window->shown == show) return;
    window->shown = show;
    // A window the player can see takes the keyboard if the page has it,
    // as a desktop window does when it is mapped.
    if (show) QueueFocusIfPageHasIt(window);
}

void SetWindowTitle(Window* window, const char* title) {
    if (window == nullptr) return;
    window->title = title ? title : "";
    emscripten_set_window_title(window->title.c_str());
}

const char* GetWindowTitle(Window* window) {
    return window ? window->title.c_str() : "";
}

void GetWindowPosition(Window* window, int* x, int* y) {
    if (x) *x = window ? window->x : 0;
    if (y) *y = window ? window->y : 0;
}

void GetWindowSize(Window* window, int* w, int* h) {
    if (w) *w = window ? window->width : 0;
    if (h) *h = window ? window->height : 0;
}

void RaiseWindow(Window* window) {
    if (window) QueueFocusIfPageHasIt(window);
}

// ---- OpenGL ----

GLContext* CreateGLContext(Window* window) {
    if (window == nullptr) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The device draws into its own framebuffer with its own depth buffer
    // and copies the frame here: the canvas needs neither depth nor alpha,
    // and smoothing would blur what the back buffer holds exactly.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return nullptr;
    return reinterpret_cast<GLContext*>((intptr_t)context);
}

void DestroyGLContext(GLContext* context) {
    if (context) emscripten_webgl_destroy_context(Handle(context));
}

bool MakeCurrent(Window* window, GLContext* context) {
    if (window == nullptr || context == nullptr)
        return emscripten_webgl_make_context_current(0) ==
               EMSCRIPTEN_RESULT_SUCCESS;
    return emscripten_webgl_make_context_current(Handle(context)) ==
           EMSCRIPTEN_RESULT_SUCCESS;
}

// The core entry points, and the polygon-mode extension's under its
// extension name; the canvas answers for its own attachments.
void* GLGetProcAddress(const char* name) {
    if (strcmp(name, "glPolygonModeWEBGL") == 0)
        return reinterpret_cast<void*>(&PolygonModeWebgl);
    if (strcmp(name, "glGetFramebufferAttachmentParameteriv") == 0)
        return reinterpret_cast<void*>(&FramebufferAttachmentParameter);
    return emscripten_webgl_get_proc_address(name);
}

// The browser paces what it shows itself; the frame's rest gives it the
// thread.
void SetSwapInterval(int interval) { (void)interval; }

void SwapWindow(Window* window) { (void)window; }

void GetDrawableSize(Window* window, int* w, int* h) {
    int dw = 0, dh = 0;
    if (window) emscripten_get_canvas_element_size(kCanvas, &dw, &dh);
    if (w) *w = dw;
    if (h) *h = dh;
}

}  // namespace kr::host
