# Tests: power density display.
list(APPEND GRAPHICS_TEST_SOURCES test_psd_display.cpp)
