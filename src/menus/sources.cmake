# list(APPEND MENUS_SOURCES ...)
list(APPEND MENUS_SOURCES
  environment_commands.cpp
  file_commands.cpp
  handler_frame.cpp
  handler_state.cpp
  install.cpp
  library_menus.cpp
  menu_bar.cpp
  menu_callbacks.cpp
  menu_layout_fe.cpp
  menu_layout_shared.cpp
  menu_port.cpp
  prompted_model.cpp
  prompted_rtd.cpp
  prompted_solution.cpp
  read_commands.cpp
  session_commands.cpp
)
list(APPEND MENUS_SOURCES element_panel_links.cpp)
# The frame's graphics services.
list(APPEND MENUS_SOURCES menu_services.cpp)
list(APPEND MENUS_SOURCES element_exchanger_items.cpp)
