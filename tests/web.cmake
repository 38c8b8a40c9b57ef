# The browser host's parts that need no browser (key codes, the BMP decoder,
# glibc's rand), built natively; the SDL host's BMP test runs against the
# browser's decoder as well. The page itself is played in headless Chromium
# by tests/web/play.py (scripts/test runs it).
add_executable(test_web_host
  ${CMAKE_CURRENT_SOURCE_DIR}/web/web_host_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/host_bmp_test.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/web/web_bmp.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/web/web_keymap.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/web/web_rand.cpp)
target_include_directories(test_web_host BEFORE PRIVATE
  ${PROJECT_SOURCE_DIR}/platform/host/web/include)
target_link_libraries(test_web_host PRIVATE kr_headers GTest::gtest_main)
gtest_discover_tests(test_web_host DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS "stand-in")
