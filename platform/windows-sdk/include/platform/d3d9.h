/*
 * platform/d3d9.h on Windows - the real Direct3D 9 (d3d9.dll), forwarded to
 * <d3d9.h>. C++ only, like the stand-in of the same name.
 */
#ifndef KR_PLATFORM_D3D9_H
#define KR_PLATFORM_D3D9_H

#ifndef __cplusplus
#error "platform/d3d9.h is C++ only"
#endif

#include "platform/win32.h"

#include <d3d9.h>

#endif /* KR_PLATFORM_D3D9_H */
