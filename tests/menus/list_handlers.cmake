# Tests: handlers of the model and rtd lists, optimiser and response commands.
# list(APPEND MENUS_TEST_SOURCES ...)
