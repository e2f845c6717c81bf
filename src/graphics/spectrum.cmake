# Power spectrum display and its interactive cut-off.
list(APPEND GRAPHICS_SOURCES power_spectrum.cpp)
