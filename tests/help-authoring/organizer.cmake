# Tests: page organizer, older project readers and topic-id renumbering.
# list(APPEND HELPAUTH_TEST_SOURCES ...)
