/*
 * fresh_process.h - run a test body in a forked child that starts Krondel
 * from nothing, and report the child's GoogleTest failures here.
 *
 * KRSysInit keeps process-wide state (one window, one device, one keyboard),
 * so every start-up case runs in a process of its own. The parent of these
 * tests never starts the library, so each child begins from the state at
 * load.
 */
#ifndef KR_TESTS_SYSTEM_FRESH_PROCESS_H
#define KR_TESTS_SYSTEM_FRESH_PROCESS_H

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/child.h"

namespace kr::test {

// Exit code of a child in which a GoogleTest check failed.
constexpr int kChildCheckFailed = 3;

// Runs body in a fresh child. Its check failures (printed by GoogleTest to
// the child's standard output) come back in the child's output, which is
// returned for further checks of what the library printed.
inline std::string InFreshProcess(const std::function<void()>& body) {
    ChildResult r = RunInChild([&] {
        body();
        fflush(stdout);
        if (::testing::Test::HasFailure()) _exit(kChildCheckFailed);
    });
    EXPECT_TRUE(r.exited) << "child ended by signal " << r.signal << "\n"
                          << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.out;
}

}  // namespace kr::test

#endif  // KR_TESTS_SYSTEM_FRESH_PROCESS_H
