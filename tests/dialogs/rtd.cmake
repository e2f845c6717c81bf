# Tests of the RTD dialogs.
list(APPEND DIALOGS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_rtd_optimisation.cpp
)
list(APPEND DIALOGS_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtd_model.cpp)
list(APPEND DIALOGS_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtd_import.cpp)
list(APPEND DIALOGS_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtd_time_curves.cpp)
