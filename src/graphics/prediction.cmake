# Model prediction and sensitivity plot.
# list(APPEND GRAPHICS_SOURCES ...)
