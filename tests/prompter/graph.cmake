# Tests of the graph prompt sets.
# list(APPEND PROMPTER_TEST_SOURCES ...)
list(APPEND PROMPTER_TEST_SOURCES test_graph_prompts.cpp)
