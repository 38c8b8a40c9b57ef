/*
 * KRSystemState.h - start-up state that other modules of the library read
 * (internal). Owned by the start-up module, KRSystem.cpp.
 */
#ifndef KR_SYSTEM_STATE_H
#define KR_SYSTEM_STATE_H

#include "KRSystem.h"
#include "platform/win32.h"

extern "C" {

extern HINSTANCE gKRAppInstance;  // instance given to KRSysInit
extern HWND gKRWinHandle;         // the one application window
extern int gKRWinWidth;           // window size given to KRSysInit (800 at load)
extern int gKRWinHeight;          // (600 at load)

}  // extern "C"

namespace kr::sys {

// The window procedure KRSysInit installs when the game gives none
// (KRWindowProc.cpp).
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam);

}  // namespace kr::sys

#endif  // KR_SYSTEM_STATE_H
