# Every public header compiles alone, as C99 and as C++ (built, not run).
file(GLOB kr_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*.h)
set(kr_header_sources)
foreach(header ${kr_public_headers})
  get_filename_component(stem ${header} NAME_WE)
  foreach(ext c cpp)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/headers/${stem}_alone.${ext})
    file(WRITE ${src}.in "#include \"${stem}.h\"\n#include \"${stem}.h\"\nint ${stem}_${ext}_compiles;\n")
    configure_file(${src}.in ${src} COPYONLY)
    list(APPEND kr_header_sources ${src})
  endforeach()
endforeach()
add_library(kr_header_check OBJECT ${kr_header_sources})
target_include_directories(kr_header_check PRIVATE ${PROJECT_SOURCE_DIR}/include
                           ${KR_PLATFORM_INCLUDE_DIR})
set_source_files_properties(${kr_header_sources} PROPERTIES COMPILE_OPTIONS
  "$<$<COMPILE_LANGUAGE:C>:-std=c99;-pedantic-errors;-Werror>;$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
