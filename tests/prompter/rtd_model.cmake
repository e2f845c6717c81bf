# Tests of the rtd model prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
