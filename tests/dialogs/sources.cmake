# Tests of the dialog panels (program test_dialogs).
list(APPEND DIALOGS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_file_choosers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_option_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_list_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_group_editors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_group_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_element_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_exchanger_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_panel_tables.cpp
)
