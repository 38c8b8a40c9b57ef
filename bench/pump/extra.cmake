# bench_pump drives an X server itself (focus, XTest floods): Xlib and XTest.
# Without the XTest headers it is left out of the default build.
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND)
  target_link_libraries(bench_${name} PRIVATE X11::X11 X11::Xtst)
else()
  message(STATUS "bench_pump left out: no XTest headers (libxtst-dev)")
  set_target_properties(bench_${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
