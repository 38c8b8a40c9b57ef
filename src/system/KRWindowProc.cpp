/*
 * KRWindowProc.cpp - the library's window procedure, installed by KRSysInit
 * when the game passes none.
 *
 * Depends on Win32 only (the stand-in on Linux). It keeps gKRSysAppActive
 * from WM_ACTIVATE; it posts no quit message on WM_DESTROY, so closing the
 * window does not end the game's loop (a game that must notice passes its
 * own procedure). CALLBACK: Windows calls it with its own convention.
 */
#include "KRSystem.h"
#include "system/KRSystemState.h"

extern "C" {

KR_API int32_t gKRSysAppActive = 0;

}  // extern "C"

namespace kr::sys {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
            return 0;
        case WM_MOVE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_ACTIVATE:
            // The high word (minimised) does not matter: only the kind of
            // activation in the low word does.
            gKRSysAppActive = LOWORD(wParam) != WA_INACTIVE ? 1 : 0;
            return 0;
        case WM_PAINT: {
            // The frame's image comes from the device; painting only
            // validates the window.
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace kr::sys
