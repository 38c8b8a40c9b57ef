# Krondel for 64-bit Windows with mingw-w64.
#   cmake -S . -B build-win64 --toolchain cmake/toolchains/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KR_MINGW_TRIPLET x86_64-w64-mingw32)
set(KR_WINE /usr/lib/wine/wine64)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
