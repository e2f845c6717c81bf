# Tests: geometry and element plots, pipe-network plots and their results check, dials.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
