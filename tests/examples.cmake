# The small examples are smoke tests: each runs headless on its own and must
# end cleanly with its expected last words.
if(KRONDEL_EXAMPLES)
  add_test(NAME examples.states COMMAND states)
  set_tests_properties(examples.states PROPERTIES TIMEOUT 60)
  add_test(NAME examples.bouncetext COMMAND bouncetext 300)
  set_tests_properties(examples.bouncetext PROPERTIES TIMEOUT 60
                       PASS_REGULAR_EXPRESSION "ball inside: yes")

  # The windowed ones, without a display (the host's offscreen driver),
  # each in a folder of its own for what it writes. The exit status counts
  # as well as the summary: a leak report or a crash at exit fails.
  include(${CMAKE_CURRENT_SOURCE_DIR}/support/example_checks.cmake)
  foreach(check ${kr_example_checks})
    string(REPLACE "|" ";" check "${check}")
    list(GET check 0 name)
    list(GET check 1 expect)
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work/examples_${name})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME examples.${name}
             COMMAND bash -c [[out=$("$0" --frames 120) || exit 1
                               printf '%s\n' "$out"; grep -q -- "$1" <<<"$out"]]
                     $<TARGET_FILE:${name}> ${expect}
             WORKING_DIRECTORY ${workdir})
    set_tests_properties(examples.${name} PROPERTIES TIMEOUT 60
                         ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=")
  endforeach()
endif()

# A game from scripts/new-game, built against the installed package. Not in
# the sanitizer build: a game built without the sanitizer could not load a
# library built with it.
if(NOT KRONDEL_SANITIZE)
  add_test(NAME examples.new_game
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/new_game/run.sh
                   ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(examples.new_game PROPERTIES TIMEOUT 180)
endif()
