/*
 * KRSystem.cpp - the library's start-up and shut-down, the message pump step
 * and the frame bracket.
 *
 * Depends on Win32 (console, window class, window, messages; the stand-in
 * on Linux), the graphics device (KRGfxInit and its references), the
 * keyboard (KRInputInit / KRInputExit) and the frame-rate controller; a
 * failing step is reported through report/report.h, which is silent unless
 * the developer asks. It does not destroy the window or free the console on
 * shut-down: both stay until the process ends.
 */
#include <stdio.h>
#include <string.h>

#include "KRFrameRateController.h"
#include "KRGraphics.h"
#include "KRInput.h"
#include "KRSystem.h"
#include "graphics/KRGraphicsState.h"
#include "report/report.h"
#include "system/KRSystemState.h"

extern "C" {

HINSTANCE gKRAppInstance = nullptr;
HWND gKRWinHandle = nullptr;
int gKRWinWidth = 800;
int gKRWinHeight = 600;

}  // extern "C"

namespace {

const char* const WINDOW_CLASS_NAME = "Window Class";
const char* const WINDOW_TITLE = "Krondel";
const char* const CONSOLE_TITLE = "Krondel - Console";
constexpr int WINDOW_X = 100;
constexpr int WINDOW_Y = 100;
constexpr int32_t START_FRAME_RATE = 60;

// Kept for the life of the process, as the registration refers to it.
WNDCLASSA sWinClass;

// A frame loop without a device runs on (start-up failed, or shut-down ran);
// the report says so once, not every frame.
bool sNoDeviceReported = false;

// Diagnostics go to standard output, so it moves to the console when the
// process can have one; otherwise it stays where it is.
void OpenConsole() {
    if (!AllocConsole()) return;
    FILE* stream = nullptr;
    freopen_s(&stream, "CONOUT$", "wt", stdout);
    freopen_s(&stream, "CONOUT$", "wt", stderr);
    SetConsoleTitleA(CONSOLE_TITLE);
}

}  // namespace

extern "C" {

KR_API int32_t KRSysInit(HINSTANCE instance, int32_t showCommand, int32_t width,
                         int32_t height, WNDPROC windowProc) {
    // A null instance names the program's own module, as Win32 takes it;
    // DirectInput8Create refuses a null one.
    gKRAppInstance = instance ? instance : GetModuleHandleA(nullptr);

    OpenConsole();
    printf("Krondel version: %2.2f\n", KR_VERSION);

    gKRWinWidth = width;
    gKRWinHeight = height;

    memset(&sWinClass, 0, sizeof sWinClass);
    sWinClass.style = CS_HREDRAW | CS_VREDRAW;
    sWinClass.lpfnWndProc = windowProc ? windowProc : kr::sys::WindowProc;
    sWinClass.cbClsExtra = 0;
    sWinClass.cbWndExtra = 0;
    sWinClass.hInstance = gKRAppInstance;
    sWinClass.hIcon = LoadIconA(nullptr, IDI_EXCLAMATION);
    sWinClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    sWinClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    sWinClass.lpszMenuName = nullptr;
    sWinClass.lpszClassName = WINDOW_CLASS_NAME;
    if (!RegisterClassA(&sWinClass))
        kr::report::Failure("KRSysInit: RegisterClassA(\"%s\") failed%s",
                            WINDOW_CLASS_NAME, kr::report::SystemErrorSuffix());

    gKRWinHandle = CreateWindowExA(0, WINDOW_CLASS_NAME, WINDOW_TITLE,
                                   WS_OVERLAPPEDWINDOW, WINDOW_X, WINDOW_Y,
                                   width, height, nullptr, nullptr,
                                   gKRAppInstance, nullptr);
    if (!gKRWinHandle)
        kr::report::Failure("KRSysInit: CreateWindowExA (%d x %d) failed%s",
                            width, height, kr::report::SystemErrorSuffix());
    ShowWindow(gKRWinHandle, showCommand);
    UpdateWindow(gKRWinHandle);

    if (!KRGfxInit()) {
        kr::report::Failure("KRSysInit: graphics start-up (KRGfxInit) failed");
        return 0;
    }
    if (!KRInputInit()) {
        kr::report::Failure("KRSysInit: keyboard start-up (KRInputInit) failed");
        return 0;
    }

    KRFrameRateControllerInit(START_FRAME_RATE);
    return 1;
}

KR_API void KRSysUpdate(void) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

KR_API void KRSysFrameStart(void) {
    if (!gKRD3DDevice && !sNoDeviceReported) {
        sNoDeviceReported = true;
        kr::report::Failure("KRSysFrameStart: no device (KRSysInit failed or "
                            "KRSysExit ran): frames are not drawn");
    }
    KRFrameRateControllerStart();
    KRGfxStart();
}

KR_API void KRSysFrameEnd(void) {
    // Presented before the wait, so the frame is on screen as early as it
    // can be; the message comes after it.
    KRGfxEnd();
    KRFrameRateControllerEnd();
    KRSysUpdate();
}

KR_API void KRSysExit(void) {
    KRInputExit();
    KRGfxExit();
    UnregisterClassA(WINDOW_CLASS_NAME, gKRAppInstance);
}

KR_API HWND KRSysGetWindowHandle(void) { return gKRWinHandle; }

KR_API int32_t* KRSysGetAppActive(void) { return &gKRSysAppActive; }

KR_API void KRSysSetWindowTitle(const char* title) {
    SetWindowTextA(gKRWinHandle, title);
}

}  // extern "C"
