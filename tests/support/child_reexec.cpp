/*
 * support/child_reexec.cpp - RunInChild on Windows, which cannot fork: the
 * test program runs again, filtered to the current test, and that second
 * process runs the body.
 *
 * The child replays the test up to the n-th RunInChild call of the test:
 * calls before it return the results the parent already has (handed over
 * in a file), so the child takes the same path through the test as the
 * parent did; the n-th call runs the body with standard output on the
 * parent's pipe. Until then the child's standard output goes to NUL, so
 * GoogleTest's own lines do not mix with what the body prints.
 *
 * Depends on kernel32 and the C runtime's descriptors. Output is read as
 * text: the runtime's "\r\n" comes back as "\n".
 */
#include "support/child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace kr::test {

namespace {

const char* const INDEX_VARIABLE = "KR_TEST_CHILD_INDEX";
const char* const REPLAY_VARIABLE = "KR_TEST_CHILD_REPLAY";
// Exit code of a child that never reached the call it was started for.
constexpr int NOT_REACHED = 98;

// ---- In the child ----

struct ChildRole {
    bool active = false;
    int index = 0;       // the RunInChild call to run
    int calls = 0;       // calls seen so far
    int savedOut = -1;   // the parent's pipe, while stdout is on NUL
    std::vector<ChildResult> replay;
};

ChildRole& Role() {
    static ChildRole role;
    return role;
}

std::vector<ChildResult> ReadResults(const char* path) {
    std::vector<ChildResult> results;
    std::ifstream in(path, std::ios::binary);
    ChildResult r;
    size_t length;
    while (in >> r.exited >> r.exitCode >> r.signal >> length) {
        in.get();
        r.out.assign(length, '\0');
        in.read(&r.out[0], (std::streamsize)length);
        results.push_back(r);
    }
    return results;
}

void WriteResults(const char* path, const std::vector<ChildResult>& results) {
    std::ofstream out(path, std::ios::binary);
    for (const ChildResult& r : results)
        out << r.exited << ' ' << r.exitCode << ' ' << r.signal << ' '
            << r.out.size() << ' ' << r.out;
}

void ReportNotReached() {
    ChildRole& role = Role();
    if (role.savedOut < 0) return;
    fflush(stdout);
    _dup2(role.savedOut, 1);
    printf("RunInChild: call %d of the test was not reached in the child\n",
           role.index);
    fflush(stdout);
    _exit(NOT_REACHED);
}

// Before main, so that GoogleTest's first lines already go to NUL.
const bool sChildRoleTaken = [] {
    const char* index = getenv(INDEX_VARIABLE);
    const char* replay = getenv(REPLAY_VARIABLE);
    if (!index || !replay) return false;
    ChildRole& role = Role();
    role.active = true;
    role.index = atoi(index);
    role.replay = ReadResults(replay);
    fflush(stdout);
    role.savedOut = _dup(1);
    int nul = _open("NUL", _O_WRONLY);
    _dup2(nul, 1);
    _close(nul);
    atexit(ReportNotReached);
    return true;
}();

ChildResult RunAsChild(const std::function<void()>& body) {
    ChildRole& role = Role();
    const int call = role.calls++;
    if (call < role.index)
        return call < (int)role.replay.size() ? role.replay[call] : ChildResult{};
    if (call > role.index) _exit(0);  // the body returned; never here
    fflush(stdout);
    _dup2(role.savedOut, 1);
    _close(role.savedOut);
    role.savedOut = -1;
    body();
    fflush(stdout);
    _exit(0);
}

// ---- In the parent ----

struct ParentRecord {
    std::string test;  // the test the results belong to
    std::vector<ChildResult> results;
};

ParentRecord& Record() {
    static ParentRecord record;
    return record;
}

std::string CurrentTestName() {
    const ::testing::TestInfo* info =
        ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return std::string();
    return std::string(info->test_suite_name()) + "." + info->name();
}

std::string TextFromRuntime(const std::string& raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return text;
}

// Runs this program again, filtered to test, as child number index.
ChildResult Spawn(const std::string& test, int index, const char* replayPath) {
    ChildResult result;
    char self[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, self, sizeof self)) return result;

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

    // The parent may be running a disabled test (asked to); so does the child.
    std::string command = std::string("\"") + self + "\" --gtest_filter=" +
                          test + " --gtest_also_run_disabled_tests";
    std::vector<char> commandLine(command.begin(), command.end());
    commandLine.push_back('\0');
    SetEnvironmentVariableA(INDEX_VARIABLE, std::to_string(index).c_str());
    SetEnvironmentVariableA(REPLAY_VARIABLE, replayPath);
    fflush(stdout);
    fflush(stderr);
    PROCESS_INFORMATION process;
    BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr,
                                  TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(INDEX_VARIABLE, nullptr);
    SetEnvironmentVariableA(REPLAY_VARIABLE, nullptr);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return result;
    }

    std::string raw;
    char buffer[4096];
    DWORD n;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
        raw.append(buffer, n);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);

    result.out = TextFromRuntime(raw);
    // An unhandled exception ends a process with its code (0xC0000005 for
    // an access violation): the counterpart of a signal.
    if (code >= 0xC0000000u) {
        result.signal = (int)code;
    } else {
        result.exited = true;
        result.exitCode = (int)code;
    }
    return result;
}

}  // namespace

ChildResult RunInChild(const std::function<void()>& body) {
    if (Role().active) return RunAsChild(body);

    ParentRecord& record = Record();
    const std::string test = CurrentTestName();
    if (test != record.test) {
        record.test = test;
        record.results.clear();
    }
    char folder[MAX_PATH], replayPath[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    GetTempFileNameA(folder, "krc", 0, replayPath);
    WriteResults(replayPath, record.results);
    ChildResult result = Spawn(test, (int)record.results.size(), replayPath);
    DeleteFileA(replayPath);
    record.results.push_back(result);
    return result;
}

namespace {

// Called by Windows: WINAPI, stdcall on 32-bit.
DWORD WINAPI EndProcessLater(LPVOID seconds) {
    Sleep((DWORD)(uintptr_t)seconds * 1000);
    fflush(stdout);
    // An exception-like code, so that the parent sees no normal exit.
    TerminateProcess(GetCurrentProcess(), 0xC000DEADu);
    return 0;
}

}  // namespace

void EndChildAfter(unsigned seconds) {
    // A thread that ends the process, as an alarm signal would.
    CreateThread(nullptr, 0, EndProcessLater, (LPVOID)(uintptr_t)seconds, 0,
                 nullptr);
}

}  // namespace kr::test
