# The shared library's exported symbols are the public API and nothing else.
add_test(NAME package.exports
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/exports.sh
                 $<TARGET_FILE:Krondel> ${PROJECT_SOURCE_DIR}/include)
