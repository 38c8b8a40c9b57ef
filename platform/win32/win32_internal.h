/*
 * win32/win32_internal.h - what other platform modules need from the
 * Win32 stand-in's inner workings. Not part of the game-facing API.
 */
#ifndef KR_PLATFORM_WIN32_INTERNAL_H
#define KR_PLATFORM_WIN32_INTERNAL_H

#include "host/host.h"
#include "platform/win32.h"

namespace kr::win32 {

// The host window behind a window handle; null when hwnd is not a live
// window. The Direct3D device presents into it.
host::Window* HostWindow(HWND hwnd);

}  // namespace kr::win32

#endif  // KR_PLATFORM_WIN32_INTERNAL_H
