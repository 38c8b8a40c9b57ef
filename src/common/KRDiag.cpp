/*
 * KRDiag.cpp - reports for the diagnostic shapes of KRDiag.h, then exit(1).
 * printf goes to standard output, which start-up may have moved to the
 * console; the stream is flushed by exit(). Each write is repeated on the
 * debugger channel (report/report.h: OutputDebugStringA on Windows,
 * nothing elsewhere), where it outlives the console.
 */
#include "KRDiag.h"

#include <stdarg.h>

#include "report/report.h"

namespace kr {
namespace {

// One printf of the report, and the same text for the debugger. The text
// for the debugger may be cut short; what goes to standard output never is.
void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));

void WriteV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    vprintf(format, args);
    char text[2048];
    vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    report::ToDebugger(text);
}

void Write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

}  // namespace

void AssertFail(const char* shape, const char* expr, int line,
                const char* func, const char* file) {
    Write("%s: %s\nLine: %d\nFunc: %s\nFile: %s\n", shape, expr, line, func,
          file);
    exit(1);
}

void AssertMesgFail(const char* expr, const char* mesg, int line,
                    const char* func, const char* file) {
    Write("KR_ASSERT_MESG: %s\nLine: %d\nFunc: %s\nFile: %s\n", expr, line,
          func, file);
    Write("%s\n", mesg);
    exit(1);
}

void FatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
    exit(1);
}

}  // namespace kr
