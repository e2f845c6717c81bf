# tests of src/help-authoring
list(APPEND HELPAUTH_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_markup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_page_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_project_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_help_build.cpp
)
