# The keyboard end to end under Wine: the keyboard probe, built for
# Windows, in a real window on the X server of scripts/test-windows, with
# X key events typed into it by xdotool. Alone on the display, since it
# moves the focus.
add_executable(windows_keyboard_probe ${CMAKE_CURRENT_LIST_DIR}/../e2e/keyboard_probe.c)
target_link_libraries(windows_keyboard_probe PRIVATE Krondel::Krondel)
add_test(NAME windows.keyboard
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/keyboard.sh
                 ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:windows_keyboard_probe>)
set_tests_properties(windows.keyboard PROPERTIES RUN_SERIAL TRUE TIMEOUT 120
                     LABELS library)
