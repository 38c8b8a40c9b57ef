# The small examples, built for Windows, run under Wine and end cleanly with
# their expected last words.
if(KRONDEL_EXAMPLES)
  add_test(NAME windows.examples.states COMMAND states)
  set_tests_properties(windows.examples.states PROPERTIES TIMEOUT 60
                       PASS_REGULAR_EXPRESSION "frames in .* at 30 frames per second")
  add_test(NAME windows.examples.bouncetext COMMAND bouncetext 300)
  set_tests_properties(windows.examples.bouncetext PROPERTIES TIMEOUT 60
                       PASS_REGULAR_EXPRESSION "ball inside: yes")
  add_test(NAME windows.examples.window COMMAND window --frames 60)
  set_tests_properties(windows.examples.window PROPERTIES TIMEOUT 60)
  # The small examples of each family, with the summary they end with.
  include(${CMAKE_CURRENT_SOURCE_DIR}/support/example_checks.cmake)
  foreach(check ${kr_example_checks})
    string(REPLACE "|" ";" check "${check}")
    list(GET check 0 name)
    list(GET check 1 expect)
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work/windows_examples_${name})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME windows.examples.${name} COMMAND ${name} --frames 120
             WORKING_DIRECTORY ${workdir})
    set_tests_properties(windows.examples.${name} PROPERTIES TIMEOUT 60
                         PASS_REGULAR_EXPRESSION "${expect}")
  endforeach()
endif()
