/*
 * platform/win32_recorder.h - a window procedure that writes down every
 * message it is given, and a fixture that starts each test with one shown
 * window of that procedure and ends it with no windows at all.
 *
 * The procedure answers like a plain window: everything goes on to
 * DefWindowProcA, except what a test asks it to answer itself.
 */
#ifndef KR_TESTS_PLATFORM_WIN32_RECORDER_H
#define KR_TESTS_PLATFORM_WIN32_RECORDER_H

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win32.h"
#include "support/test_window.h"
#include "testing/window.h"

namespace kr::test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    BOOL windowAlive;  // IsWindow(hwnd) as the procedure saw it
};

class Recorder {
public:
    static std::vector<Received>& Log() {
        static std::vector<Received> log;
        return log;
    }
    // Answers a message in place of DefWindowProcA when it returns true.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& Override() {
        static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> f;
        return f;
    }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Log().push_back({hwnd, message, wParam, lParam, IsWindow(hwnd)});
        LRESULT result = 0;
        if (Override() && Override()(hwnd, message, wParam, lParam, &result))
            return result;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // The messages of one kind, in the order received.
    static std::vector<Received> Of(UINT message) {
        std::vector<Received> found;
        for (const Received& r : Log())
            if (r.message == message) found.push_back(r);
        return found;
    }
};

inline ATOM RegisterRecorderClass(const char* name, HINSTANCE instance = nullptr) {
    return RegisterTestClass(name, Recorder::Proc, instance, CS_HREDRAW | CS_VREDRAW);
}

// A window of a recorder class (or of any other).
inline HWND CreateRecorderWindow(const char* cls, int x = 100, int y = 100,
                                 int w = 320, int h = 200) {
    return CreateTestWindow(cls, x, y, w, h);
}

// One registered class, no windows; the log and override are cleared.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kr::testing::ResetWindows();
        Recorder::Log().clear();
        Recorder::Override() = nullptr;
        ASSERT_NE(RegisterRecorderClass("Recorder"), 0);
    }
    void TearDown() override {
        Recorder::Override() = nullptr;
        kr::testing::ResetWindows();
    }
    // A shown, painted window with an empty log and an empty queue.
    HWND ShownWindow(int x = 100, int y = 100, int w = 320, int h = 200) {
        HWND hwnd = CreateRecorderWindow("Recorder", x, y, w, h);
        EXPECT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        Drain();
        Recorder::Log().clear();
        return hwnd;
    }
    // Dispatches everything pending (WM_PAINT validates through
    // DefWindowProcA).
    static void Drain() {
        MSG m;
        for (int i = 0; i < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i)
            DispatchMessageA(&m);
    }
};

}  // namespace kr::test

#endif  // KR_TESTS_PLATFORM_WIN32_RECORDER_H
