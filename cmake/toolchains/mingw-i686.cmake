# Krondel for 32-bit Windows (the specified target) with mingw-w64.
#   cmake -S . -B build-win32 --toolchain cmake/toolchains/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KR_MINGW_TRIPLET i686-w64-mingw32)
set(KR_WINE /usr/lib/wine/wine)

# SSE2 arithmetic: x87 registers keep excess precision, which rounds the
# math's "evaluated in double, rounded once" values differently.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
