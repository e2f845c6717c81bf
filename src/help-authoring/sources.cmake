# Help authoring (quendelhelp): page model, project files, page markup, help build, main window.
list(APPEND HELPAUTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markup_convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markup_highlight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/find_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
)
