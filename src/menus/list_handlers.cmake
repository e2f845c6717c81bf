# Handlers of the model and RTD lists, optimiser and response commands.
# list(APPEND MENUS_SOURCES ...)
list(APPEND MENUS_SOURCES
  list_commands.cpp
  list_commands_register.cpp
  list_commands_rtd.cpp
  list_commands_values.cpp
  optimiser_commands.cpp
  response_commands_graphs.cpp
  response_commands_input.cpp
)
