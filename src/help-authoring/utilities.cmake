# Help file utilities and the window sizer.
list(APPEND HELPAUTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_file_utilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_sizer.cpp
)
