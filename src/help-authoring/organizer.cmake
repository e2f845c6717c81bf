# Page Organizer, older project readers and topic-id renumbering.
# list(APPEND HELPAUTH_SOURCES ...)
