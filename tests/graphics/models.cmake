# Tests: geometry and element plots, pipe-network plots and their results check, dials.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
list(APPEND GRAPHICS_TEST_SOURCES test_geometry_plots.cpp test_element_plots.cpp)
list(APPEND GRAPHICS_TEST_SOURCES test_network_plots.cpp)
list(APPEND GRAPHICS_TEST_SOURCES test_network_check.cpp test_dials.cpp)
