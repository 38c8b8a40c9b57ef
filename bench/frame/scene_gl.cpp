/*
 * frame/scene_gl.cpp - the floor: each scene's geometry, already in window
 * pixels, in one OpenGL buffer made once, drawn with one glDrawArrays
 * straight into its own window (no offscreen framebuffer, no depth
 * buffer), alpha blending on. A frame is glClear, the draw, the swap.
 *
 * Depends on: SDL2 (window and context), d3d9/gl_api.h (entry points).
 */
#include <SDL.h>

#include "d3d9/gl_api.h"
#include "host/host.h"
#include "scenes.h"

using namespace kr::d3d9;  // the GL names

namespace scenes {
namespace {

// Five scene functions each name a member of one shared GlScene, and Frames turns that choice into
// a clear, an optional draw and a swap that RunFrames repeats. The first scene to run makes Scene
// build the window, the context, both programs and the buffers; later ones reuse them. Geometry
// goes from world units through ToPixels into Upload, and the vertex shader takes the pixels to
// clip space. Blending, viewport and clear colour are set once during that build, so they must
// stay as set in this context.
const char* kVertexShader =
    "#version 330 core\n"
    "in vec2 aPosition;\nin vec4 aColour;\nin vec2 aTexCoord;\n"
    "out vec4 vColour;\nout vec2 vTexCoord;\n"
    "void main() {\n"
    "    gl_Position = vec4(aPosition.x / 400.0 - 1.0, 1.0 - aPosition.y / 300.0,\n"
    "                       0.0, 1.0);\n"
    "    vColour = aColour;\n    vTexCoord = aTexCoord;\n}\n";
const char* kColourShader =
    "#version 330 core\nin vec4 vColour;\nin vec2 vTexCoord;\nout vec4 oColour;\n"
    "void main() { oColour = vColour; }\n";
// The sampler is never assigned, so it keeps its initial value 0 and reads texture unit 0, the
// unit active by default when textures are bound here. Texels are multiplied by the vertex colour,
// so white vertices show them unchanged.
const char* kTextureShader =
    "#version 330 core\nin vec4 vColour;\nin vec2 vTexCoord;\nout vec4 oColour;\n"
    "uniform sampler2D uTexture;\n"
    "void main() { oColour = vColour * texture(uTexture, vTexCoord); }\n";

// The count is in vertices, not triangles, as glDrawArrays takes it: the mesh batch holds 50 x
// 8,192 x 3 = 1,228,800.
struct Batch {
    GLuint array = 0, buffer = 0;
    GLsizei count = 0;
};

// Frames picks the batch and texture by pointer to member, so a new scene needs a field here and
// one more call of Frames. The object lives until the process ends.
struct GlScene {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint colourProgram = 0, textureProgram = 0;
    GLuint spriteTexture = 0, atlas = 0;
    Batch triangles, sprites, text, mesh;
};

GLuint Program(const char* fragment) {
    auto compile = [](GLenum type, const char* text) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, fragment));
    // Locations take effect at link time, so they are bound before it. They must match the slots
    // 0, 1 and 2 that Upload describes, since both programs draw from the same kind of vertex
    // array.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aColour");
    glBindAttribLocation(p, 2, "aTexCoord");
    glLinkProgram(p);
    return p;
}

// Five four-byte fields, 20 bytes with no padding. Upload spells out the offsets 0, 8 and 12, so a
// change of order or type here must be repeated there.
struct PixelVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

// The offset is in world units and is added before projection. With dx = 10, sprite corners at x =
// -6.4 and 6.4 land on pixels 418 and 482, 64 apart. The shader's 400 and 300 are half the window,
// so pixel (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). The z value is dropped.
PixelVertex ToPixels(const Vertex& v, float dx = 0, float dy = 0) {
    return {PixelX(v.x + dx), PixelY(v.y + dy), v.colour, v.u, v.v};
}

// The vertex array records the buffer and the layout of each attribute, which is why a frame binds
// only the array before drawing.
Batch Upload(const std::vector<PixelVertex>& vertices) {
    Batch b;
    glGenVertexArrays(1, &b.array);
    glBindVertexArray(b.array);
    glGenBuffers(1, &b.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    // GL copies the data during this call, so the caller can clear and refill its vector
    // afterwards.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(PixelVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PixelVertex), (void*)0);
    // A colour word 0xAARRGGBB lies in little-endian memory as B, G, R, A. GL_BGRA puts the
    // channels back in order, and normalising maps 0..255 to 0..1.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PixelVertex),
                          (void*)8);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PixelVertex), (void*)12);
    b.count = (GLsizei)vertices.size();
    return b;
}

GLuint Texture(const std::vector<uint32_t>& texels, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    return t;
}

