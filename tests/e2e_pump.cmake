# The message pump end to end, in a real window on a private X server
# (Xvfb): a held key's autorepeat and floods of key events must neither
# delay the close button nor lose a release nor leave a key down, and
# floods of pointer moves, alone or behind a backlog of keys, must neither
# hold a frame up nor the close button. x_events
# sends the floods (XTest) and the close request (WM_DELETE_WINDOW) faster
# than xdotool can. Skipped (77) where Xvfb is missing; not built without
# the XTest headers.
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND)
  add_executable(e2e_pump_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pump_probe.c)
  target_link_libraries(e2e_pump_probe PRIVATE Krondel::Krondel)
  add_executable(e2e_x_events ${CMAKE_CURRENT_SOURCE_DIR}/e2e/x_events.c)
  target_link_libraries(e2e_x_events PRIVATE X11::X11 X11::Xtst)
  # The sanitizers slow the probe several times over: there the pointer
  # flood is measured against itself, not against the clock.
  if(KRONDEL_SANITIZE)
    set(pointer_flood_limits relative)
  else()
    set(pointer_flood_limits absolute)
  endif()
  foreach(test autorepeat_close key_flood pointer_flood)
    set(extra)
    if(test STREQUAL "pointer_flood")
      set(extra ${pointer_flood_limits})
    endif()
    add_test(NAME e2e.${test}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${test}.sh
                     $<TARGET_FILE:e2e_pump_probe> $<TARGET_FILE:e2e_x_events> ${extra})
    set_tests_properties(e2e.${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endforeach()
endif()
