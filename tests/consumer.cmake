# The installed package serves a C and a C++ game (find_package, pkg-config).
# Not in the sanitizer build: a consumer built without the sanitizer could
# not load a library built with it.
if(NOT KRONDEL_SANITIZE)
  add_test(NAME package.consumer
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/consumer/run.sh
                   ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/consumer)
endif()
