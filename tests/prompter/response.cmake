# Tests of the response prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
list(APPEND PROMPTER_TEST_SOURCES test_response_prompts.cpp)
