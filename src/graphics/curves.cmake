# Time-curve, regression and detector graphs, help pictures, time courses, grid maps.
# list(APPEND GRAPHICS_SOURCES ...)
list(APPEND GRAPHICS_SOURCES curve_links.cpp time_curve_graphs.cpp regression_graphs.cpp
     detector_plot.cpp time_courses.cpp grid_maps.cpp help_pictures.cpp)
