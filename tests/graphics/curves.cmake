# Tests: time-curve, regression and detector graphs, help pictures, time courses, grid maps.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
