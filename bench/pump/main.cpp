/*
 * pump/main.cpp - the message pump's costs under X (run it with DISPLAY
 * set, e.g. under xvfb-run -a), each measured in a child process of its
 * own:
 *
 *   BM_IdlePump/{Krondel,SDL}          one pump with nothing pending:
 *                                      KRSysUpdate, and SDL_PollEvent alone
 *   BM_Loop60/Krondel                  601 frames of a 60 fps game loop:
 *                                      start-to-start error against 1/60 s
 *                                      (median, p99, max), pump included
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

constexpr int kIdleCalls = 20000;
constexpr int kLoopFrames = 600;
const long kBacklogs[] = {1000, 10000, 40000};

bool Run(benchmark::State& state, const std::function<std::vector<double>()>& body,
         std::vector<double>* out) {
    *out = pump::RunInChild(body);
    if (out->empty()) state.SkipWithError("the measuring child failed (no X display?)");
    return !out->empty();
}

void IdlePump(benchmark::State& state, bool krondel) {
    for (auto _ : state) {
        std::vector<double> v;
        if (!Run(state, [&] {
                return krondel ? pump::KrondelIdlePump(kIdleCalls)
                               : pump::SdlIdlePump(kIdleCalls);
            }, &v))
            return;
        state.counters["us_per_call"] = v[0] * 1e6;
    }
}

void Loop60(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> v;
        if (!Run(state, [] { return pump::KrondelLoopIntervals(kLoopFrames); }, &v))
            return;
        std::vector<double> errors;
        for (double interval : v) errors.push_back(std::fabs(interval - 1.0 / 60.0) * 1e6);
        std::sort(errors.begin(), errors.end());
        const size_t n = errors.size();
        state.counters["err_median_us"] = (errors[(n - 1) / 2] + errors[n / 2]) / 2;
        state.counters["err_p99_us"] = errors[(size_t)std::ceil(0.99 * n) - 1];
        state.counters["err_max_us"] = errors[n - 1];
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
