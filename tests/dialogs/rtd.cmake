# Tests of the RTD dialogs.
# list(APPEND DIALOGS_TEST_SOURCES ...)
