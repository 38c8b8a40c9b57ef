# What both mingw-w64 toolchains share; included by mingw-<arch>.cmake after
# it sets KR_MINGW_TRIPLET and KR_WINE.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix thread model: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER ${KR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KR_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The compiler's own runtime goes inside each binary, so Krondel.dll and the
# programs need only Windows' own DLLs. winpthread comes
# with the posix thread model and is taken statically as well.
set(KR_MINGW_STATIC_RUNTIME
    "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KR_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KR_MINGW_STATIC_RUNTIME}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KR_MINGW_STATIC_RUNTIME}")

# Programs built here run under Wine: tests, GoogleTest's discovery, the demo.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KR_WINE})
