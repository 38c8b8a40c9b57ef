/*
 * platform/win32.h on Windows - the real Win32 (kernel32, user32, gdi32).
 *
 * Forwards to <windows.h>; the stand-in of the same name serves Linux. Lean
 * (no OLE, RPC or shell headers) and without the min / max macros, which
 * would break C++ code that includes it.
 */
#ifndef KR_PLATFORM_WIN32_H
#define KR_PLATFORM_WIN32_H

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

/* freopen_s: the C runtime's, as on Windows. */
#include <stdio.h>

#endif /* KR_PLATFORM_WIN32_H */
