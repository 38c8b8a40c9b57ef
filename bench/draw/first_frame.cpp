// The first drawn frame of a new device beside a later one (milliseconds,
// wall clock), headless at 800 x 600: what a game's first frame waits for
// before the driver has seen its states. Each iteration makes a window, a
// device with the library's states (as KRGfxInit sets them) and its font,
// then draws the same frame four times: untextured triangles, a line and a
// point, a textured alpha-blended quad under each blend mode the library
// has, and a line of text; clear, present and one pixel read each. The
// counters are the first frame and the median of the other three (one
// pixel is read before the first, so that the read's own first-use cost
// stays out of it).
// The program's main is in the draw folder's other file.
#include <benchmark/benchmark.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "platform/d3dx9.h"
#include "scenes.h"
#include "testing/device.h"

namespace {

struct Vertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void Frame(IDirect3DDevice9* d, IDirect3DTexture9* texture, ID3DXFont* font) {
    const bench::Scene& scene = bench::TheScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 100, scene.triangles.data(), sizeof(Vertex));
    const Vertex line[2] = {{-50, -50, 0, 0xFFFF0000, 0, 0}, {50, 50, 0, 0xFF00FF00, 0, 0}};
    d->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vertex));
    d->DrawPrimitiveUP(D3DPT_POINTLIST, 1, line, sizeof(Vertex));
    const Vertex quad[4] = {{-10, -10, 0, 0xFFFFFFFF, 0, 1}, {10, -10, 0, 0xFFFFFFFF, 1, 1},
                            {-10, 10, 0, 0xFFFFFFFF, 0, 0}, {10, 10, 0, 0xFFFFFFFF, 1, 0}};
    d->SetTexture(0, texture);
    // The three blend modes of KRGfxSetBlendMode.
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetTexture(0, nullptr);
    RECT rect = {10, 10, bench::kWidth - 1, bench::kHeight - 1};
    font->DrawTextA(nullptr, "The first frame", -1, &rect, 0, 0xFFFFFFFF);
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(kr::testing::ReadBackBufferPixel(0, 0, d));
}

void BM_Device_FirstFrame(benchmark::State& state) {
    std::vector<double> first, later;
    std::vector<uint32_t> texels(64 * 64, 0x80FF8040u);
    for (auto _ : state) {
        IDirect3DDevice9* d = bench::CreateBenchDevice("FirstFrameBench");
        if (!d) {
            state.SkipWithError("no device");
            return;
        }
        bench::LibraryStates(d, D3DCULL_CW);
        IDirect3DTexture9* texture = nullptr;
        D3DLOCKED_RECT locked;
        d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 64; ++y)
            memcpy((char*)locked.pBits + y * locked.Pitch, &texels[y * 64], 64 * 4);
        texture->UnlockRect(0);
        D3DXFONT_DESCA desc = {};
        desc.Height = 16;
        desc.Weight = FW_NORMAL;
        strcpy(desc.FaceName, "Terminal");
        ID3DXFont* font = nullptr;
        D3DXCreateFontIndirectA(d, &desc, &font);
        // The pixel read that ends each frame is the benchmark's own
        // instrument: its first use is not the frame's cost.
        kr::testing::ReadBackBufferPixel(0, 0, d);
        std::vector<double> frames;
        for (int f = 0; f < 4; ++f) {
            const double t0 = Now();
            Frame(d, texture, font);
            frames.push_back(Now() - t0);
        }
        first.push_back(frames[0] * 1e3);
        std::sort(frames.begin() + 1, frames.end());
        later.push_back(frames[2] * 1e3);
        font->Release();
        texture->Release();
        d->Release();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["first_ms"] = median(first);
    state.counters["later_ms"] = median(later);
    state.counters["first_over_later"] = median(first) / median(later);
}
BENCHMARK(BM_Device_FirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
