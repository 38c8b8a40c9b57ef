/**
 * @file
 * KRSystem.h - start-up, the application window and the frame bracket.
 *
 * Krondel owns one window, one drawing device and one keyboard per process;
 * the game owns main() and its loop:
 *
 *     if (!KRSysInit(GetModuleHandleA(NULL), SW_SHOW, 800, 600, MyWndProc))
 *         return 1;
 *     while (running) {
 *         KRSysFrameStart();
 *         KRInputUpdate();
 *         ... logic and drawing ...
 *         KRSysFrameEnd();
 *     }
 *     KRSysExit();
 *
 * A window procedure is declared CALLBACK, the calling convention Windows
 * calls it with (stdcall on 32-bit Windows; without it the stack is
 * corrupted there):
 *
 *     LRESULT CALLBACK MyWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
 *
 * Closing the window does NOT end that loop by itself: the library's own
 * window procedure answers WM_DESTROY with 0 and posts no quit message. A game
 * that must stop when its window closes passes its own window procedure and
 * notices WM_DESTROY (or WM_CLOSE) there.
 *
 * Compiles as C99 and as C++. Includes the Win32 subset (platform/win32.h)
 * so that a game can write its window procedure.
 */
#ifndef KRSYSTEM_H
#define KRSYSTEM_H

#include "KRDefs.h"
#include "platform/win32.h"

KR_EXTERN_C_BEGIN

/** 1 while the application window is active, 0 otherwise (0 until it is first
 * activated). The library's window procedure keeps it from WM_ACTIVATE; a
 * game that installs its own procedure must write it itself, or the keyboard
 * reads every key as up. */
KR_API extern int32_t gKRSysAppActive;

/** Starts the library: window, device, keyboard and frame rate. In order:
 * the console (when one can be had) and the version banner, the window class
 * "Window Class" with windowProc (the library's own when null), the window
 * "Krondel" at (100, 100) of width x height, then the graphics device, the
 * keyboard and the frame-rate controller at 60 frames per second.
 * @param instance     the program's instance: null or GetModuleHandleA(NULL)
 * @param showCommand  passed to ShowWindow (SW_SHOW, ...)
 * @param width        the window's width in pixels (on Windows its outer
 *                     width, border included)
 * @param height       the window's height in pixels (on Windows its outer
 *                     height, caption included)
 * @param windowProc   the game's window procedure, or null for the
 *                     library's own
 * @return 1, or 0 when the graphics or keyboard start-up fails; nothing is
 *         undone then, and KRSysExit releases what exists. */
KR_API int32_t KRSysInit(HINSTANCE instance, int32_t showCommand, int32_t width,
                         int32_t height, WNDPROC windowProc);

/** The frame-rate controller's reset under a second name: frame counter 0,
 * frame time 1 / rate. */
KR_API void KRSysReset(void);

/** Handles at most one pending window message (never waits for one). */
KR_API void KRSysUpdate(void);

/** Starts a frame: frame timing, then the frame cleared to opaque black with
 * depth 1 and the scene begun (skipped when there is no device). */
KR_API void KRSysFrameStart(void);

/** Ends a frame: the scene ended and presented (skipped when there is no
 * device), the rest of the minimum frame time waited out, then at most one
 * window message handled. */
KR_API void KRSysFrameEnd(void);

/** Releases the keyboard, the graphics device, the Direct3D object and the
 * font, then unregisters the window class. The window and the console stay.
 * Calling it again releases nothing more. */
KR_API void KRSysExit(void);

/** The application window.
 * @return its handle, null before KRSysInit */
KR_API HWND KRSysGetWindowHandle(void);

/** The address of gKRSysAppActive, the same on every call: read the live
 * flag through it.
 * @return &gKRSysAppActive */
KR_API int32_t* KRSysGetAppActive(void);

/** Sets the window's caption, at once.
 * @param title  the new caption */
KR_API void KRSysSetWindowTitle(const char* title);

KR_EXTERN_C_END

#endif /* KRSYSTEM_H */
