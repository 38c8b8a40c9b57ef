/*
 * platform/dinput8.h on Windows - the real DirectInput 8 (dinput8.dll),
 * forwarded to <dinput.h> at interface version 0x0800.
 *
 * Compiles as C99 and as C++: games reach the DIK_* key codes through
 * <Krondel.h>.
 */
#ifndef KR_PLATFORM_DINPUT8_H
#define KR_PLATFORM_DINPUT8_H

#include "platform/win32.h"

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <dinput.h>

#endif /* KR_PLATFORM_DINPUT8_H */
