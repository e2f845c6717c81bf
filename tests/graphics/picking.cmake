# Tests: mouse locator, picking and identification of model entities, picture switching.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
list(APPEND GRAPHICS_TEST_SOURCES test_locator.cpp test_picking.cpp test_curve_editing.cpp
     test_picture_switching.cpp test_identification.cpp test_element_panels.cpp
     test_class_contours.cpp test_panel_arguments.cpp)
