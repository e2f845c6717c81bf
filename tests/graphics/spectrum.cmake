# Tests: power spectrum display.
list(APPEND GRAPHICS_TEST_SOURCES test_power_spectrum.cpp)
