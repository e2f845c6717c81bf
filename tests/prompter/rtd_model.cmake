# Tests of the rtd model prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
list(APPEND PROMPTER_TEST_SOURCES test_rtd_model_prompts.cpp)
