# The hit list at the bottom of the main window: occurrence and link searches.
list(APPEND HELPAUTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/occurrence_lists.cpp
)
