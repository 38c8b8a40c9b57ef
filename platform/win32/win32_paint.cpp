/*
 * win32/win32_paint.cpp - the update region and the paint bracket:
 * InvalidateRect, UpdateWindow, BeginPaint, EndPaint.
 *
 * Nothing is drawn through a device context here (the frame's image comes
 * from the Direct3D device); what matters is the bookkeeping that decides
 * when WM_PAINT is due. An invalid, visible window gets WM_PAINT from
 * PeekMessageA once no posted message is waiting (win32_queue.cpp) and
 * from UpdateWindow at once; BeginPaint validates it.
 */
#include <string.h>

#include "win32/win32_windows.h"

namespace kr::win32 {
namespace {

RECT ClientRect(WindowRecord* window) {
    RECT r = {0, 0, 0, 0};
    GetClientRect(window->handle, &r);
    return r;
}

void AddToUpdate(WindowRecord* window, const RECT& area, bool erase) {
    RECT client = ClientRect(window);
    RECT r;
    r.left = area.left > client.left ? area.left : client.left;
    r.top = area.top > client.top ? area.top : client.top;
    r.right = area.right < client.right ? area.right : client.right;
    r.bottom = area.bottom < client.bottom ? area.bottom : client.bottom;
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (!window->invalid) {
        window->update = r;
    } else {
        RECT& u = window->update;
        if (r.left < u.left) u.left = r.left;
        if (r.top < u.top) u.top = r.top;
        if (r.right > u.right) u.right = r.right;
        if (r.bottom > u.bottom) u.bottom = r.bottom;
    }
    window->invalid = true;
    if (erase) window->eraseRequested = true;
}

// Any non-null token serves as the device context of a paint bracket;
// nothing draws through it.
char sPaintContext;

}  // namespace

void InvalidateWhole(WindowRecord* window, bool erase) {
    AddToUpdate(window, ClientRect(window), erase);
}

}  // namespace kr::win32

using namespace kr::win32;

extern "C" {

KR_PLATFORM_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect,
                                    BOOL bErase) {
    // A null window stands for every window.
    if (hWnd == nullptr) {
        for (size_t i = 0; i < WindowCount(); ++i)
            InvalidateWhole(WindowAt(i), bErase != FALSE);
        return TRUE;
    }
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) return FALSE;
    if (lpRect == nullptr)
        InvalidateWhole(window, bErase != FALSE);
    else
        AddToUpdate(window, *lpRect, bErase != FALSE);
    return TRUE;
}

KR_PLATFORM_API BOOL UpdateWindow(HWND hWnd) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) return FALSE;
    if (window->visible && window->invalid)
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

KR_PLATFORM_API HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpPaint == nullptr) return nullptr;
    memset(lpPaint, 0, sizeof *lpPaint);
    lpPaint->hdc = reinterpret_cast<HDC>(&sPaintContext);
    // There is no WM_ERASEBKGND round trip: the caller is told to erase
    // whenever an erase was asked for.
    lpPaint->fErase = window->eraseRequested ? TRUE : FALSE;
    if (window->invalid) lpPaint->rcPaint = window->update;
    window->invalid = false;
    window->eraseRequested = false;
    window->update = RECT{0, 0, 0, 0};
    return lpPaint->hdc;
}

KR_PLATFORM_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    (void)hWnd;
    (void)lpPaint;
    return TRUE;
}

}  // extern "C"
