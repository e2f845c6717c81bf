# Gauss rules, shape functions, point location and point-in-element tests.
list(APPEND FELIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gauss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_plane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_solid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_at_point.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_location.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_in_element.cpp)
