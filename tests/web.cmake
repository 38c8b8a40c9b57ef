# The browser host's parts that need no browser (key codes, glibc's rand),
# built natively. The page itself is played in headless Chromium
# by tests/web/play.py (scripts/test runs it).
add_executable(test_web_host
  ${CMAKE_CURRENT_SOURCE_DIR}/web/web_host_test.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/web/web_keymap.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/web/web_rand.cpp)
target_link_libraries(test_web_host PRIVATE kr_headers kr_platform_headers
                      GTest::gtest_main)
gtest_discover_tests(test_web_host DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS "stand-in")

# The device's ES dialect against a recording stand-in for WebGL.
find_path(KR_GLES3_INCLUDE GLES3/gl3.h)
if(KR_GLES3_INCLUDE)
  add_executable(test_web_gl_es
    ${CMAKE_CURRENT_SOURCE_DIR}/web/gl_dialect_es_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/d3d9/gl_dialect.cpp
    ${PROJECT_SOURCE_DIR}/platform/d3d9/gl_api.cpp)
  target_compile_definitions(test_web_gl_es PRIVATE KR_GL_ES=1)
  target_include_directories(test_web_gl_es PRIVATE ${KR_GLES3_INCLUDE})
  target_link_libraries(test_web_gl_es PRIVATE kr_headers kr_platform_headers
                        GTest::gtest_main)
  gtest_discover_tests(test_web_gl_es DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "stand-in")
endif()
