# Mouse locator, picking and identification of model entities, picture switching.
# list(APPEND GRAPHICS_SOURCES ...)
list(APPEND GRAPHICS_SOURCES locator.cpp picking_links.cpp picking.cpp picture_switching.cpp
     curve_editing.cpp identification_data.cpp identification.cpp element_panels.cpp
     class_contours.cpp)
