# Tests: power spectrum display.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
