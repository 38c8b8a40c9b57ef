/*
 * support/report_child.h - run code in a child with the failure reports
 * asked for or not (KRONDEL_DEBUG), and take its standard output and
 * standard error back apart.
 *
 * In the child, standard error goes to a file of its own in the working
 * folder; when the body returns, the file is copied onto standard output
 * behind a mark, which RunInChild (child.h) brings back. The same on
 * POSIX and on Windows. Header only: the programs that use it link the
 * report module (report/report.h) with the library; kr_test_support does
 * not.
 */
#ifndef KR_TEST_SUPPORT_REPORT_CHILD_H
#define KR_TEST_SUPPORT_REPORT_CHILD_H

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "support/child.h"

namespace kr::test {

struct ReportOutput {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// "Krondel: <line>\n" for each line: what the reports write.
inline std::string ReportLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "Krondel: " + line + "\n";
    return text;
}

// Runs body in a child with KRONDEL_DEBUG set to setting (null: unset; on
// Windows "" unsets it too, as the system has no empty variables).
inline ReportOutput RunWithReports(const char* setting,
                                   const std::function<void()>& body) {
    static const char kMark[] = "\n--- standard error ---\n";
    ChildResult r = RunInChild([&] {
#ifdef _WIN32
        _putenv_s("KRONDEL_DEBUG", setting ? setting : "");
        const int pid = _getpid();
#else
        if (setting)
            setenv("KRONDEL_DEBUG", setting, 1);
        else
            unsetenv("KRONDEL_DEBUG");
        const int pid = (int)getpid();
#endif
        kr::report::Reload();
        // Named by the process: test programs may run side by side.
        const std::string path = "stderr_" + std::to_string(pid) + ".txt";
        if (!freopen(path.c_str(), "wb", stderr)) _exit(4);
        body();
        fflush(stdout);
        fflush(stderr);
        std::stringstream err;
        err << std::ifstream(path, std::ios::binary).rdbuf();
        fclose(stderr);
        remove(path.c_str());
        printf("%s%s", kMark, err.str().c_str());
    });
    ReportOutput o;
    EXPECT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.out;
    o.exitCode = r.exitCode;
    const size_t mark = r.out.rfind(kMark);
    if (mark == std::string::npos) {
        ADD_FAILURE() << "no mark in the child's output:\n" << r.out;
        o.out = r.out;
        return o;
    }
    o.out = r.out.substr(0, mark);
    o.err = r.out.substr(mark + sizeof kMark - 1);
    return o;
}

}  // namespace kr::test

#endif  // KR_TEST_SUPPORT_REPORT_CHILD_H
