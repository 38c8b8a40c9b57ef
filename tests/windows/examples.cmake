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
endif()
