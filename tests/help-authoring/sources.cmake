# tests of src/help-authoring
list(APPEND HELPAUTH_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_markup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_markup_highlight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_text_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_project_reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_page_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_project_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_help_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_project_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_dialog_controls.cpp
)
# The batch-mode test runs the program itself.
list(APPEND HELPAUTH_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_windows_logic.cpp)
list(APPEND HELPAUTH_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_scripted_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_looks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_unread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_reach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_clipping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_batch_runs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_walk.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/test_main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_looks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_unread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_reach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_clipping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_batch_runs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scripted_walk.cpp PROPERTIES
  COMPILE_DEFINITIONS "QUENDELHELP_EXE=\"$<TARGET_FILE:quendelhelp>\"")
