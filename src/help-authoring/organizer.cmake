# Page Organizer, older project readers and topic-id renumbering.
# list(APPEND HELPAUTH_SOURCES ...)
list(APPEND HELPAUTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/older_readers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/topic_renumbering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_organizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_organizer_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_reordering.cpp
)
