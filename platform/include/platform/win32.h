/*
 * platform/win32.h - the subset of Win32 (kernel32, user32, gdi32) that
 * Krondel and its games use, on Linux.
 *
 * Same names, numeric values and semantics as the Windows API where Krondel
 * relies on them; implemented on SDL2 in platform/win32 and platform/host.
 * Handles are opaque pointers. CALLBACK and WINAPI, the calling conventions
 * of 32-bit Windows, mean nothing here; a game writes them all the same, so
 * that one source builds for both.
 *
 * Compiles as C99 and as C++. Games include it through <Krondel.h> to write
 * their own window procedure (DefWindowProcA, PostQuitMessage, WM_*).
 *
 * Semantics of this stand-in (differences from a desktop Windows session):
 * - The first window initialises the host's video; with no display the
 *   host's offscreen driver serves and windows exist without being seen.
 * - Window size: the size given is the client size (no decorations).
 * - ShowWindow activates the window it shows (WM_ACTIVATE, as on Windows),
 *   except for SW_SHOWNOACTIVATE, SW_MINIMIZE, SW_SHOWMINNOACTIVE and
 *   SW_SHOWNA; later focus changes come from the host.
 * - A window keeps the procedure of its class as it was at creation;
 *   unregistering the class leaves live windows working.
 * - One message queue per thread, in two FIFO lanes as on Windows: posted
 *   messages (PostMessageA, WM_CHAR, and the host's WM_CLOSE, WM_MOVE and
 *   WM_SIZE) and input (keys and mouse from the host). PeekMessageA takes
 *   posted messages first, then WM_QUIT, then input, then WM_PAINT (made up
 *   when a window is invalid): the close button is heard ahead of any
 *   backlog of keys. Each lane holds 10,000 messages. A PostMessageA beyond
 *   fails; the close request and window states are never dropped (one of
 *   each per window waits, the newest). When input is full a press is
 *   dropped together with its release, and a release whose press was
 *   queued always gets in (at most one per key and button beyond the
 *   bound). An autorepeat joins the WM_KEYDOWN of its key still waiting at
 *   the end of the input lane (repeat count in lParam bits 0-15, mouse
 *   moves in between ignored), and TranslateMessage's WM_CHAR carries that
 *   count; mouse moves replace the one waiting. Host events are read into
 *   the queue whenever the host is pumped (PeekMessageA, and the keyboard's
 *   GetDeviceState).
 * - Sent, not posted: WM_CREATE inside CreateWindowExA, WM_ACTIVATE on a focus
 *   change (WA_ACTIVE / WA_INACTIVE, minimised flag in the high word),
 *   WM_DESTROY inside DestroyWindow.
 * - The close button posts WM_CLOSE; DefWindowProcA(WM_CLOSE) destroys the
 *   window. Keys post WM_KEYDOWN / WM_KEYUP with the scan code in lParam
 *   bits 16-23 and bit 24 for extended keys; TranslateMessage adds WM_CHAR.
 * - Console: the process's terminal. AllocConsole succeeds only when standard
 *   output is a terminal; "CONOUT$" then names that terminal (freopen_s) and
 *   SetConsoleTitleA sets its title. Redirected output stays where it is.
 * - Performance counter: CLOCK_MONOTONIC in nanoseconds, frequency 10^9.
 */
#ifndef KR_PLATFORM_WIN32_H
#define KR_PLATFORM_WIN32_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#if defined(__GNUC__)
#define KR_PLATFORM_API __attribute__((visibility("default")))
#else
#define KR_PLATFORM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calling conventions: stdcall on 32-bit Windows, nothing on Linux. */
#define CALLBACK
#define WINAPI

/* ---- Basic types (Windows widths, not Linux ones: LONG is 32-bit) ---- */
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef char CHAR;
typedef int32_t HRESULT;
typedef uint16_t ATOM;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef void* HANDLE;
typedef int errno_t;

typedef union LARGE_INTEGER {
    LONGLONG QuadPart;
} LARGE_INTEGER;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define KR_DECLARE_HANDLE(name) \
    struct name##__;            \
    typedef struct name##__* name
KR_DECLARE_HANDLE(HWND);
KR_DECLARE_HANDLE(HINSTANCE);
KR_DECLARE_HANDLE(HICON);
KR_DECLARE_HANDLE(HCURSOR);
KR_DECLARE_HANDLE(HBRUSH);
KR_DECLARE_HANDLE(HMENU);
KR_DECLARE_HANDLE(HDC);
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct POINT {
    LONG x;
    LONG y;
} POINT;

typedef struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;

typedef struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT;

