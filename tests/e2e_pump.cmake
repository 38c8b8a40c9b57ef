# The message pump end to end, in a real window on a private X server
# (Xvfb): a held key's autorepeat and a flood of key events must neither
# delay the close button nor leave a key down. x_events sends the flood
# (XTest) and the close request (WM_DELETE_WINDOW) faster than xdotool.
# Skipped (77) where Xvfb or the XTest headers are missing.
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND)
  add_executable(e2e_pump_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pump_probe.c)
  target_link_libraries(e2e_pump_probe PRIVATE Krondel::Krondel)
  add_executable(e2e_x_events ${CMAKE_CURRENT_SOURCE_DIR}/e2e/x_events.c)
  target_link_libraries(e2e_x_events PRIVATE X11::X11 X11::Xtst)
endif()
