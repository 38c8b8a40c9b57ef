/*
 * pump/main.cpp - the message pump's costs under X (run it with DISPLAY
 * set, e.g. under xvfb-run -a), each measured in a child process of its
 * own:
 *
 *   BM_IdlePump/{Krondel,SDL}          one pump with nothing pending, right
 *                                      after a 60 fps frame's wait, over 600
 *                                      frames (median, p99, max): KRSysUpdate,
 *                                      and SDL_PollEvent alone
 *   BM_Loop60/Krondel                  601 frames of a 60 fps game loop:
 *                                      start-to-start error against 1/60 s
 *                                      (median, p99, max), pump included
 *   BM_Loop60Floor/{Controller,OneSyscall}
 *                                      the same error with the controller
 *                                      alone, and with one system call after
 *                                      each wait: what the machine allows
 *   BM_Backlog/{Krondel,SDL}/<events>  a 60 fps loop meeting a backlog of
 *                                      key events: the longest frame and
 *                                      the time from the flood's end until
 *                                      its last key is seen
 *
 * Times are reported as counters; the benchmark's own time is the child's
 * whole run.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pump_bench.h"

namespace {

constexpr int kIdleFrames = 600;
constexpr int kLoopFrames = 600;
const long kBacklogs[] = {1000, 10000, 40000};

bool Run(benchmark::State& state, const std::function<std::vector<double>()>& body,
         std::vector<double>* out) {
    *out = pump::RunInChild(body);
    if (out->empty()) state.SkipWithError("the measuring child failed (no X display?)");
    return !out->empty();
}

// Median, 99th percentile and maximum of the values, into counters named
// <prefix>_median_us and so on (the values are seconds).
void Percentiles(benchmark::State& state, const char* prefix, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const std::string p = prefix;
    state.counters[p + "_median_us"] = (values[(n - 1) / 2] + values[n / 2]) / 2 * 1e6;
    state.counters[p + "_p99_us"] = values[(size_t)std::ceil(0.99 * n) - 1] * 1e6;
    state.counters[p + "_max_us"] = values[n - 1] * 1e6;
}

void IdlePump(benchmark::State& state, bool krondel) {
    for (auto _ : state) {
        std::vector<double> v;
        if (!Run(state, [&] {
                return krondel ? pump::KrondelIdlePump(kIdleFrames)
                               : pump::SdlIdlePump(kIdleFrames);
            }, &v))
            return;
        Percentiles(state, "call", v);
    }
}

void Loop60(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> v;
        if (!Run(state, [] { return pump::KrondelLoopIntervals(kLoopFrames); }, &v))
            return;
        for (double& interval : v) interval = std::fabs(interval - 1.0 / 60.0);
        Percentiles(state, "err", v);
    }
}

void Loop60Floor(benchmark::State& state, bool oneSyscall) {
    for (auto _ : state) {
        std::vector<double> v;
        if (!Run(state, [&] { return pump::ControllerIntervals(kLoopFrames, oneSyscall); }, &v))
            return;
        for (double& interval : v) interval = std::fabs(interval - 1.0 / 60.0);
        Percentiles(state, "err", v);
    }
}

void Backlog(benchmark::State& state, bool krondel, long events) {
    for (auto _ : state) {
        std::vector<double> v;
        if (!Run(state, [&] {
                return krondel ? pump::KrondelBacklog(events) : pump::SdlBacklog(events);
            }, &v))
            return;
        state.counters["longest_frame_ms"] = v[0] * 1e3;
        state.counters["drain_ms"] = v[1] < 0 ? -1 : v[1] * 1e3;
    }
}

void Register() {
    for (bool krondel : {true, false}) {
        const std::string side = krondel ? "Krondel" : "SDL";
        benchmark::RegisterBenchmark(("BM_IdlePump/" + side).c_str(), IdlePump, krondel)
            ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_Loop60/Krondel", Loop60)
        ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (bool oneSyscall : {false, true})
        benchmark::RegisterBenchmark(oneSyscall ? "BM_Loop60Floor/OneSyscall"
                                                : "BM_Loop60Floor/Controller",
                                     Loop60Floor, oneSyscall)
            ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (long events : kBacklogs)
        for (bool krondel : {true, false}) {
            const std::string name = std::string("BM_Backlog/") +
                                     (krondel ? "Krondel/" : "SDL/") + std::to_string(events);
            benchmark::RegisterBenchmark(name.c_str(), Backlog, krondel, events)
                ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
