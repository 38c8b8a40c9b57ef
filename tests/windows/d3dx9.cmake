# Krondel's D3DX on Windows without a device: the decoders and the BMP
# table that Linux runs too (tests/platform), and the Win32 file code's
# own promises (tests/windows/d3dx9).
kr_test(windows/d3dx9 DEPS krondel_internal)
if(TARGET test_windows_d3dx9)
  target_sources(test_windows_d3dx9 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../platform/d3dx9_decode_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/d3dx9_bmp_test.cpp)
endif()
