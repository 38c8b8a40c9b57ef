/*
 * frame_pacing.cpp - how evenly frames are paced at 60 per second: the
 * frame-rate controller's spinning wait beside the same loop paced by
 * sleeping to the frame's deadline.
 *
 * Each benchmark runs 601 frames (600 start-to-start intervals, ten
 * seconds) with a little work per frame, and reports as counters the
 * interval's error against 1/60 s (median, 99th percentile, maximum, in
 * microseconds) and the processor time the process spent per frame.
 */
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KRFrameRateController.h"

namespace {

constexpr int FRAME_RATE = 60;
constexpr double FRAME_TIME = 1.0 / FRAME_RATE;
constexpr int INTERVALS = 600;

double ClockSeconds(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

double Now() { return ClockSeconds(CLOCK_MONOTONIC); }

// A few tens of microseconds of arithmetic, standing in for a game's frame.
void FrameWork() {
    float value = 1.0f;
    for (int i = 0; i < 20000; ++i) {
        value = value * 1.0000001f + 0.5f;
        benchmark::DoNotOptimize(value);
    }
}

// starts[i] is the instant frame i began; fills the counters from them.
void Report(benchmark::State& state, const std::vector<double>& starts,
            double cpuSeconds) {
    std::vector<double> errors;
    for (size_t i = 1; i < starts.size(); ++i)
        errors.push_back(std::fabs(starts[i] - starts[i - 1] - FRAME_TIME) * 1e6);
    std::sort(errors.begin(), errors.end());
    size_t n = errors.size();
    state.counters["err_median_us"] = (errors[(n - 1) / 2] + errors[n / 2]) / 2;
    state.counters["err_p99_us"] = errors[(size_t)std::ceil(0.99 * n) - 1];
    state.counters["err_max_us"] = errors[n - 1];
    state.counters["cpu_per_frame_us"] = cpuSeconds / starts.size() * 1e6;
}

void BM_SpinningWait(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> starts;
        starts.reserve(INTERVALS + 1);
        double cpuBefore = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
        KRFrameRateControllerInit(FRAME_RATE);
        for (int frame = 0; frame <= INTERVALS; ++frame) {
            KRFrameRateControllerStart();
            starts.push_back(Now());
            FrameWork();
            KRFrameRateControllerEnd();
        }
        Report(state, starts, ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
    }
}

// The usual alternative: after the work, sleep for what is left of the
// frame, counted from its start.
void BM_SleepingWait(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> starts;
        starts.reserve(INTERVALS + 1);
        double cpuBefore = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int frame = 0; frame <= INTERVALS; ++frame) {
            double start = Now();
            starts.push_back(start);
            FrameWork();
            double left = start + FRAME_TIME - Now();
            if (left > 0) {
                struct timespec pause;
                pause.tv_sec = (time_t)left;
                pause.tv_nsec = (long)((left - (double)pause.tv_sec) * 1e9);
                nanosleep(&pause, nullptr);
            }
        }
        Report(state, starts, ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
    }
}

}  // namespace

BENCHMARK(BM_SpinningWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SleepingWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
