# Tests of the solver prompt sets.
list(APPEND PROMPTER_TEST_SOURCES test_solver_prompts.cpp)
