// Where an empty frame's time goes (microseconds per frame, wall clock), on
// the library's window and device: each step of KRSysFrameStart and
// KRSysFrameEnd timed on its own, as the frame bracket calls them (Clear,
// BeginScene, EndScene, Present, the one-message pump), then the pixel
// read that waits for the frame's rendering, which a software driver does
// on threads of its own after Present hands it over. The frame-rate
// controller's own look at the counter is left out. The program's main is
// in frame_pacing.cpp.
#include <benchmark/benchmark.h>
#include <time.h>

#include "KRSystem.h"
#include "graphics/KRGraphicsState.h"
#include "scenes.h"
#include "testing/device.h"

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void BM_EmptyFrameSteps(benchmark::State& state) {
    if (!scenes::StartKrondel()) {
        state.SkipWithError("KRSysInit failed");
        return;
    }
    IDirect3DDevice9* d = gKRD3DDevice;
    const char* names[] = {"clear_us", "begin_us", "end_us", "present_us",
                           "pump_us", "rendering_us"};
    double total[6] = {};
    for (auto _ : state) {
        double t[7];
        t[0] = Now();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        t[1] = Now();
        d->BeginScene();
        t[2] = Now();
        d->EndScene();
        t[3] = Now();
        d->Present(nullptr, nullptr, nullptr, nullptr);
        t[4] = Now();
        KRSysUpdate();
        t[5] = Now();
        benchmark::DoNotOptimize(kr::testing::ReadBackBufferPixel(0, 0, d));
        t[6] = Now();
        for (int i = 0; i < 6; ++i) total[i] += t[i + 1] - t[i];
    }
    for (int i = 0; i < 6; ++i)
        state.counters[names[i]] = total[i] * 1e6 / (double)state.iterations();
    state.counters["into_window"] = kr::testing::DrawsIntoWindow(d) ? 1 : 0;
}
BENCHMARK(BM_EmptyFrameSteps)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
