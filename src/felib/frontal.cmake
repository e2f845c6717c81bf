# Frontal equation solvers and their work store.
list(APPEND FELIB_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/elimination_order.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_crew.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_double.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_engine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_formed.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_kernels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_pace.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_record.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_refine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_substitute.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontal_variants.cpp)
