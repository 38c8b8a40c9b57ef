# The demo game headless: a scripted run of 300 frames must play, sum itself
# up and exit cleanly, and write then reuse its texture file.
if(KRONDEL_EXAMPLES)
  add_test(NAME e2e.demo_smoke
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/demo_smoke.sh $<TARGET_FILE:bounce>)
  # No display: the host's offscreen driver serves (the script unsets it
  # as well, for runs outside CTest).
  set_tests_properties(e2e.demo_smoke PROPERTIES ENVIRONMENT "DISPLAY="
                       TIMEOUT 180)
endif()
