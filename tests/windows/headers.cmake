# The public headers compile alone in C99 and C++ against the Windows SDK
# as well (platform/windows-sdk forwarding to it).
include(${CMAKE_CURRENT_LIST_DIR}/../headers.cmake)
