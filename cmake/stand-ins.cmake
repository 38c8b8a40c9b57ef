# Our stand-ins of Win32, Direct3D 9, D3DX 9 and DirectInput 8, as Linux
# and the web build them (included by cmake/linux.cmake and
# cmake/web.cmake); they differ only in the host backend.
#
# The stand-ins reach each other's internal headers from platform/
# (kr_platform_headers): privately, so that the library's sources, which
# link the stand-in areas, see platform/*.h alone. The tests see them
# through krondel_internal.

# What libKrondelPlatform.so is made of, where it is made.
set(KR_PLATFORM_AREAS kr_host kr_win32 kr_d3d9 kr_d3dx9 kr_dinput8 kr_fault)

add_library(kr_platform_headers INTERFACE)
target_include_directories(kr_platform_headers INTERFACE
  $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/platform>)

# kr_stand_ins(HOST <backend> HOST_DEPS <lib>...): the stand-in areas, with
# the host's shared core (platform/host) and the one backend folder
# platform/host/<backend>, which alone links the host's libraries.
function(kr_stand_ins)
  cmake_parse_arguments(S "" "HOST" "HOST_DEPS" ${ARGN})
  set(internal PRIVATE_DEPS kr_platform_headers)
  kr_area(kr_fault   DIRS platform/fault ${internal})
  kr_area(kr_host    DIRS platform/host platform/host/${S_HOST}
                     DEPS kr_fault kr_report
                     PRIVATE_DEPS kr_platform_headers ${S_HOST_DEPS})
  kr_area(kr_win32   DIRS platform/win32   DEPS kr_host ${internal})
  kr_area(kr_d3d9    DIRS platform/d3d9    DEPS kr_win32 kr_host ${CMAKE_DL_LIBS}
                     ${internal})
  kr_area(kr_d3dx9   DIRS platform/d3dx9   EXCLUDE "/file_win32\\.cpp$"
                     DEPS kr_d3d9
                     PRIVATE_DEPS kr_platform_headers PkgConfig::SPNG PkgConfig::JPEG)
  kr_area(kr_dinput8 DIRS platform/dinput8 DEPS kr_win32 kr_host ${internal})
  kr_area(kr_testing DIRS platform/testing DEPS kr_d3dx9 kr_dinput8 ${internal})
  target_include_directories(kr_testing PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/platform/testing/include)
  # The tests (and benchmarks) reach the stand-ins' internals, the test
  # controls and the host's own headers.
  target_link_libraries(krondel_internal INTERFACE kr_testing kr_host kr_fault
                        kr_platform_headers ${S_HOST_DEPS})
endfunction()
