/*
 * pump/child.cpp - measurements in a child process of their own, the clock
 * they are made with, and the loop that meets a backlog.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "pump_bench.h"

namespace pump {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void SpinUntil(double deadline) {
    while (Now() < deadline) {
    }
}

std::vector<double> MeasureBacklog(double sent, const std::function<void()>& frame,
                                   const std::function<double()>& seen) {
    double longest = 0, drained = -1;
    double previous = Now();
    for (int n = 0; n < 60 * 60; ++n) {
        const double start = Now();
        if (start - previous > longest) longest = start - previous;
        previous = start;
        if (drained < 0 && seen() > 0) drained = seen() - sent;
        // Two seconds more after the drain: late frames would show.
        if (drained >= 0 && start - sent > drained + 2.0) break;
        frame();
    }
    return {longest, drained};
}

std::vector<double> RunInChild(const std::function<std::vector<double>()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        // The library's banner and the like would break up the table.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        const std::vector<double> values = body();
        ssize_t ignored = write(fds[1], values.data(), values.size() * sizeof(double));
        (void)ignored;
        close(fds[1]);
        // Skip the exit handlers: the parent's benchmark state is not ours.
        _exit(values.empty() ? 1 : 0);
    }
    close(fds[1]);
    std::vector<double> values;
    double value;
    while (read(fds[0], &value, sizeof value) == (ssize_t)sizeof value)
        values.push_back(value);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return values;
}

}  // namespace pump
