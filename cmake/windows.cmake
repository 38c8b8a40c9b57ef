# Windows (mingw-w64): the real Win32, Direct3D 9 and DirectInput 8 of the
# Windows SDK, with our own D3DX over them; no stand-in is built (included from CMakeLists.txt,
# which calls the functions below at their place). Games link Krondel.dll;
# it is installed with its import library, its .def, the headers, a
# package and the mingw-w64 toolchain files.

set(KR_STAND_INS OFF)
set(KR_PLATFORM_INCLUDE_DIR
    ${CMAKE_CURRENT_SOURCE_DIR}/platform/windows-sdk/include)
set(KR_FRAME_PACING ${CMAKE_CURRENT_SOURCE_DIR}/src/system/KRFramePacing.cpp)
set(KR_BENCHMARKS OFF)

# Programs find Krondel.dll beside them, as a game's folder would have it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# The C runtime's math.h hides M_PI and friends in strict modes unless
# asked for them, as glibc does not; <windows.h> without its min / max
# macros, which break C++, and without OLE and RPC.
add_compile_definitions(_USE_MATH_DEFINES NOMINMAX WIN32_LEAN_AND_MEAN)
# On 32-bit x86 the library computes in SSE2, whatever flags the caller's
# configuration replaced the toolchain's with: x87 arithmetic would follow
# the control word that Direct3D and games set (src/math/KRElementary.h
# refuses to build without it).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# What the library areas link: the system's own libraries.
function(kr_platform_layer)
  add_library(kr_win32 INTERFACE)
  target_link_libraries(kr_win32 INTERFACE kr_headers user32 gdi32)
  add_library(kr_d3d9 INTERFACE)
  target_link_libraries(kr_d3d9 INTERFACE kr_win32 d3d9)
  include(${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows-d3dx9.cmake)
  add_library(kr_dinput8 INTERFACE)
  target_link_libraries(kr_dinput8 INTERFACE kr_win32 dinput8 dxguid)
endfunction()

function(kr_platform_package)
  # Krondel.dll and its import library libKrondel.dll.a. The KR API is all
  # it exports: KR_API is dllexport, and the linker exports nothing else
  # once anything is marked so. The game's window procedure calls user32
  # (DefWindowProcA, PostQuitMessage) itself.
  # Krondel.def, the export table as a module-definition file, lets MSVC
  # make its own import library (lib /def:Krondel.def).
  kr_whole_library(Krondel ${KR_LIBRARY_AREAS})
  target_link_libraries(Krondel
    PRIVATE -Wl,--output-def,${CMAKE_CURRENT_BINARY_DIR}/Krondel.def
            kr_d3dx9 kr_dinput8
    INTERFACE user32)
  set_target_properties(Krondel PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  kr_public_interface(Krondel)

  install(TARGETS Krondel EXPORT KrondelTargets
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Krondel.def
          DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # The toolchain files a game builds with on Linux (mingw-w64), beside
  # the package that they find.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cmake/toolchains/mingw-common.cmake
                ${CMAKE_CURRENT_SOURCE_DIR}/cmake/toolchains/mingw-i686.cmake
                ${CMAKE_CURRENT_SOURCE_DIR}/cmake/toolchains/mingw-x86_64.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Krondel/toolchains)
  kr_install_package(HEADERS platform/windows-sdk/include/platform
                     LIBS "-lKrondel -luser32")
endfunction()
