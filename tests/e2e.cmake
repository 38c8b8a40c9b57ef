# The keyboard end to end: a Krondel game in a real window on a private X
# server (Xvfb), keys typed by xdotool. Skipped when Xvfb is missing.
add_executable(e2e_keyboard_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/keyboard_probe.c)
target_link_libraries(e2e_keyboard_probe PRIVATE Krondel::Krondel)
add_test(NAME e2e.keyboard
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/keyboard.sh
                 $<TARGET_FILE:e2e_keyboard_probe>)
set_tests_properties(e2e.keyboard PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# The keyboard across focus changes (a stale tap, keys held or pressed
# while inactive), on its own private X server.
add_test(NAME e2e.keyboard_focus
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/keyboard_focus.sh
                 $<TARGET_FILE:e2e_keyboard_probe>)
set_tests_properties(e2e.keyboard_focus PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