// The static local runs the set-up once and keeps its result, null included: after a failure every
// later scene is skipped without another try.
GlScene* Scene() {
    static GlScene* scene = []() -> GlScene* {
        if (!kr::host::VideoInit()) return nullptr;
        // SDL reads these attributes when it creates the window and context, so they have to come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        auto* s = new GlScene;
        s->window = SDL_CreateWindow("OpenGL floor", kGlWindowX, kGlWindowY, kWidth, kHeight,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!s->window) return nullptr;
        s->context = SDL_GL_CreateContext(s->window);
        // Creating the context also makes it current, which LoadGL and all the GL calls after it
        // rely on.
        if (!s->context || !LoadGL()) return nullptr;
        SDL_GL_SetSwapInterval(0);
        s->colourProgram = Program(kColourShader);
        s->textureProgram = Program(kTextureShader);

        const Geometry& g = TheGeometry();
        std::vector<PixelVertex> v;
        for (const Vertex& t : g.triangles) v.push_back(ToPixels(t));
        s->triangles = Upload(v);
        v.clear();
        // The repeats are written out in the buffer, so one draw call covers as many triangles as
        // the library's 50 mesh draws.
        for (int d = 0; d < kMeshDraws; ++d)
            for (const Vertex& t : g.mesh) v.push_back(ToPixels(t));
        s->mesh = Upload(v);
        v.clear();
        for (int i = 0; i < kSprites; ++i)
            for (const Vertex& c : g.sprite)
                v.push_back(ToPixels(c, g.spriteX[i], g.spriteY[i]));
        s->sprites = Upload(v);
        v.clear();
        for (int l = 0; l < kLines; ++l)
            for (int c = 0; c < kColumns; ++c) {
                const uint8_t glyph = (uint8_t)g.lines[l][c];
                const float x0 = (float)(kTextLeft + c * 8), y0 = (float)(l * kLineStep);
                // The atlas has 16 glyphs a row. 'A' is 65: column 1 gives u0 = 8 / 128 = 0.0625,
                // row 4 gives v0 = 64 / 256 = 0.25.
                const float u0 = (glyph % 16) * 8 / (float)kAtlasWidth;
                const float v0 = (glyph / 16) * 16 / (float)kAtlasHeight;
                const float u1 = u0 + 8.0f / kAtlasWidth, v1 = v0 + 16.0f / kAtlasHeight;
                const PixelVertex tl = {x0, y0, kTextColour, u0, v0};
                const PixelVertex tr = {x0 + 8, y0, kTextColour, u1, v0};
                const PixelVertex bl = {x0, y0 + 16, kTextColour, u0, v1};
                const PixelVertex br = {x0 + 8, y0 + 16, kTextColour, u1, v1};
                v.insert(v.end(), {tl, tr, bl, tr, br, bl});
            }
        s->text = Upload(v);
        s->spriteTexture = Texture(g.spriteTexels, kSpriteSide, kSpriteSide);
        s->atlas = Texture(g.atlasTexels, kAtlasWidth, kAtlasHeight);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                            GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        // An error GL recorded during the set-up rejects the whole scene.
        return glGetError() == GL_NO_ERROR ? s : nullptr;
    }();
    return scene;
}

// The batch drawn with the program, textured with texture when non-zero.
void Frames(benchmark::State& state, Batch GlScene::*batch, GLuint GlScene::*texture) {
    GlScene* s = Scene();
    if (!s) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    RunFrames(
        state,
        [&] {
            // The other programs in this process have contexts of their own, so this one is made
            // current again each frame. The pixel read after the frame relies on it too.
            SDL_GL_MakeCurrent(s->window, s->context);
            glClear(GL_COLOR_BUFFER_BIT);
            // A null batch is the Empty scene: clear and swap only.
            if (batch) {
                const Batch& b = s->*batch;
                const GLuint t = texture ? s->*texture : 0;
                glUseProgram(t ? s->textureProgram : s->colourProgram);
                if (t) glBindTexture(GL_TEXTURE_2D, t);
                glBindVertexArray(b.array);
                glDrawArrays(GL_TRIANGLES, 0, b.count);
            }
            SDL_GL_SwapWindow(s->window);
        },
        [] {
            // The read makes GL finish the frame's work before it returns; the pixel's value
            // itself is not checked.
            uint32_t pixel = 0;
            glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
            return pixel;
        });
}

void Empty(benchmark::State& state) { Frames(state, nullptr, nullptr); }
void Triangles(benchmark::State& state) { Frames(state, &GlScene::triangles, nullptr); }
void Sprites(benchmark::State& state) {
    Frames(state, &GlScene::sprites, &GlScene::spriteTexture);
}
void Text(benchmark::State& state) { Frames(state, &GlScene::text, &GlScene::atlas); }
void Mesh(benchmark::State& state) { Frames(state, &GlScene::mesh, nullptr); }

// Initialising this constant is what registers the scenes, so main needs no call into this code.
const bool sRegistered =
    RegisterScenes("PlainGL", Empty, Triangles, Sprites, Text, Mesh);

}  // namespace
}  // namespace scenes
