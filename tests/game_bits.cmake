# The outside game of the Windows package test (tests/windows/game), built
# here for Linux: headless, it must print the same math bits as it does
# under Wine, those of math_bits.txt.
if(NOT KRONDEL_SANITIZE)
  add_executable(windows_game_linux ${CMAKE_CURRENT_SOURCE_DIR}/windows/game/game.c)
  target_link_libraries(windows_game_linux PRIVATE Krondel::Krondel)
  set(kr_game_work ${CMAKE_CURRENT_BINARY_DIR}/work/windows_game_linux)
  file(MAKE_DIRECTORY ${kr_game_work})
  add_test(NAME package.game_bits
           COMMAND sh -c "\"$0\" > game.out && sed -n '/^saved game_texture.png$/,$p' game.out | tail -n +2 | diff -u \"$1\" -"
                   $<TARGET_FILE:windows_game_linux>
                   ${CMAKE_CURRENT_SOURCE_DIR}/windows/game/math_bits.txt
           WORKING_DIRECTORY ${kr_game_work})
  set_tests_properties(package.game_bits PROPERTIES ENVIRONMENT "DISPLAY="
                       TIMEOUT 60)
endif()
