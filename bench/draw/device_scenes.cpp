/*
 * draw/device_scenes.cpp - the scenes drawn through the Direct3D 9 device
 * (the calls the library makes), headless at 800 x 600.
 *
 * One iteration is one frame: Clear, the scene's draws inside
 * BeginScene / EndScene, Present with D3DPRESENT_INTERVAL_IMMEDIATE (no
 * vsync cap), then one back-buffer pixel read so that the frame's OpenGL
 * work is finished inside the iteration. Wall-clock time: Mesa's llvmpipe
 * rasterises on threads of its own. The library's states: no lighting,
 * stage 0 colour and alpha from the (absent) texture, i.e. the vertex
 * colours, alpha blending on; culling off (SDL does not cull).
 */
#include <benchmark/benchmark.h>

#include <string.h>

#include "platform/d3d9.h"
#include "scenes.h"
#include "testing/device.h"

namespace bench {
namespace {

constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

IDirect3DDevice9* Device() {
    static IDirect3DDevice9* device = [] {
        IDirect3DDevice9* d = CreateBenchDevice("DrawBench");
        if (!d) return d;
        LibraryStates(d, D3DCULL_NONE);
        return d;
    }();
    return device;
}

template <typename Draw>
void RunFrames(benchmark::State& state, Draw draw) {
    IDirect3DDevice9* d = Device();
    if (!d) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        d->BeginScene();
        draw(d);
        d->EndScene();
        d->Present(nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(kr::testing::ReadBackBufferPixel(0, 0, d));
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(),
                                               benchmark::Counter::kIsRate);
    kr::testing::ResetGLDrawCalls(d);
    d->BeginScene();
    draw(d);
    d->EndScene();
    state.counters["gl_draws"] = (double)kr::testing::GLDrawCalls(d);
}

// The frame's own cost: clear, present, one pixel read.
void BM_Device_EmptyFrame(benchmark::State& state) {
    RunFrames(state, [](IDirect3DDevice9*) {});
}
BENCHMARK(BM_Device_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// As KRGfxTri: three vertices into a static array, one call per triangle.
void BM_Device_Triangles(benchmark::State& state) {
    static Vertex staging[3];
    const Scene& scene = TheScene();
    RunFrames(state, [&](IDirect3DDevice9* d) {
        for (int i = 0; i < kTriangleCalls; ++i) {
            memcpy(staging, &scene.triangles[3 * i], sizeof staging);
            d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, staging, sizeof(Vertex));
        }
    });
}
BENCHMARK(BM_Device_Triangles)->Unit(benchmark::kMillisecond)->UseRealTime();

// As KRGfxTriDraw: one vertex buffer, drawn again and again.
void BM_Device_Mesh(benchmark::State& state) {
    IDirect3DDevice9* d = Device();
    const Scene& scene = TheScene();
    static IDirect3DVertexBuffer9* buffer = nullptr;
    if (d && !buffer) {
        const UINT bytes = (UINT)(scene.mesh.size() * sizeof(Vertex));
        void* data = nullptr;
        if (SUCCEEDED(d->CreateVertexBuffer(bytes, 0, kFvf, D3DPOOL_DEFAULT, &buffer,
                                            nullptr)) &&
            SUCCEEDED(buffer->Lock(0, bytes, &data, 0))) {
            memcpy(data, scene.mesh.data(), bytes);
            buffer->Unlock();
        }
    }
    RunFrames(state, [&](IDirect3DDevice9* dev) {
        for (int i = 0; i < kMeshDraws; ++i) {
            dev->SetStreamSource(0, buffer, 0, sizeof(Vertex));
            dev->SetFVF(kFvf);
            dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kMeshTriangles);
        }
    });
}
BENCHMARK(BM_Device_Mesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// As KRGfxSphere: each band a strip from the staging array.
void BM_Device_Spheres(benchmark::State& state) {
    static Vertex staging[kStripsPerSphere * kStripVertices];
    const Scene& scene = TheScene();
    RunFrames(state, [&](IDirect3DDevice9* d) {
        for (int s = 0; s < kSpheres; ++s) {
            memcpy(staging, &scene.spheres[(size_t)s * kStripsPerSphere * kStripVertices],
                   sizeof staging);
            for (int b = 0; b < kStripsPerSphere; ++b)
                d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, kStripTriangles,
                                   &staging[b * kStripVertices], sizeof(Vertex));
        }
    });
}
BENCHMARK(BM_Device_Spheres)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench

// The program's main (the SDL comparison is in sdl_scenes.cpp).
BENCHMARK_MAIN();
