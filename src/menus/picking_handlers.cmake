# Handlers of picking, view, zoom and mouse-entered geometry and time-curve edits.
# list(APPEND MENUS_SOURCES ...)
