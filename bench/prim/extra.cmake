# bench_prim names a GL driver library that drops the draw calls to SDL:
# built beside the program, depending on the system's libEGL and libGL so
# that every other entry point is theirs.
add_library(kr_drop_draws MODULE ${dir}/shim/drop_draws.c)
# Its entry points are what it is for: visible, unlike the project's.
set_target_properties(kr_drop_draws PROPERTIES PREFIX "lib"
                      C_VISIBILITY_PRESET default
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_options(kr_drop_draws PRIVATE "LINKER:--no-as-needed"
                    "-l:libEGL.so.1" "-l:libGL.so.1")
target_link_libraries(kr_drop_draws PRIVATE ${CMAKE_DL_LIBS})
target_link_libraries(bench_${name} PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(bench_${name} kr_drop_draws)
