# Tests of the response prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
