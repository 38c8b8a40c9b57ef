# The window example: headless for a fixed number of frames (a smoke test),
# and end to end in a real X window (Xvfb, xdotool, xprop, ImageMagick's
# import), skipped (77) where those are missing.
if(KRONDEL_EXAMPLES)
  # It writes its texture file where it runs.
  set(kr_window_workdir ${CMAKE_CURRENT_BINARY_DIR}/work/examples_window)
  file(MAKE_DIRECTORY ${kr_window_workdir})
  add_test(NAME examples.window COMMAND window --frames 30
           WORKING_DIRECTORY ${kr_window_workdir})
  set_tests_properties(examples.window PROPERTIES TIMEOUT 60
                       ENVIRONMENT "DISPLAY=")

  add_test(NAME e2e.window
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window.sh $<TARGET_FILE:window>)
  set_tests_properties(e2e.window PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 90
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/e2e/window.lsan.supp")
endif()
