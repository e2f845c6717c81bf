# Tests: compartment-model scheme and its symbols.
list(APPEND GRAPHICS_TEST_SOURCES test_scheme.cpp)
