list(APPEND STRUCTURAL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_results.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tension_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/truss_energy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tube_gent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tube_layered.cpp
  ${CMAKE_CURRENT_LIST_DIR}/twisted_tube.cpp)
