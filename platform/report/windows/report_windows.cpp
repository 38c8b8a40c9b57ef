/*
 * report/windows/report_windows.cpp - reports on Windows: the setting from
 * the environment, lines to standard error and to the debugger.
 *
 * A GUI game's console closes with the process, taking the last lines with
 * it; OutputDebugStringA keeps them for a debugger or DebugView. The last
 * error is named for the few codes start-up meets and numbered otherwise.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "report_target.h"

namespace kr::report::target {
namespace {

struct ErrorEntry {
    DWORD value;
    const char* name;
};

const ErrorEntry kErrors[] = {
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED"},
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE"},
    {ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY"},
    {ERROR_OUTOFMEMORY, "ERROR_OUTOFMEMORY"},
    {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER"},
    {ERROR_MOD_NOT_FOUND, "ERROR_MOD_NOT_FOUND"},
    {ERROR_INVALID_WINDOW_HANDLE, "ERROR_INVALID_WINDOW_HANDLE"},
    {ERROR_CANNOT_FIND_WND_CLASS, "ERROR_CANNOT_FIND_WND_CLASS"},
    {ERROR_CLASS_ALREADY_EXISTS, "ERROR_CLASS_ALREADY_EXISTS"},
    {ERROR_CLASS_DOES_NOT_EXIST, "ERROR_CLASS_DOES_NOT_EXIST"},
};

}  // namespace

bool Requested() {
    const char* value = getenv(kVariable);
    return value != nullptr && strcmp(value, kOnValue) == 0;
}

void Write(const char* line) {
    fputs(line, stderr);
    fflush(stderr);
    OutputDebugStringA(line);
}

void Debugger(const char* text) { OutputDebugStringA(text); }

const char* LastErrorSuffix() {
    const DWORD error = GetLastError();
    if (error == 0) return "";
    static char text[64];
    const char* name = nullptr;
    for (const ErrorEntry& e : kErrors)
        if (e.value == error) name = e.name;
    if (name)
        snprintf(text, sizeof text, ": %s (%lu)", name, (unsigned long)error);
    else
        snprintf(text, sizeof text, ": error %lu", (unsigned long)error);
    return text;
}

}  // namespace kr::report::target
