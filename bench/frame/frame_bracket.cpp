// The cost of an empty frame bracket (microseconds per frame, wall clock):
// KRSysFrameStart + KRSysFrameEnd on an 800 x 600 window (headless without
// a display): clear, begin, end, present, the controller's end and one
// message step. The rate is set so high that the controller's wait is a
// single look at the counter, so what is measured is the bracket's own
// work. The program's main is in frame_pacing.cpp.
#include <benchmark/benchmark.h>

#include "KRFrameRateController.h"
#include "KRSystem.h"
#include "scenes.h"


namespace {

bool StartOnce() { return scenes::StartKrondel(); }

void BM_EmptyFrameBracket(benchmark::State& state) {
    if (!StartOnce()) {
        state.SkipWithError("KRSysInit failed");
        return;
    }
    KRFrameRateControllerInit(1000000);
    for (auto _ : state) {
        KRSysFrameStart();
        KRSysFrameEnd();
    }
}
BENCHMARK(BM_EmptyFrameBracket)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
