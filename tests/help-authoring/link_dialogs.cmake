# Tests: link, jump, target and keyword dialogs.
# list(APPEND HELPAUTH_TEST_SOURCES ...)
