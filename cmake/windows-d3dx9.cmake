# Windows' D3DX (included from CMakeLists.txt's platform layer when the
# target is Windows): our own platform/d3dx9 over the real Direct3D 9, so
# that Krondel.dll imports no d3dx9_*.dll and a game's folder needs no
# DirectX runtime. The image libraries (zlib, libspng, libjpeg-turbo) are
# built for the mingw triplet from Debian's sources by
# scripts/build-cross-libs, given as KRONDEL_WINDOWS_LIBS or, when that is
# empty, built at configure time into build/mingw-<arch>-libs, where later
# configurations find them again. The compiler's runtime is linked in by
# the toolchain files (cmake/toolchains/mingw-common.cmake).

set(KRONDEL_WINDOWS_LIBS "" CACHE PATH
    "Prefix of zlib, libspng and libjpeg-turbo built for this mingw triplet")
set(kr_windows_libs ${KRONDEL_WINDOWS_LIBS})
if(NOT kr_windows_libs)
  set(kr_cache ${CMAKE_CURRENT_SOURCE_DIR}/build/mingw-${CMAKE_SYSTEM_PROCESSOR}-libs)
  execute_process(
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/build-cross-libs
            mingw-${CMAKE_SYSTEM_PROCESSOR} ${kr_cache}
    RESULT_VARIABLE kr_result)
  if(NOT kr_result EQUAL 0)
    message(FATAL_ERROR "scripts/build-cross-libs mingw-${CMAKE_SYSTEM_PROCESSOR} "
                        "failed; set KRONDEL_WINDOWS_LIBS to a prefix it made")
  endif()
  set(kr_windows_libs ${kr_cache}/prefix)
endif()
foreach(lib spng jpeg z)
  find_library(KR_WINDOWS_LIB_${lib} NAMES lib${lib}.a PATHS ${kr_windows_libs}/lib
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KR_WINDOWS_LIB_${lib})
    message(FATAL_ERROR "lib${lib}.a for ${CMAKE_SYSTEM_PROCESSOR} Windows not "
            "found under '${kr_windows_libs}' (scripts/build-cross-libs makes it)")
  endif()
endforeach()
add_library(kr_windows_spng INTERFACE)
target_include_directories(kr_windows_spng SYSTEM INTERFACE ${kr_windows_libs}/include)
target_compile_definitions(kr_windows_spng INTERFACE SPNG_STATIC)
target_link_libraries(kr_windows_spng INTERFACE ${KR_WINDOWS_LIB_spng} ${KR_WINDOWS_LIB_z})
add_library(kr_windows_jpeg INTERFACE)
target_include_directories(kr_windows_jpeg SYSTEM INTERFACE ${kr_windows_libs}/include)
target_link_libraries(kr_windows_jpeg INTERFACE ${KR_WINDOWS_LIB_jpeg})

# Its sources reach each other's and the fault list's headers from
# platform/, privately, as on Linux: the library's sources see platform/*.h
# alone. The tests reach both through krondel_internal.
add_library(kr_platform_headers INTERFACE)
target_include_directories(kr_platform_headers INTERFACE
  $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/platform>)
# Fault injection, for the tests of D3DX on Windows; a game never arms it.
kr_area(kr_fault DIRS platform/fault PRIVATE_DEPS kr_platform_headers)
kr_area(kr_d3dx9 DIRS platform/d3dx9 EXCLUDE "/file_posix\\.cpp$"
        DEPS kr_d3d9 kr_report
        PRIVATE_DEPS kr_platform_headers kr_fault kr_windows_spng kr_windows_jpeg)
target_link_libraries(krondel_internal INTERFACE kr_fault kr_platform_headers)
