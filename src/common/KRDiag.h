/*
 * KRDiag.h - the library's four diagnostic shapes (internal).
 *
 * Misuse the library detects ends the process: the report goes to standard
 * output with printf, then exit(1). Nothing here returns on failure.
 * The texts are fixed; tests compare them byte for byte. The same text also
 * goes to the platform's debugger channel (report/report.h), where there is
 * one, since a windowed game's console may vanish with the process.
 */
#ifndef KR_DIAG_H
#define KR_DIAG_H

#include <stdio.h>
#include <stdlib.h>

namespace kr {

// Out of line and noreturn so that each check costs one compare at its site.
[[noreturn]] void AssertFail(const char* shape, const char* expr, int line,
                             const char* func, const char* file);
[[noreturn]] void AssertMesgFail(const char* expr, const char* mesg, int line,
                                 const char* func, const char* file);
[[noreturn]] void FatalError(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

}  // namespace kr

// KR_ASSERT(cond): "KR_ASSERT: <expr>\nLine: ..\nFunc: ..\nFile: ..\n".
// The expression text is given separately so that it reads exactly as the
// library documents it, whatever the C++ spelling of the test.
#define KR_ASSERT_TEXT(cond, text)                                          \
    do {                                                                    \
        if (!(cond))                                                        \
            ::kr::AssertFail("KR_ASSERT", text, __LINE__, __func__,         \
                             __FILE__);                                     \
    } while (0)
#define KR_ASSERT(cond) KR_ASSERT_TEXT(cond, #cond)

// KR_ASSERT_PARM: argument checks, same fields.
#define KR_ASSERT_PARM_TEXT(cond, text)                                     \
    do {                                                                    \
        if (!(cond))                                                        \
            ::kr::AssertFail("KR_ASSERT_PARM", text, __LINE__, __func__,    \
                             __FILE__);                                     \
    } while (0)
#define KR_ASSERT_PARM(cond) KR_ASSERT_PARM_TEXT(cond, #cond)

// KR_ASSERT_MESG: the four fields, then in a second write the message line
// ("Mesg: ..." as given) and a line break.
#define KR_ASSERT_MESG_TEXT(cond, text, mesg)                               \
    do {                                                                    \
        if (!(cond))                                                        \
            ::kr::AssertMesgFail(text, mesg, __LINE__, __func__, __FILE__); \
    } while (0)
#define KR_ASSERT_MESG(cond, mesg) KR_ASSERT_MESG_TEXT(cond, #cond, mesg)

// KR_ASSERT_DEVICE(ref, "KRGfxPrint"): a KR_ASSERT_MESG for a call that
// needs the device (ref: gKRD3DDevice, or the device object it uses), made
// before a successful KRSysInit or after KRSysExit. The call's name is given
// because __func__ would name a helper or an alias's target. One compare,
// marked unlikely, at the call's top.
#define KR_ASSERT_DEVICE(ref, call)                                         \
    KR_ASSERT_MESG_TEXT(__builtin_expect((ref) != nullptr, 1), #ref,        \
                        "Mesg: " call " needs the device: call it between " \
                        "a successful KRSysInit and KRSysExit")

// KR_FATAL_ERROR: one write of the formatted message, which starts with
// "KR_FATAL_ERROR: " and has no line break.
#define KR_FATAL_ERROR(...) ::kr::FatalError(__VA_ARGS__)

#endif  // KR_DIAG_H
