# Tests: contours of element and grid fields, velocity vectors, streamlines, plot state.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
