# Handlers of the plot and graph commands.
# list(APPEND MENUS_SOURCES ...)
list(APPEND MENUS_SOURCES
  plot_commands.cpp
  plot_commands_contours.cpp
  plot_commands_graphs.cpp
  plot_commands_model.cpp
)
