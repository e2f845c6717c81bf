# Tests: handlers of the plot and graph commands.
# list(APPEND MENUS_TEST_SOURCES ...)
list(APPEND MENUS_TEST_SOURCES
  test_plot_contours.cpp
  test_plot_graphs.cpp
  test_plot_model.cpp
)
