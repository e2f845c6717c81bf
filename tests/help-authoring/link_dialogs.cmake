# Tests: link, jump, target and keyword dialogs.
# list(APPEND HELPAUTH_TEST_SOURCES ...)
list(APPEND HELPAUTH_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_link_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_link_dialog_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_keyword_editor.cpp)
list(APPEND HELPAUTH_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_insert_dialogs.cpp)