/* What WM_CREATE carries in lParam: the arguments of CreateWindowExA. */
typedef struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA;

/* ---- Macros ---- */
#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
#define MAKELONG(lo, hi) \
    ((LONG)(((WORD)((uintptr_t)(lo) & 0xffff)) | ((DWORD)((WORD)((uintptr_t)(hi) & 0xffff))) << 16))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKEINTRESOURCEA(i) ((LPSTR)((uintptr_t)((WORD)(i))))
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

/* ---- Window messages ---- */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_USER 0x0400

/* WM_SIZE, wParam */
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1

/* Mouse messages, wParam: the buttons held */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002

/* Virtual-key codes (WM_KEYDOWN / WM_KEYUP wParam); letters and digits are
 * their upper-case ASCII codes ('A'..'Z', '0'..'9'). */
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_OEM_1 0xBA      /* ;: */
#define VK_OEM_PLUS 0xBB   /* =+ */
#define VK_OEM_COMMA 0xBC  /* ,< */
#define VK_OEM_MINUS 0xBD  /* -_ */
#define VK_OEM_PERIOD 0xBE /* .> */
#define VK_OEM_2 0xBF      /* /? */
#define VK_OEM_3 0xC0      /* `~ */
#define VK_OEM_4 0xDB      /* [{ */
#define VK_OEM_5 0xDC      /* \| */
#define VK_OEM_6 0xDD      /* ]} */
#define VK_OEM_7 0xDE      /* '" */

/* WM_ACTIVATE, low word of wParam */
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

/* PeekMessageA */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

/* Class styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_VISIBLE 0x10000000L
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define CW_USEDEFAULT ((int)0x80000000)

/* ShowWindow */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

/* Stock resources */
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4

/* ---- kernel32 ---- */
KR_PLATFORM_API HMODULE GetModuleHandleA(LPCSTR lpModuleName);
KR_PLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
KR_PLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
KR_PLATFORM_API BOOL AllocConsole(void);
KR_PLATFORM_API BOOL SetConsoleTitleA(LPCSTR lpConsoleTitle);
KR_PLATFORM_API DWORD GetConsoleTitleA(LPSTR lpConsoleTitle, DWORD nSize);
/* The C runtime's freopen_s, with "CONOUT$" naming the console's terminal.
 * The text-mode letter 't' is accepted and means nothing here. */
KR_PLATFORM_API errno_t freopen_s(FILE** pFile, const char* path,
                                  const char* mode, FILE* stream);

/* ---- user32: classes and windows ---- */
KR_PLATFORM_API ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
KR_PLATFORM_API BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
KR_PLATFORM_API HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName,
                                     LPCSTR lpWindowName, DWORD dwStyle, int X,
                                     int Y, int nWidth, int nHeight,
                                     HWND hWndParent, HMENU hMenu,
                                     HINSTANCE hInstance, LPVOID lpParam);
KR_PLATFORM_API BOOL DestroyWindow(HWND hWnd);
KR_PLATFORM_API BOOL IsWindow(HWND hWnd);
KR_PLATFORM_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
KR_PLATFORM_API BOOL UpdateWindow(HWND hWnd);
KR_PLATFORM_API BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
KR_PLATFORM_API int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
KR_PLATFORM_API BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
KR_PLATFORM_API BOOL GetClientRect(HWND hWnd, RECT* lpRect);
KR_PLATFORM_API HWND GetActiveWindow(void);

/* ---- user32: messages ---- */
KR_PLATFORM_API BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin,
                                  UINT wMsgFilterMax, UINT wRemoveMsg);
KR_PLATFORM_API BOOL TranslateMessage(const MSG* lpMsg);
KR_PLATFORM_API LRESULT DispatchMessageA(const MSG* lpMsg);
KR_PLATFORM_API BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam,
                                  LPARAM lParam);
KR_PLATFORM_API LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam,
                                     LPARAM lParam);
KR_PLATFORM_API LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam,
                                       LPARAM lParam);
KR_PLATFORM_API void PostQuitMessage(int nExitCode);

/* ---- user32 / gdi32: painting and stock objects ---- */
KR_PLATFORM_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
KR_PLATFORM_API HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
KR_PLATFORM_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
KR_PLATFORM_API HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
KR_PLATFORM_API HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
KR_PLATFORM_API HGDIOBJ GetStockObject(int i);

#ifdef __cplusplus
}

/* The base of every reference-counted platform object (Direct3D, D3DX,
 * DirectInput): called through its virtual functions, freed when the count
 * reaches zero. C++ only. */
struct IUnknown {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
#endif

#endif /* KR_PLATFORM_WIN32_H */
