# Tests: handlers of the plot and graph commands.
# list(APPEND MENUS_TEST_SOURCES ...)
