# Power density display of a transformed response and its interactive cut-off level.
list(APPEND GRAPHICS_SOURCES psd_display.cpp)
