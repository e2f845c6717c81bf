# Handlers of picking, view, zoom and mouse-entered geometry and time-curve edits.
# list(APPEND MENUS_SOURCES ...)
list(APPEND MENUS_SOURCES
  mouse_curve_commands.cpp
  mouse_geometry_commands.cpp
  picking_commands.cpp
  picking_commands_support.cpp
  view_commands.cpp
)
