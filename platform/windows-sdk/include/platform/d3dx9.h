/*
 * platform/d3dx9.h on Windows - the real D3DX 9 (d3dx9_43.dll), forwarded to
 * <d3dx9.h>. C++ only, like the stand-in of the same name.
 */
#ifndef KR_PLATFORM_D3DX9_H
#define KR_PLATFORM_D3DX9_H

#include "platform/d3d9.h"

#include <d3dx9.h>

#endif /* KR_PLATFORM_D3DX9_H */
