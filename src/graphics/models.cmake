# Geometry and element plots, pipe-network plots and their results check, dials.
# list(APPEND GRAPHICS_SOURCES ...)
list(APPEND GRAPHICS_SOURCES geometry_plots.cpp element_plots.cpp network_plots.cpp
     network_check.cpp dials.cpp)
