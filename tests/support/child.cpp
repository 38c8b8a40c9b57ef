/*
 * support/child.cpp - RunInChild on POSIX: fork, capture standard output
 * through a pipe, wait. (On Windows, child_reexec.cpp.)
 */
#include "support/child.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kr::test {

// If the pipe or the fork fails, the result comes back as constructed, with neither an exit nor a
// signal recorded.
ChildResult RunInChild(const std::function<void()>& body) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    // Text still buffered at the fork would be copied into the child and flushed into the pipe as
    // its output.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        body();
        fflush(stdout);
        _exit(0);
    }
    // While the parent holds a write end, read never reports end of file.
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

void EndChildAfter(unsigned seconds) { alarm(seconds); }

}  // namespace kr::test
