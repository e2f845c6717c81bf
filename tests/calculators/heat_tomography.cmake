# Tests of the heat-transfer calculator and the tomography layouts.
list(APPEND CALCULATORS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_heat_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_tomography.cpp
)
