# Tests: contours of element and grid fields, velocity vectors, streamlines, plot state.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
list(APPEND GRAPHICS_TEST_SOURCES test_plot_state.cpp test_field_contours.cpp
     test_grid_contours.cpp test_velocity_vectors.cpp test_streamlines.cpp)
