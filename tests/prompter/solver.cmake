# Tests of the solver prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
