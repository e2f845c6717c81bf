# Contours of element and grid fields, velocity vectors, streamlines, plot state.
# list(APPEND GRAPHICS_SOURCES ...)
