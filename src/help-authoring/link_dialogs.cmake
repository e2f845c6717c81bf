# Link, jump, target and keyword dialogs.
# list(APPEND HELPAUTH_SOURCES ...)
