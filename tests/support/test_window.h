/*
 * support/test_window.h - a window class and a window of the test's own,
 * made as a game makes them (RegisterClassA, CreateWindowExA), for the
 * tests that need a window but not the library's start-up.
 */
#ifndef KR_TEST_SUPPORT_TEST_WINDOW_H
#define KR_TEST_SUPPORT_TEST_WINDOW_H

#include "platform/win32.h"

namespace kr::test {

// Registers a class of that name and procedure; 0 when it cannot be (a
// class of that name and instance exists already).
inline ATOM RegisterTestClass(const char* name, WNDPROC proc = DefWindowProcA,
                              HINSTANCE instance = nullptr, UINT style = 0) {
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return RegisterClassA(&wc);
}

// A hidden overlapped window of the class, its client area w x h at (x, y).
inline HWND CreateTestWindow(const char* cls, int x = 100, int y = 100, int w = 320,
                             int h = 200, const char* title = "Test") {
    return CreateWindowExA(0, cls, title, WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr,
                           nullptr, nullptr, nullptr);
}

}  // namespace kr::test

#endif  // KR_TEST_SUPPORT_TEST_WINDOW_H
