# Handlers of the plot and graph commands.
# list(APPEND MENUS_SOURCES ...)
