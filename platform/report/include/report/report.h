/*
 * report/report.h - failure reports for the developer: one line on standard
 * error for each failure met, only while the developer asks for them.
 *
 * The setting is KRONDEL_DEBUG=1 in the environment (in a browser,
 * ?krondel_debug=1 in the page's address), read once, at the first report.
 * Unset, a report costs a call and a compare and writes nothing: a game's
 * output is its own. On Windows each line also goes to the debugger
 * (OutputDebugStringA), which still shows it once the console is gone.
 *
 * Both the library (src/) and the platform layers call it, so it depends on
 * nothing but the C library and, per target, the file in report/<target>/.
 * It does not end the process or change what any call returns.
 */
#ifndef KR_PLATFORM_REPORT_H
#define KR_PLATFORM_REPORT_H

#include <stdint.h>

namespace kr::report {

// True while failure reports are asked for.
bool Enabled();

// Writes "Krondel: <formatted>\n" when Enabled(). Sites name the call or
// start-up step first, then the platform call and its result, then the
// reason, as in Failure("KRGfxInit: CreateDevice: %s", ResultName(hr)).
void Failure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The name of an HRESULT of Direct3D 9, D3DX or DirectInput 8
// ("E_INVALIDARG", "D3DERR_NOTAVAILABLE"); "0x8876086D" for one it does
// not know. The text stays valid until a few more calls have been made.
const char* ResultName(int32_t hr);

// A short reason for an errno value: "not found", "permission denied",
// "no space left", ...; the C library's text for rarer ones.
const char* ErrnoReason(int error);

// On Windows ": ERROR_CANNOT_FIND_WND_CLASS (1407)" for GetLastError(),
// to append to a report right after a Win32 call failed; elsewhere, and
// when the thread's last error is 0, "".
const char* SystemErrorSuffix();

// Hands a finished text to the debugger (OutputDebugStringA on Windows,
// nothing elsewhere), whatever the setting: the library's assertions use it
// beside standard output.
void ToDebugger(const char* text);

// Overrides the setting (a host that learns it otherwise, tests).
void SetEnabled(bool on);
// Forgets the setting, so that the next report reads it again (tests).
void Reload();

}  // namespace kr::report

#endif  // KR_PLATFORM_REPORT_H
