# The small examples are smoke tests: each runs headless on its own and must
# end cleanly with its expected last words.
if(KRONDEL_EXAMPLES)
  add_test(NAME examples.states COMMAND states)
  set_tests_properties(examples.states PROPERTIES TIMEOUT 60)
  add_test(NAME examples.bouncetext COMMAND bouncetext 300)
  set_tests_properties(examples.bouncetext PROPERTIES TIMEOUT 60
                       PASS_REGULAR_EXPRESSION "ball inside: yes")
endif()
