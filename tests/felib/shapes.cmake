# Tests of the Gauss rules, shape functions, point location and point-in-element tests.
list(APPEND FELIB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_gauss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_shape_at_point.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_point_location.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_point_in_element.cpp)
