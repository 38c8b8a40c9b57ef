# The demo game, built for Windows, plays 600 frames under Wine.
if(KRONDEL_EXAMPLES)
  add_test(NAME windows.demo
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/demo.sh
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:bounce>)
  set_tests_properties(windows.demo PROPERTIES TIMEOUT 120 LABELS library)
endif()
