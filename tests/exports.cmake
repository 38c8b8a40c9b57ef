# The shared library's exported symbols are the public API and nothing else.
add_test(NAME package.exports
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/exports.sh
                 $<TARGET_FILE:Krondel> ${PROJECT_SOURCE_DIR}/include)
# Neither library holds a path of the machine that built it. Not asked of
# a sanitizer build, which only tests: GCC's sanitizers record the source
# locations of their checks as the compiler was given them, unmapped.
if(NOT KRONDEL_SANITIZE)
  add_test(NAME package.build_paths
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/build_paths.sh
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
                   $<TARGET_FILE:Krondel> $<TARGET_FILE:KrondelPlatform>)
endif()
