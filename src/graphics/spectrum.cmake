# Power spectrum display and its interactive cut-off.
# list(APPEND GRAPHICS_SOURCES ...)
