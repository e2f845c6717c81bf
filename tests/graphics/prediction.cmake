# Tests: model prediction and sensitivity plot.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
