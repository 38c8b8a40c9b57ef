# An outside C game against the installed Windows package, played under
# Wine (the Linux build plays the same game: tests/game_bits.cmake).
add_test(NAME package.windows_game
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/game/run.sh ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-${CMAKE_SYSTEM_PROCESSOR}.cmake
                 ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(package.windows_game PROPERTIES TIMEOUT 180
                     LABELS library)
