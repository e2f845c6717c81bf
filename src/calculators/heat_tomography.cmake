# The heat-transfer coefficient calculator and the two tomography layouts.
list(APPEND CALCULATORS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/heat_transfer_calculator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heat_transfer_correlations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heat_transfer_pipe_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tomography_circular.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tomography_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tomography_rectangular.cpp
)
