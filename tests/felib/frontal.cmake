# Frontal solvers and their work store.
list(APPEND FELIB_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_frontal.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_frontal_threads.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_front_reuse.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_elimination_order.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_front_store.cpp)
