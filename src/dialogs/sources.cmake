# Sources of the dialog panels (library korvid_dialogs).
list(APPEND DIALOGS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dialog_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_choosers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/group_editor_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/material_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/egroup_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rconst_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/group_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/element_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchanger_panels.cpp
)
