/*
 * draw/scenes.cpp - the scenes of scenes.h.
 */
#include "scenes.h"

#include <math.h>

namespace bench {
namespace {

// Builds the fixed geometry and camera that the benchmarks draw, sets up a device for them, and
// repeats the device's vertex transform on the CPU. Build draws triangles, mesh and spheres in
// that order from one shared seed, so an extra random draw early on changes everything generated
// after it. TheScene keeps the single result; LibraryStates loads its matrices into a device and
// Project applies the same matrices by hand.
uint32_t sSeed = 12345;

float Random(float lo, float hi) {
    // The low bits of such a generator repeat quickly, so the top 24 are used; they fit a float
    // exactly, and the division by 2^24 keeps the fraction below 1.
    sSeed = sSeed * 1664525u + 1013904223u;
    return lo + (hi - lo) * (float)(sSeed >> 8) / 16777216.0f;
}

uint32_t RandomColour() {
    sSeed = sSeed * 1664525u + 1013904223u;
    // Alpha is full, so under the library's blending these vertices replace what lies beneath
    // them.
    return 0xFF000000u | (sSeed >> 8);
}

void AddTriangle(std::vector<Vertex>* out, float size) {
    const float x = Random(-78, 78), y = Random(-58, 58);
    const uint32_t c = RandomColour();
    // Counter-clockwise as the camera sees it, so the triangle survives D3DCULL_CW.
    out->push_back({x, y, 0, c, 0, 0});
    out->push_back({x + size, y, 0, c, 1, 0});
    out->push_back({x, y + size, 0, c, 0, 1});
}

// The vertices KRGfxSphere writes: bands from the bottom pole upwards,
// each a strip alternating the upper and the lower ring.
void AddSphere(std::vector<Vertex>* out, float cx, float cy, float radius,
               uint32_t equator, uint32_t poles) {
    // The slice count must be a multiple of 4: 16 gives q = 4 and 8 bands, matching
    // kStripsPerSphere, while 18 would give 8 bands against 9 strips.
    const int q = kSphereSlices / 4;
    const float dLat = 3.1415927f / (2 * q), dLon = 6.2831855f / kSphereSlices;
    for (int i = -q; i < q; ++i) {
        // The last column repeats the first to close the ring, hence 17 pairs, or 34 vertices.
        // Callers find strips by this fixed stride.
        for (int j = 0; j <= kSphereSlices; ++j) {
            const float lon = j * dLon;
            for (int k : {i + 1, i}) {
                const float lat = k * dLat;
                const uint32_t c = (k == q || k == -q) ? poles : equator;
                out->push_back({cx + radius * cosf(lat) * sinf(lon),
                                cy + radius * sinf(lat), radius * cosf(lat) * cosf(lon),
                                c, 0, 0});
            }
        }
    }
}

Scene Build() {
    Scene s;
    for (int i = 0; i < kTriangleCalls; ++i) AddTriangle(&s.triangles, 3.0f);
    for (int i = 0; i < kMeshTriangles; ++i) AddTriangle(&s.mesh, 1.5f);
    for (int i = 0; i < kSpheres; ++i)
        AddSphere(&s.spheres, Random(-78, 78), Random(-58, 58), 1.5f, RandomColour(),
                  0xFFFFFFFF);
    const D3DXVECTOR3 eye = {0, 0, 60}, at = {0, 0, 0}, up = {0, 1, 0};
    D3DXMatrixLookAtRH(&s.view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovRH(&s.projection, 1.5707964f,
                               (float)kWidth / (float)kHeight, 1.0f, 1000.0f);
    return s;
}

}  // namespace

const Scene& TheScene() {
    // Built on the first call. LibraryStates makes that call during set-up, which keeps the
    // building out of the first timed frame.
    static const Scene scene = Build();
    return scene;
}

// Row vector times view, then projection, then the divide by w, which must not be zero (a point at
// the camera's depth). For (10, 20, 0), w is 60 and clip is (7.5, 20), giving pixel (450, 200); y
// is flipped because window rows run downwards.
void Project(const Scene& scene, const Vertex& v, float* x, float* y) {
    const float p[4] = {v.x, v.y, v.z, 1.0f};
    float eye[4], clip[4];
    for (int c = 0; c < 4; ++c)
        eye[c] = p[0] * scene.view.m[0][c] + p[1] * scene.view.m[1][c] +
                 p[2] * scene.view.m[2][c] + p[3] * scene.view.m[3][c];
    for (int c = 0; c < 4; ++c)
        clip[c] = eye[0] * scene.projection.m[0][c] + eye[1] * scene.projection.m[1][c] +
                  eye[2] * scene.projection.m[2][c] + eye[3] * scene.projection.m[3][c];
    *x = (clip[0] / clip[3] + 1.0f) * 0.5f * kWidth;
    *y = (1.0f - clip[1] / clip[3]) * 0.5f * kHeight;
}

void LibraryStates(IDirect3DDevice9* d, DWORD cull) {
    const Scene& scene = TheScene();
    d->SetTransform(D3DTS_VIEW, &scene.view);
    d->SetTransform(D3DTS_PROJECTION, &scene.projection);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, cull);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // DrawPrimitiveUP takes only a stride, so draws that set no format themselves rely on this
    // one.
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
}

IDirect3DDevice9* CreateBenchDevice(const char* name) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = name;
    // The result is not checked: a repeated call with the same name goes on to create its window
    // from the class already registered.
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, name, name, WS_OVERLAPPEDWINDOW, 100, 100,
                                  kWidth, kHeight, nullptr, nullptr, nullptr,
                                  nullptr);
    IDirect3D9* d3d = window ? Direct3DCreate9(D3D_SDK_VERSION) : nullptr;
    if (!d3d) return nullptr;
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    // The frames clear with D3DCLEAR_ZBUFFER, which needs a depth buffer attached.
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                 &device)))
        return nullptr;
    return device;
}

}  // namespace bench
