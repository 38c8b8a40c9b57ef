/*
 * win32/win32_window.cpp - windows: creation and destruction, showing,
 * title, position and size, activation, and the handle-to-host lookup the
 * Direct3D device uses.
 *
 * Each window is one host window whose client area is the size given to
 * CreateWindowExA (there are no decorations to add or subtract). Messages
 * live in win32_queue.cpp, painting in win32_paint.cpp. Windows have no
 * parents, menus or child windows here.
 */
#include <string.h>

#include <memory>
#include <vector>

#include "report/report.h"
#include "win32/win32_internal.h"
#include "win32/win32_windows.h"

namespace kr::win32 {
namespace {

std::vector<std::unique_ptr<WindowRecord>> sWindows;
// Handles count up and are never reused; they start well clear of null
// and of the small numbers a caller might mistake for a handle.
uintptr_t sNextHandle = 0x00010000;
HWND sActive = nullptr;

// Default geometry for CW_USEDEFAULT, which has no desktop to cascade on.
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 0;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// A class name for a report: an atom in place of a name is not a string.
const char* ClassNameText(const char* name) {
    if (name == nullptr) return "(null)";
    return (uintptr_t)name <= 0xFFFF ? "(an atom)" : name;
}

void Forget(WindowRecord* window) {
    for (size_t i = 0; i < sWindows.size(); ++i) {
        if (sWindows[i].get() == window) {
            sWindows.erase(sWindows.begin() + static_cast<long>(i));
            return;
        }
    }
}

}  // namespace

WindowRecord* FindWindowRecord(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    for (const auto& w : sWindows)
        if (w->handle == hwnd) return w.get();
    return nullptr;
}

WindowRecord* FindWindowByHost(const host::Window* window) {
    if (window == nullptr) return nullptr;
    for (const auto& w : sWindows)
        if (w->host == window) return w.get();
    return nullptr;
}

size_t WindowCount() { return sWindows.size(); }

WindowRecord* WindowAt(size_t i) {
    return i < sWindows.size() ? sWindows[i].get() : nullptr;
}

HWND ActiveWindow() { return sActive; }

void ChangeActiveWindow(HWND hwnd) {
    if (hwnd != nullptr && FindWindowRecord(hwnd) == nullptr) hwnd = nullptr;
    if (sActive == hwnd) return;
    HWND previous = sActive;
    sActive = hwnd;
    // lParam names the other window of the change, as on Windows.
    if (WindowRecord* old = FindWindowRecord(previous))
        SendMessageA(previous, WM_ACTIVATE,
                     MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0),
                     (LPARAM)hwnd);
    if (WindowRecord* now = FindWindowRecord(hwnd))
        SendMessageA(hwnd, WM_ACTIVATE,
                     MAKEWPARAM(WA_ACTIVE, now->minimized ? 1 : 0),
                     (LPARAM)previous);
}

void DiscardAllWindows() {
    while (!sWindows.empty()) {
        WindowRecord* w = sWindows.back().get();
        host::DestroyWindow(w->host);
        sWindows.pop_back();
    }
    sActive = nullptr;
}

host::Window* HostWindow(HWND hwnd) {
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->host : nullptr;
}

}  // namespace kr::win32

using namespace kr;
using namespace kr::win32;

