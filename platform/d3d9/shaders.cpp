/*
 * d3d9/shaders.cpp - GLSL for the fixed-function pipeline (see shaders.h).
 */
#include "d3d9/shaders.h"

#include <stdio.h>

#include <string>

#include "platform/d3d9.h"

namespace kr::d3d9 {
namespace {

// The depth a 16-bit buffer would hold, as a fraction: the same expression
// in every program, so that equal 16-bit depths are equal here too.
constexpr const char* kDepth16Expr =
    "roundEven(clamp(gl_FragCoord.z, 0.0, 1.0) * 65535.0) * (1.0 / 65535.0)";

// Stage 0 has no previous stage, so CURRENT is the diffuse colour there.
std::string ArgExpr(uint8_t arg, bool alpha, bool textured) {
    // The low bits of arg select a source and the two flag bits wrap it. TEXTURE with COMPLEMENT
    // in a textured program gives "(vec4(1.0) - texel).rgb" for colour and the same with ".a" for
    // alpha.
    std::string base;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT: base = "diffuse"; break;
        // An untextured program declares no texel variable, so naming it there would not compile;
        // diffuse takes its place.
        case D3DTA_TEXTURE: base = textured ? "texel" : "diffuse"; break;
        case D3DTA_TFACTOR: base = "uTextureFactor"; break;
        case 6 /* D3DTA_CONSTANT */: base = "uConstant"; break;
        default: base = "vec4(0.0)"; break;  // specular, temp: not kept
    }
    // base stays a vec4 through both modifiers, so they combine: with both flags a texture gives
    // "(vec4(1.0) - vec4(texel.a))".
    if (arg & D3DTA_ALPHAREPLICATE) base = "vec4(" + base + ".a)";
    if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
    return base + (alpha ? ".a" : ".rgb");
}

std::string OpExpr(uint8_t op, uint8_t arg1, uint8_t arg2, bool alpha,
                   bool textured) {
    // Operands come back as a vec3 for colour or a float for alpha, so the same operator text
    // below serves both. Each is a single suffixed term, so it needs no brackets when multiplied.
    const std::string a = ArgExpr(arg1, alpha, textured);
    const std::string b = ArgExpr(arg2, alpha, textured);
    const std::string current = alpha ? "diffuse.a" : "diffuse.rgb";
    // mix gives arg1 the weight of the factor and arg2 the rest: arg1 = 1.0, arg2 = 0.2 and a
    // factor of 0.25 give 0.2 * 0.75 + 1.0 * 0.25 = 0.4.
    auto blend = [&](const char* by) {
        return "mix(" + b + ", " + a + ", " + by + ")";
    };
    // Results are not clamped here and can leave 0..1: MODULATE2X of 0.9 and 0.9 is 1.62, and
    // SUBTRACT can go negative. ADDSMOOTH stays in range for inputs in range: 0.5 and 0.5 give 1.0
    // - 0.25 = 0.75.
    switch (op) {
        case D3DTOP_SELECTARG1: return a;
        case D3DTOP_SELECTARG2: return b;
        case D3DTOP_MODULATE: return a + " * " + b;
        case D3DTOP_MODULATE2X: return a + " * " + b + " * 2.0";
        case D3DTOP_MODULATE4X: return a + " * " + b + " * 4.0";
        case D3DTOP_ADD: return a + " + " + b;
        case D3DTOP_ADDSIGNED: return a + " + " + b + " - 0.5";
        case D3DTOP_ADDSIGNED2X: return "(" + a + " + " + b + " - 0.5) * 2.0";
        case D3DTOP_SUBTRACT: return a + " - " + b;
        case D3DTOP_ADDSMOOTH: return a + " + " + b + " - " + a + " * " + b;
        case D3DTOP_BLENDDIFFUSEALPHA: return blend("diffuse.a");
        case D3DTOP_BLENDTEXTUREALPHA:
            return blend(textured ? "texel.a" : "diffuse.a");
        case D3DTOP_BLENDFACTORALPHA: return blend("uTextureFactor.a");
        case D3DTOP_BLENDCURRENTALPHA: return blend("diffuse.a");
        default: return current;  // DISABLE, and what is not emulated
    }
}

// The alpha test passes when (alpha op reference) holds, both in 0..255.
const char* AlphaTestExpr(uint8_t func) {
    switch (func) {
        case D3DCMP_NEVER: return "false";
        case D3DCMP_LESS: return "a8 < uAlphaRef";
        case D3DCMP_EQUAL: return "a8 == uAlphaRef";
        case D3DCMP_LESSEQUAL: return "a8 <= uAlphaRef";
        case D3DCMP_GREATER: return "a8 > uAlphaRef";
        case D3DCMP_NOTEQUAL: return "a8 != uAlphaRef";
        case D3DCMP_GREATEREQUAL: return "a8 >= uAlphaRef";
        // ALWAYS and unknown values pass every pixel. Zero does not get this far, as
        // FragmentSource then leaves the test out.
        default: return "true";
    }
}

std::string VertexSource(const ProgramKey& key) {
    std::string s = kGlslHeader;
    s += "in vec3 aPosition;\nin vec4 aDiffuse;\nin vec2 aTexCoord;\n";
    s += "uniform mat4 uWorldViewProj;\nuniform vec2 uHalfPixel;\n";
    // The flat qualifier must agree with the input declared in FragmentSource, so both sources are
    // built from the same key.
    s += key.flat ? "flat out vec4 vDiffuse;\n" : "out vec4 vDiffuse;\n";
    // Untextured programs carry no texture coordinates: one varying less
    // for every triangle to set up and every pixel to interpolate.
    if (key.textured) s += "out vec2 vTexCoord;\n";
    // Direct3D's clip depth runs from 0 to w and is stretched to -w..w: with w = 2, z = 0 gives
    // -2, z = 1 gives 0 and z = 2 gives 2. Negating y turns the picture upside down, which also
    // reverses the winding of triangles. The half-pixel offset is multiplied by w so that the
    // perspective divide cancels it and the shift is the same at any distance.
    s +=
        "void main() {\n"
        "    vec4 p = uWorldViewProj * vec4(aPosition, 1.0);\n"
        "    gl_Position = vec4(p.x + uHalfPixel.x * p.w,\n"
        "                       uHalfPixel.y * p.w - p.y,\n"
        "                       2.0 * p.z - p.w, p.w);\n"
        "    vDiffuse = aDiffuse" + std::string(kDiffuseSwizzle) + ";\n";
    if (key.textured) s += "    vTexCoord = aTexCoord;\n";
    s += "}\n";
    return s;
}

std::string FragmentSource(const ProgramKey& key) {
    std::string s = kGlslHeader;
    s += key.flat ? "flat in vec4 vDiffuse;\n" : "in vec4 vDiffuse;\n";
    if (key.textured) s += "in vec2 vTexCoord;\n";
    // All uniforms are declared whatever the key. Those a program does not use may be dropped by
    // the GLSL compiler; their location is then -1, which glUniform calls ignore.
    s += "uniform sampler2D uTexture;\nuniform vec4 uTextureFactor;\n";
    s += "uniform vec4 uConstant;\nuniform float uAlphaRef;\n";
    s += "out vec4 oColour;\n";
    s += "void main() {\n    vec4 diffuse = vDiffuse;\n";
    if (key.textured)
        s += "    vec4 texel = texture(uTexture, vTexCoord)" + std::string(kTexelSwizzle) + ";\n";
    s += "    vec3 colour = " +
         OpExpr(key.colorOp, key.colorArg1, key.colorArg2, false, key.textured) +
         ";\n";
    // Direct3D cannot disable alpha while colour is on; DISABLE passes the
    // current alpha, as for colour.
    s += "    float alpha = " +
         OpExpr(key.alphaOp, key.alphaArg1, key.alphaArg2, true, key.textured) +
         ";\n";
    // The back buffer is 8-bit unsigned normalised: OpenGL clamps what is
    // written and blended to 0..1 itself. Only the alpha test looks at the
    // value before that, so only it needs the clamp here.
    s += "    vec4 result = vec4(colour, alpha);\n";
    // Zero means no alpha test. Otherwise alpha is rounded to the 8-bit step it would be stored
    // as, so that it compares in whole numbers: 0.5 gives floor(127.5 + 0.5) = 128, and 1.6 is
    // first clamped to 1.0 and gives 255.
    if (key.alphaFunc != 0) {
        s += "    result = clamp(result, 0.0, 1.0);\n";
        s += "    float a8 = floor(result.a * 255.0 + 0.5);\n";
        // The expression states when a pixel passes, hence the negation. A discarded pixel writes
        // neither colour nor depth.
        s += std::string("    if (!(") + AlphaTestExpr(key.alphaFunc) +
             ")) discard;\n";
    }
    s += "    oColour = result;\n";
    // Only 16-bit depth needs this. A shader that writes gl_FragDepth generally costs the driver
    // its early depth test, so other programs leave the depth to OpenGL. A depth of 0.5 becomes
    // 32767.5, rounds to the even 32768 and is written as 32768 / 65535.
    if (key.depth16) s += std::string("    gl_FragDepth = ") + kDepth16Expr + ";\n";
    s += "}\n";
    return s;
}

GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    // text points into source, which need only outlive glShaderSource, as OpenGL copies the
    // string. The null length array means it is zero-terminated.
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Failure is reported on stderr and as 0, a name OpenGL does not give to a shader; the failed
    // shader is deleted here, so the caller has nothing to free.
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fprintf(stderr, "d3d9: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    // Both stages are compiled before either is checked, so one run prints the errors of both.
    // Whichever did compile must be deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at the next link, so they must be set before glLinkProgram. Every
    // program gets the same attribute slots, so a vertex layout need not change with the program.
    // DepthFill's program has none of these inputs, and binding names that are absent does no
    // harm.
    glBindAttribLocation(program, kAttribPosition, "aPosition");
    glBindAttribLocation(program, kAttribDiffuse, "aDiffuse");
    glBindAttribLocation(program, kAttribTexCoord, "aTexCoord");
    glBindFragDataLocation(program, 0, "oColour");
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with its program, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        fprintf(stderr, "d3d9: program does not link: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// Programs are built on first use and found again by a linear search on the key. The returned
// pointer belongs to the cache and stays good until Destroy: the list holds owning pointers, so
// its growth does not move a Program.
Program* ProgramCache::Get(const ProgramKey& key) {
    for (auto& p : programs_)
        if (p->key == key) return p.get();
    GLuint name = Link(VertexSource(key), FragmentSource(key));
    // A failure is not remembered: the same key is compiled, and its error printed, again on the
    // next call.
    if (!name) return nullptr;
    auto program = std::make_unique<Program>();
    program->key = key;
    program->name = name;
    program->uWorldViewProj = glGetUniformLocation(name, "uWorldViewProj");
    program->uHalfPixel = glGetUniformLocation(name, "uHalfPixel");
    program->uTextureFactor = glGetUniformLocation(name, "uTextureFactor");
    program->uConstant = glGetUniformLocation(name, "uConstant");
    program->uAlphaRef = glGetUniformLocation(name, "uAlphaRef");
    program->uTexture = glGetUniformLocation(name, "uTexture");
    // glUniform1i acts on the program in use, so the new one must be bound before its sampler is
    // pointed at texture unit 0. A miss therefore leaves the new program bound, while a hit binds
    // nothing.
    glUseProgram(name);
    if (program->uTexture >= 0) glUniform1i(program->uTexture, 0);
    programs_.push_back(std::move(program));
    return programs_.back().get();
}

GLuint ProgramCache::DepthFill(GLint* uDepth) {
    // The vertex shader makes its corners from gl_VertexID and needs no vertex buffer: vertices 0,
    // 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole viewport.
    // A uDepth of 0.25 becomes -0.5 in clip space, which the default depth range turns back into
    // 0.25.
    if (!depthFill_) {
        // The depth goes in through gl_FragCoord.z, as a drawn one does.
        const std::string vertex = std::string(kGlslHeader) +
            "uniform float uDepth;\n"
            "void main() {\n"
            "    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0,\n"
            "                  gl_VertexID == 2 ? 3.0 : -1.0);\n"
            "    gl_Position = vec4(p, 2.0 * uDepth - 1.0, 1.0);\n}\n";
        // Sharing kDepth16Expr with the drawing programs makes a filled depth and an equal drawn
        // one round to the same value, so comparisons for equality hold.
        const std::string fragment = std::string(kGlslHeader) +
            "out vec4 oColour;\n"
            "void main() {\n    oColour = vec4(0.0);\n"
            "    gl_FragDepth = " + kDepth16Expr + ";\n}\n";
        depthFill_ = Link(vertex, fragment);
        if (depthFill_) depthFillDepth_ = glGetUniformLocation(depthFill_, "uDepth");
    }
    *uDepth = depthFillDepth_;
    // Zero means the program could not be built, and the next call tries again. Unlike a miss in
    // Get, this leaves the program in use unchanged.
    return depthFill_;
}

// The context that owns the programs must be current. Pointers obtained from Get dangle
// afterwards. The cache itself can be used again or destroyed twice, since the list is emptied and
// depthFill_ is reset, which makes DepthFill build its program and look up uDepth anew.
void ProgramCache::Destroy() {
    for (auto& p : programs_) glDeleteProgram(p->name);
    programs_.clear();
    if (depthFill_) glDeleteProgram(depthFill_);
    depthFill_ = 0;
}

}  // namespace kr::d3d9
