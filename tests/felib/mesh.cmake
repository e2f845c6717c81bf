# Tests of graded division, the mesh generators, boundary values, node attachment, point-set
# triangulation, exact orientation and region triangulation, and node merging.
list(APPEND FELIB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_graded_division.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mesh_curves_surfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mesh_volumes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mesh_legacy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_boundary_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_node_attach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mesh_from_points.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_region_triangulation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_node_merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mesh_check.cpp)
