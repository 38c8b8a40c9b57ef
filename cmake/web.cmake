# The web (emscripten): our stand-ins with the browser backend of the host
# (platform/host/web, html5.h) in place of SDL, the device on WebGL 2, the
# image libraries built for wasm from Debian's sources (web/build-libs.sh,
# given as KRONDEL_WEB_LIBS), and the library's static areas linked
# straight into the game's page; nothing is installed (included from
# CMakeLists.txt, which calls the functions below at their place).
# scripts/web drives it.

set(KR_STAND_INS ON)
set(KR_PLATFORM_INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform/include)
# The frame's rest sleeps in the browser.
set(KR_FRAME_PACING ${CMAKE_CURRENT_SOURCE_DIR}/src/system/web/KRFramePacing.cpp)
set(KR_BENCHMARKS OFF)

set(KRONDEL_WEB_LIBS "" CACHE PATH
    "Prefix of zlib, libspng and libjpeg-turbo built for wasm")
foreach(lib spng jpeg z)
  find_library(KR_WEB_LIB_${lib} NAMES ${lib} PATHS ${KRONDEL_WEB_LIBS}/lib
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KR_WEB_LIB_${lib})
    message(FATAL_ERROR "lib${lib}.a for wasm not found under "
            "KRONDEL_WEB_LIBS='${KRONDEL_WEB_LIBS}' (web/build-libs.sh makes it)")
  endif()
endforeach()
# The names the desktop's pkg-config targets have, so that the areas read
# alike.
add_library(PkgConfig::SPNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::SPNG INTERFACE ${KRONDEL_WEB_LIBS}/include)
target_compile_definitions(PkgConfig::SPNG INTERFACE SPNG_STATIC)
target_link_libraries(PkgConfig::SPNG INTERFACE ${KR_WEB_LIB_spng} ${KR_WEB_LIB_z})
add_library(PkgConfig::JPEG INTERFACE IMPORTED)
target_include_directories(PkgConfig::JPEG INTERFACE ${KRONDEL_WEB_LIBS}/include)
target_link_libraries(PkgConfig::JPEG INTERFACE ${KR_WEB_LIB_jpeg})

# The device speaks OpenGL ES 3.0 (d3d9/gl_dialect.h).
add_compile_definitions(KR_GL_ES=1)

# How every program of the build is linked:
#   ASYNCIFY          the game owns main() and its loop; the frame's rest
#                     unwinds to the browser and comes back
#   GLOBAL_BASE       static data above 0x10000: the window-class code takes
#                     a smaller "name" for an atom, as Win32 does
#   WebGL 2 only, memory that grows, the runtime ended when main returns
#   (so that a run of N frames flushes its output and reports its end)
add_link_options(
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sGLOBAL_BASE=65536
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web)

include(${CMAKE_CURRENT_LIST_DIR}/stand-ins.cmake)

function(kr_platform_layer)
  kr_stand_ins(HOST web)
endfunction()

# Krondel for a page: the library's and the platform's static areas,
# linked into the game's one program (a page has nothing to share a
# library with, and nothing is installed).
function(kr_platform_package)
  add_library(Krondel INTERFACE)
  target_link_libraries(Krondel INTERFACE ${KR_LIBRARY_AREAS} ${KR_PLATFORM_AREAS})
  add_library(Krondel::Krondel ALIAS Krondel)
  # The package tests' outside game, for a page: it must print the same
  # math bits in the browser as on Linux and Windows (tests/web/run.sh).
  add_executable(web_game_bits EXCLUDE_FROM_ALL
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/game/game.c)
  target_link_libraries(web_game_bits PRIVATE Krondel::Krondel m)
endfunction()
