// Building a 1024 x 1024 texture from memory (milliseconds per texture,
// wall clock), the work of KRGfxTextureLoadFromMemory: CreateTexture,
// LockRect, a row-by-row copy at the lock's pitch, UnlockRect; and the same
// followed by the first draw with the texture, which sends the texels to
// OpenGL (one quad, then one pixel read back so the upload has finished).
// Loading the same texels from a PNG file in memory is measured beside them
// for scale. The program's main is in the draw folder's other file.
#include <benchmark/benchmark.h>
#include <string.h>

#include <vector>

#include "d3dx9/image.h"
#include "platform/d3d9.h"
#include "scenes.h"
#include "testing/device.h"

namespace {

constexpr UINT kSide = 1024;

IDirect3DDevice9* Device() {
    static IDirect3DDevice9* device = bench::CreateBenchDevice("TextureBench");
    return device;
}

std::vector<uint32_t> Texels() {
    std::vector<uint32_t> texels((size_t)kSide * kSide);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (uint32_t)(i * 2654435761u >> 8);
    return texels;
}

IDirect3DTexture9* Build(IDirect3DDevice9* d,
                         const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    if (d->CreateTexture(kSide, kSide, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                         D3DPOOL_DEFAULT, &texture, nullptr) < 0)
        return nullptr;
    D3DLOCKED_RECT locked;
    if (texture->LockRect(0, &locked, nullptr,
                          D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE) < 0) {
        texture->Release();
        return nullptr;
    }
    for (UINT y = 0; y < kSide; ++y)
        memcpy(static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
               &texels[(size_t)y * kSide], kSide * 4);
    texture->UnlockRect(0);
    return texture;
}

void BM_TextureFromMemory_1024(benchmark::State& state) {
    IDirect3DDevice9* d = Device();
    if (!d) {
        state.SkipWithError("no device");
        return;
    }
    const std::vector<uint32_t> texels = Texels();
    for (auto _ : state) {
        IDirect3DTexture9* texture = Build(d, texels);
        if (!texture) {
            state.SkipWithError("texture refused");
            return;
        }
        texture->Release();
    }
}
BENCHMARK(BM_TextureFromMemory_1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TextureFromMemoryAndFirstDraw_1024(benchmark::State& state) {
    IDirect3DDevice9* d = Device();
    if (!d) {
        state.SkipWithError("no device");
        return;
    }
    const std::vector<uint32_t> texels = Texels();
    struct Vertex {
        float x, y, z;
        DWORD colour;
        float u, v;
    };
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xFFFFFFFF, 0, 0},
                            {1, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                            {-1, -1, 0.5f, 0xFFFFFFFF, 0, 1},
                            {1, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    for (auto _ : state) {
        IDirect3DTexture9* texture = Build(d, texels);
        if (!texture) {
            state.SkipWithError("texture refused");
            return;
        }
        d->BeginScene();
        d->SetTexture(0, texture);
        d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
        d->SetTexture(0, nullptr);
        d->EndScene();
        benchmark::DoNotOptimize(kr::testing::ReadBackBufferPixel(400, 300, d));
        texture->Release();
    }
}
BENCHMARK(BM_TextureFromMemoryAndFirstDraw_1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DecodePng_1024(benchmark::State& state) {
    const std::vector<uint32_t> texels = Texels();
    std::vector<uint8_t> png;
    if (kr::image::EncodePng(texels.data(), kSide, kSide, kSide * 4, &png) !=
        kr::image::Status::kOk) {
        state.SkipWithError("encode failed");
        return;
    }
    for (auto _ : state) {
        kr::image::Image image;
        benchmark::DoNotOptimize(
            kr::image::Decode(png.data(), png.size(), &image));
    }
    state.counters["file_bytes"] = (double)png.size();
}
BENCHMARK(BM_DecodePng_1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
