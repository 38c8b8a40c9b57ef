/*
 * report/report.cpp - the setting, read once, and the line every report
 * becomes: "Krondel: " and the site's text, written whole by the target.
 *
 * Depends on report_target.h for the setting's source and the line's
 * destinations. Lines longer than the buffer are cut, never split: a path
 * long enough for that still leaves the start of the report readable.
 */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "report/report.h"
#include "report_target.h"

namespace kr::report {
namespace {

// -1 until read; then 0 or 1.
int sEnabled = -1;

constexpr char kPrefix[] = "Krondel: ";
constexpr size_t kLineBytes = 1024;

}  // namespace

bool Enabled() {
    if (sEnabled < 0) sEnabled = target::Requested() ? 1 : 0;
    return sEnabled == 1;
}

void SetEnabled(bool on) { sEnabled = on ? 1 : 0; }

void Reload() { sEnabled = -1; }

void Failure(const char* format, ...) {
    if (!Enabled()) return;
    char line[kLineBytes];
    const size_t prefix = sizeof kPrefix - 1;
    memcpy(line, kPrefix, prefix);
    // One byte kept back for the line break.
    const size_t room = sizeof line - prefix - 1;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line + prefix, room, format, args);
    va_end(args);
    size_t length = prefix;
    if (n > 0) length += (size_t)n < room ? (size_t)n : room - 1;
    line[length] = '\n';
    line[length + 1] = '\0';
    target::Write(line);
}

void ToDebugger(const char* text) { target::Debugger(text); }

const char* SystemErrorSuffix() { return target::LastErrorSuffix(); }

}  // namespace kr::report
