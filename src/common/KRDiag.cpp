/*
 * KRDiag.cpp - reports for the diagnostic shapes of KRDiag.h, then exit(1).
 * printf goes to standard output, which start-up may have moved to the
 * console; the stream is flushed by exit().
 */
#include "KRDiag.h"

#include <stdarg.h>

namespace kr {

void AssertFail(const char* shape, const char* expr, int line,
                const char* func, const char* file) {
    printf("%s: %s\nLine: %d\nFunc: %s\nFile: %s\n", shape, expr, line, func,
           file);
    exit(1);
}

void AssertMesgFail(const char* expr, const char* mesg, int line,
                    const char* func, const char* file) {
    printf("KR_ASSERT_MESG: %s\nLine: %d\nFunc: %s\nFile: %s\n", expr, line,
           func, file);
    printf("%s\n", mesg);
    exit(1);
}

void FatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    exit(1);
}

}  // namespace kr
