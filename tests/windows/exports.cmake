# Krondel.dll's export table is the public API and nothing else: the same
# list of declarations the Linux library is checked against.
add_test(NAME package.exports
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/../exports.sh
                 $<TARGET_FILE:Krondel> ${PROJECT_SOURCE_DIR}/include)
set_tests_properties(package.exports PROPERTIES
                     ENVIRONMENT "OBJDUMP=${CMAKE_OBJDUMP}")
add_test(NAME package.shared_addresses
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/shared_addresses.sh ${CMAKE_OBJDUMP}
                 $<TARGET_FILE:Krondel>)
add_test(NAME package.dll_imports
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/dll_imports.sh ${CMAKE_OBJDUMP}
                 $<TARGET_FILE:Krondel>)
# Krondel.dll holds no path of the machine that built it.
add_test(NAME package.build_paths
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/../build_paths.sh
                 ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
                 $<TARGET_FILE:Krondel>)
