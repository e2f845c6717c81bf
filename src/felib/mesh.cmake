# Graded division, structured mesh generators of every generation, boundary values on curves
# and surfaces, node attachment, triangulation of point sets and of regions, exact orientation
# tests and node merging.
list(APPEND FELIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/graded_division.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_lattice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_curves_surfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_volumes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_legacy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundary_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundary_values_legacy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/node_attach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_from_points.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_orientation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_constrained.cpp
  ${CMAKE_CURRENT_LIST_DIR}/node_merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_check.cpp)
