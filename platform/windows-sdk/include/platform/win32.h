/*
 * platform/win32.h on Windows - the real Win32 (kernel32, user32, gdi32).
 *
 * Forwards to <windows.h>, as a game would include it; the stand-in of the
 * same name serves Linux. The library's own build asks for the lean
 * header without the min / max macros (NOMINMAX, WIN32_LEAN_AND_MEAN);
 * a game chooses for itself.
 */
#ifndef KR_PLATFORM_WIN32_H
#define KR_PLATFORM_WIN32_H

#include <windows.h>

/* freopen_s: the C runtime's, as on Windows. */
#include <stdio.h>

#endif /* KR_PLATFORM_WIN32_H */
