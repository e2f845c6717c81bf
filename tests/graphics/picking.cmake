# Tests: mouse locator, picking and identification of model entities, picture switching.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
