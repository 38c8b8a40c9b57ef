# krondel_add_web_page(<target> [TITLE <text>]): the page that plays a
# game built for the web, <target>.html beside <target>.js and
# <target>.wasm, made from the page template (web/page.html.in, installed
# beside this file). TITLE names the game in the tab and on the page; the
# target's name by default.
#
# Also makes the target's link find Debian's node modules: emscripten's own
# JavaScript tools need them (acorn) and Debian's emcc does not look there.
#
# Included by the web build (cmake/web.cmake) and by the installed package
# (KrondelConfig.cmake); the game's own CMake files call it. Does not build
# or copy anything else: the page loads <target>.js, which loads the rest.

if(NOT DEFINED KRONDEL_WEB_PAGE_TEMPLATE)
  set(KRONDEL_WEB_PAGE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/page.html.in)
endif()
# A function runs in its caller's folder: the template is where it was when
# this file was read, whichever folder included it.
set_property(GLOBAL PROPERTY KRONDEL_WEB_PAGE_TEMPLATE ${KRONDEL_WEB_PAGE_TEMPLATE})

function(krondel_add_web_page target)
  cmake_parse_arguments(P "" "TITLE" "" ${ARGN})
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "krondel_add_web_page: unknown arguments ${P_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "krondel_add_web_page: no target ${target}")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "krondel_add_web_page: ${target} is not a program")
  endif()
  get_target_property(suffix ${target} SUFFIX)
  if(NOT suffix)
    set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  endif()
  if(suffix STREQUAL ".html")
    message(FATAL_ERROR "krondel_add_web_page: ${target} is linked as .html, "
            "emscripten's own page; the page loads it as .js")
  endif()
  if(NOT DEFINED P_TITLE)
    set(P_TITLE ${target})
  endif()
  # The title as HTML text.
  string(REPLACE "&" "&amp;" title "${P_TITLE}")
  string(REPLACE "<" "&lt;" title "${title}")
  string(REPLACE ">" "&gt;" title "${title}")
  string(REPLACE "\"" "&quot;" title "${title}")
  get_property(template GLOBAL PROPERTY KRONDEL_WEB_PAGE_TEMPLATE)

  # The title now, the program's file name when the build knows it.
  set(KRONDEL_PAGE_TITLE "${title}")
  set(KRONDEL_PAGE_SCRIPT "$<TARGET_FILE_NAME:${target}>")
  set(staged ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.page/page.html)
  configure_file(${template} ${staged} @ONLY)
  file(GENERATE OUTPUT $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.html
       INPUT ${staged})

  # (Linker launchers came with CMake 3.21; before, NODE_PATH must be set
  # by hand.)
  if(EXISTS /usr/share/nodejs/acorn AND NOT CMAKE_VERSION VERSION_LESS 3.21)
    set(node_path /usr/share/nodejs)
    if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
      string(PREPEND node_path "$ENV{NODE_PATH}:")
    endif()
    set(launcher ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
    set_target_properties(${target} PROPERTIES
      C_LINKER_LAUNCHER "${launcher}" CXX_LINKER_LAUNCHER "${launcher}")
  endif()
endfunction()
