# Geometry and element plots, pipe-network plots and their results check, dials.
# list(APPEND GRAPHICS_SOURCES ...)
