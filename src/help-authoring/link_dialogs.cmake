# Link, jump, target and keyword dialogs.
# list(APPEND HELPAUTH_SOURCES ...)
list(APPEND HELPAUTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/link_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_dialogs_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_dialogs_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyword_editor.cpp)
list(APPEND HELPAUTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/insert_box_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_image_dialog.cpp)
