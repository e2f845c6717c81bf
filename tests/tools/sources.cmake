list(APPEND TOOLS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_contour_mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_grid_mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_region_meshes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mesh_campaign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_boxing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_detector_integration.cpp
)
