# End-to-end: the window example in a real X window (Xvfb, xdotool, xprop,
# ImageMagick's import); skipped (77) where those are missing.
if(KRONDEL_EXAMPLES)
  add_test(NAME e2e.window
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window.sh $<TARGET_FILE:window>)
  set_tests_properties(e2e.window PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 90
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/e2e/window.lsan.supp")
endif()