extern "C" {

KR_PLATFORM_API HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName,
                                     LPCSTR lpWindowName, DWORD dwStyle, int X,
                                     int Y, int nWidth, int nHeight,
                                     HWND hWndParent, HMENU hMenu,
                                     HINSTANCE hInstance, LPVOID lpParam) {
    WNDPROC proc = FindClassProc(lpClassName, hInstance);
    if (proc == nullptr) {
        report::Failure("CreateWindowExA: no class \"%s\" is registered for "
                        "this instance",
                        ClassNameText(lpClassName));
        return nullptr;
    }
    if (X == CW_USEDEFAULT) {
        X = kDefaultX;
        Y = kDefaultY;
    }
    if (nWidth == CW_USEDEFAULT) {
        nWidth = kDefaultWidth;
        nHeight = kDefaultHeight;
    }
    host::Window* hostWindow = host::CreateWindow(
        lpWindowName ? lpWindowName : "", X, Y, nWidth, nHeight);
    if (hostWindow == nullptr) {
        report::Failure("CreateWindowExA: the host refused a %d x %d window "
                        "(no display, or no video driver)",
                        nWidth, nHeight);
        return nullptr;
    }
    ConnectHostEvents();

    auto record = std::make_unique<WindowRecord>();
    record->handle = reinterpret_cast<HWND>(sNextHandle++);
    record->host = hostWindow;
    record->proc = proc;
    record->instance = NormalizeInstance(hInstance);
    record->style = dwStyle & ~(DWORD)WS_VISIBLE;
    HWND hwnd = record->handle;
    sWindows.push_back(std::move(record));
    // A new window's whole client area needs painting; it is painted once
    // it is shown.
    InvalidateWhole(FindWindowRecord(hwnd), true);

    CREATESTRUCTA create;
    memset(&create, 0, sizeof create);
    create.lpCreateParams = lpParam;
    create.hInstance = NormalizeInstance(hInstance);
    create.hMenu = hMenu;
    create.hwndParent = hWndParent;
    create.cx = nWidth;
    create.cy = nHeight;
    create.x = X;
    create.y = Y;
    create.style = (LONG)dwStyle;
    create.lpszName = lpWindowName;
    create.lpszClass = lpClassName;
    create.dwExStyle = dwExStyle;
    // -1 from WM_CREATE refuses the window; the procedure may also have
    // destroyed it itself.
    if (SendMessageA(hwnd, WM_CREATE, 0, (LPARAM)&create) == -1) {
        report::Failure("CreateWindowExA: the window procedure refused "
                        "WM_CREATE (returned -1)");
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (FindWindowRecord(hwnd) == nullptr) {
        report::Failure("CreateWindowExA: the window procedure destroyed the "
                        "window in WM_CREATE");
        return nullptr;
    }
    if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

KR_PLATFORM_API BOOL DestroyWindow(HWND hWnd) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || window->destroying) return FALSE;
    window->destroying = true;
    if (sActive == hWnd) ChangeActiveWindow(nullptr);
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    // The procedure ran arbitrary code; the record may have moved or gone.
    window = FindWindowRecord(hWnd);
    if (window == nullptr) return TRUE;
    DropMessagesFor(hWnd);
    host::DestroyWindow(window->host);
    Forget(window);
    return TRUE;
}

KR_PLATFORM_API BOOL IsWindow(HWND hWnd) {
    return FindWindowRecord(hWnd) != nullptr ? TRUE : FALSE;
}

KR_PLATFORM_API BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) return FALSE;
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE) {
        if (window->visible) host::ShowWindow(window->host, false);
        window->visible = false;
        if (sActive == hWnd) ChangeActiveWindow(nullptr);
        return wasVisible;
    }
    if (!window->visible) {
        host::ShowWindow(window->host, true);
        window->visible = true;
        InvalidateWhole(window, true);
    }
    // The commands that show a window also activate it, except those
    // named for not doing so; minimising is not carried out (the host
    // window stays as it is).
    const bool activates = nCmdShow != SW_SHOWNOACTIVATE &&
                           nCmdShow != SW_MINIMIZE &&
                           nCmdShow != SW_SHOWMINNOACTIVE &&
                           nCmdShow != SW_SHOWNA;
    if (activates) {
        host::RaiseWindow(window->host);
        ChangeActiveWindow(hWnd);
    }
    return wasVisible;
}

KR_PLATFORM_API BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) return FALSE;
    host::SetWindowTitle(window->host, lpString ? lpString : "");
    return TRUE;
}

KR_PLATFORM_API int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    lpString[0] = '\0';
    if (window == nullptr) return 0;
    const char* title = host::GetWindowTitle(window->host);
    size_t length = strlen(title);
    if (length > (size_t)(nMaxCount - 1)) length = (size_t)(nMaxCount - 1);
    memcpy(lpString, title, length);
    lpString[length] = '\0';
    return (int)length;
}

KR_PLATFORM_API BOOL GetWindowRect(HWND hWnd, RECT* lpRect) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpRect == nullptr) return FALSE;
    int x = 0, y = 0, w = 0, h = 0;
    host::GetWindowPosition(window->host, &x, &y);
    host::GetWindowSize(window->host, &w, &h);
    lpRect->left = x;
    lpRect->top = y;
    lpRect->right = x + w;
    lpRect->bottom = y + h;
    return TRUE;
}

KR_PLATFORM_API BOOL GetClientRect(HWND hWnd, RECT* lpRect) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpRect == nullptr) return FALSE;
    int w = 0, h = 0;
    host::GetWindowSize(window->host, &w, &h);
    lpRect->left = 0;
    lpRect->top = 0;
    lpRect->right = w;
    lpRect->bottom = h;
    return TRUE;
}

KR_PLATFORM_API HWND GetActiveWindow(void) { return sActive; }

}  // extern "C"
