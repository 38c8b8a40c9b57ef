/*
 * prim/main.cpp - bench_prim's entry: the GL driver that drops the draws
 * (shim/drop_draws.c, next to this program) is named to SDL before
 * anything starts video, unless KR_PRIM_KEEP_DRAWS=1 asks for the real
 * driver; then the benchmarks run.
 *
 * Depends on: Google Benchmark, libdl.
 */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "prim.h"

namespace prim {
namespace {

std::string sShim;

std::string ShimPath() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = '\0';
    std::string path(exe);
    return path.substr(0, path.rfind('/') + 1) + "libkr_drop_draws.so";
}

}  // namespace

uint64_t DroppedDraws() {
    static const unsigned long long* counter = [] {
        void* shim = sShim.empty() ? nullptr
                                   : dlopen(sShim.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        return shim ? (const unsigned long long*)dlsym(shim, "kr_dropped_draws")
                    : nullptr;
    }();
    return counter ? *counter : 0;
}

}  // namespace prim

int main(int argc, char** argv) {
    const char* keep = getenv("KR_PRIM_KEEP_DRAWS");
    if (!(keep && strcmp(keep, "1") == 0)) {
        prim::sShim = prim::ShimPath();
        if (access(prim::sShim.c_str(), R_OK) != 0) {
            fprintf(stderr, "bench_prim: no %s (set KR_PRIM_KEEP_DRAWS=1 to draw)\n",
                    prim::sShim.c_str());
            return 1;
        }
        setenv("SDL_VIDEO_GL_DRIVER", prim::sShim.c_str(), 1);
        setenv("SDL_VIDEO_EGL_DRIVER", prim::sShim.c_str(), 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
