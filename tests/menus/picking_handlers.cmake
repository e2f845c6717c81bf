# Tests: handlers of picking, view, zoom and mouse-entered geometry and time-curve edits.
# list(APPEND MENUS_TEST_SOURCES ...)
list(APPEND MENUS_TEST_SOURCES
  test_picking_curves.cpp
  test_picking_geometry.cpp
  test_picking_identification.cpp
  test_picking_view.cpp
)
