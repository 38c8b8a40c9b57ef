# Linux: our stand-ins of Win32, Direct3D 9, D3DX 9 and DirectInput 8 on
# SDL2 and OpenGL 3.3 (included from CMakeLists.txt, which calls the
# functions below at their place). Games link libKrondel.so and
# libKrondelPlatform.so; both are installed with the headers and a package,
# as a prefix that works wherever it is copied (RUNPATH $ORIGIN; the run
# path that krondel.pc gives is relative to the .pc file).

set(KR_STAND_INS ON)
set(KR_PLATFORM_INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform/include)
set(KR_FRAME_PACING ${CMAKE_CURRENT_SOURCE_DIR}/src/system/KRFramePacing.cpp)
set(KR_BENCHMARKS ON)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)

include(${CMAKE_CURRENT_LIST_DIR}/stand-ins.cmake)

function(kr_platform_layer)
  kr_stand_ins(HOST sdl HOST_DEPS PkgConfig::SDL2)
endfunction()

function(kr_platform_package)
  # libKrondelPlatform.so: the stand-ins, shared so that the game's window
  # procedure (DefWindowProcA, ...) and the library see one message queue;
  # it exports the platform API only.
  kr_whole_library(KrondelPlatform ${KR_PLATFORM_AREAS})
  target_link_libraries(KrondelPlatform
    PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/cmake/KrondelPlatform.map
    PUBLIC PkgConfig::SDL2 PkgConfig::SPNG PkgConfig::JPEG ${CMAKE_DL_LIBS})
  target_include_directories(KrondelPlatform INTERFACE
    $<BUILD_INTERFACE:${KR_PLATFORM_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/Krondel>)
  set_target_properties(KrondelPlatform PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION 1
    LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/KrondelPlatform.map)

  # libKrondel.so: the KR API and nothing else (version script). It finds
  # libKrondelPlatform.so beside itself from any prefix (a game that calls
  # only KR functions, linked with --as-needed, names libKrondel.so alone).
  kr_whole_library(Krondel ${KR_LIBRARY_AREAS})
  target_link_libraries(Krondel
    PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/cmake/Krondel.map
            -Wl,--no-undefined
    PUBLIC KrondelPlatform)
  set_target_properties(Krondel PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION 1 INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON
    LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/Krondel.map)
  kr_public_interface(Krondel)

  # clang links the sanitizer runtime into programs only, so under
  # KRONDEL_SANITIZE its symbols stay undefined in the shared libraries
  # until a program loads them.
  if(KRONDEL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # After --no-undefined on the link line, which it undoes.
    target_link_libraries(Krondel PRIVATE -Wl,-z,undefs)
    # The libraries are C++; a C program that loads them needs the C++
    # half of the runtime too, which clang links into C++ programs only,
    # and that half needs the C++ library.
    add_link_options(-fsanitize-link-c++-runtime)
    target_link_libraries(Krondel INTERFACE $<BUILD_INTERFACE:stdc++>)
  endif()

  install(TARGETS Krondel KrondelPlatform EXPORT KrondelTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # A game linked through krondel.pc finds the libraries where the .pc
  # file is, wherever the prefix was unpacked.
  kr_install_package(HEADERS platform/include/platform
                     LIBS "-Wl,-rpath,\${libdir} -lKrondel -lKrondelPlatform")
endfunction()
