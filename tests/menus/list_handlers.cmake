# Tests: handlers of the model and rtd lists, optimiser and response commands.
# list(APPEND MENUS_TEST_SOURCES ...)
list(APPEND MENUS_TEST_SOURCES
  test_list_model.cpp
  test_list_values.cpp
  test_list_optimisers.cpp
  test_list_responses.cpp
)
list(APPEND MENUS_TEST_SOURCES test_list_ranges.cpp)
