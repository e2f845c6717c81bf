list(APPEND ANALYSISPROGRAMS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_least_squares.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_regression_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_grid_and_foam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_reader_words.cpp
)
