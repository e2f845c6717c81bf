# Tests: time-curve, regression and detector graphs, help pictures, time courses, grid maps.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
list(APPEND GRAPHICS_TEST_SOURCES test_time_curve_graphs.cpp test_regression_graphs.cpp
     test_detector_plot.cpp test_time_courses.cpp test_grid_maps.cpp test_help_pictures.cpp)
