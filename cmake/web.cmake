# The web (emscripten): our stand-ins with the browser backend of the host
# (platform/host/web, html5.h) in place of SDL, the device on WebGL 2, the
# image libraries built for wasm from Debian's sources (web/build-libs.sh,
# given as KRONDEL_WEB_LIBS). Included from CMakeLists.txt, which calls the
# functions below at their place; scripts/web and scripts/package drive it.
#
# A page has nothing to share a library with: games link libKrondel.a, one
# archive of the library's and the platform's areas, and the three image
# libraries. Krondel::Krondel carries every option a page's link needs, in
# the build tree (add_subdirectory) and installed alike; with it come
# krondel_add_web_page (cmake/KrondelWebPage.cmake) and the page template.
# Installed: libKrondel.a, the image libraries (lib/Krondel/), the headers,
# the CMake package and krondel.pc.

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

include(${CMAKE_CURRENT_LIST_DIR}/stand-ins.cmake)

function(kr_platform_layer)
  kr_stand_ins(HOST web)
endfunction()

set(KRONDEL_WEB_PAGE_TEMPLATE ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html.in)
include(${CMAKE_CURRENT_LIST_DIR}/KrondelWebPage.cmake)

# How a game's page is linked:
#   ASYNCIFY          the game owns main() and its loop; the frame's rest
#                     unwinds to the browser and comes back
#   GLOBAL_BASE       static data above 0x10000: the window-class code takes
#                     a smaller "name" for an atom, as Win32 does
#   WebGL 2 only, memory that grows, the runtime ended when main returns
#   (so that a run of N frames flushes its output and reports its end)
set(KR_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sGLOBAL_BASE=65536
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web)

function(kr_platform_package)
  # libKrondel.a: every object of the areas that have sources (empty.cpp
  # makes it a C++ library, so that a C game links the C++ runtime).
  set(objects)
  foreach(area ${KR_LIBRARY_AREAS} ${KR_PLATFORM_AREAS} kr_report)
    get_target_property(type ${area} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND objects $<TARGET_OBJECTS:${area}>)
    endif()
  endforeach()
  add_library(Krondel STATIC ${CMAKE_CURRENT_SOURCE_DIR}/cmake/empty.cpp ${objects})
  target_link_options(Krondel INTERFACE ${KR_WEB_LINK_OPTIONS})
  set(pc_libs "-lKrondel")
  foreach(lib spng jpeg z)
    get_filename_component(name ${KR_WEB_LIB_${lib}} NAME)
    target_link_libraries(Krondel INTERFACE
      $<BUILD_INTERFACE:${KR_WEB_LIB_${lib}}>
      $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/Krondel/${name}>)
    install(FILES ${KR_WEB_LIB_${lib}} DESTINATION ${CMAKE_INSTALL_LIBDIR}/Krondel)
    string(APPEND pc_libs " \${libdir}/Krondel/${name}")
  endforeach()
  kr_public_interface(Krondel)

  install(TARGETS Krondel EXPORT KrondelTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cmake/KrondelWebPage.cmake
                ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html.in
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Krondel)
  list(JOIN KR_WEB_LINK_OPTIONS " " options)
  kr_install_package(HEADERS platform/include/platform
                     LIBS "${pc_libs} ${options}")

  # Every example is a page too (where CMake can defer a call, 3.19 on).
  if(KRONDEL_EXAMPLES AND NOT CMAKE_VERSION VERSION_LESS 3.19)
    cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                   CALL kr_example_pages)
  endif()
endfunction()

# After examples/ is read: a page for each of its programs.
function(kr_example_pages)
  get_property(targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/examples
               PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      string(SUBSTRING ${target} 0 1 first)
      string(SUBSTRING ${target} 1 -1 rest)
      string(TOUPPER ${first} first)
      krondel_add_web_page(${target} TITLE "${first}${rest} - a Krondel example")
    endif()
  endforeach()
endfunction()
