# Handlers of the model and RTD lists, optimiser and response commands.
# list(APPEND MENUS_SOURCES ...)
