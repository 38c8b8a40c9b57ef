/*
 * support/child.h - run a piece of code in a forked child and capture what
 * it writes to standard output and how it ends.
 *
 * The library's diagnostics go to standard output and end the process with
 * exit(1); GoogleTest's death tests see only standard error, so the tests
 * check those reports with RunInChild instead. On POSIX the child is a fork
 * (child.cpp); on Windows the test program runs again up to the same call
 * (child_reexec.cpp), so a test that calls RunInChild must take the same
 * path each time it runs.
 */
#ifndef KR_TEST_SUPPORT_CHILD_H
#define KR_TEST_SUPPORT_CHILD_H

#include <functional>
#include <string>

namespace kr::test {

struct ChildResult {
    bool exited = false;  // ended through exit() or by returning
    int exitCode = -1;    // valid when exited
    int signal = 0;       // the signal that ended it, otherwise 0
    std::string out;      // everything written to standard output
};

// Runs body in a forked child whose standard output goes to a pipe. When
// body returns, the child exits with code 0.
ChildResult RunInChild(const std::function<void()>& body);

// Ends the calling (child) process abnormally after the given seconds,
// so that a body that never returns fails instead of hanging the test.
void EndChildAfter(unsigned seconds);

// The report that KR_ASSERT / KR_ASSERT_PARM print for a check, without the
// line number, file and exit: "<shape>: <expr>\nLine: " - use with
// HasPrefix, and check Func and File with Contains.
bool HasPrefix(const std::string& text, const std::string& prefix);
bool Contains(const std::string& text, const std::string& part);

}  // namespace kr::test

#endif  // KR_TEST_SUPPORT_CHILD_H
