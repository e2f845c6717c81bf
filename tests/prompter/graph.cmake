# Tests of the graph prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
