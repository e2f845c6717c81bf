# Tests: the hit list searches and commands.
list(APPEND HELPAUTH_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_occurrence_lists.cpp
)
