# Contours of element and grid fields, velocity vectors, streamlines, plot state.
# list(APPEND GRAPHICS_SOURCES ...)
list(APPEND GRAPHICS_SOURCES plot_state.cpp field_contours.cpp grid_contours.cpp
     velocity_vectors.cpp streamlines.cpp)
