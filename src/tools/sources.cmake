list(APPEND TOOLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/console_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_boundary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_conform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_quality.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_shape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_cleanup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_refine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voskam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/greltan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zentik.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boxing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/telvar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detector_integration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detector_programs.cpp
)
