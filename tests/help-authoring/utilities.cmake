# Tests: help file utilities and the window sizer.
list(APPEND HELPAUTH_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_help_file_utilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_window_sizer.cpp
)
