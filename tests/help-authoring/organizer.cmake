# Tests: page organizer, older project readers and topic-id renumbering.
# list(APPEND HELPAUTH_TEST_SOURCES ...)
list(APPEND HELPAUTH_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_older_readers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_topic_renumbering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_page_organizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_page_organizer_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_page_reordering.cpp
)
