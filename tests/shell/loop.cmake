# kvd's main routine in this process: menu commands and keys during a command.
list(APPEND SHELL_TEST_SOURCES test_main_loop.cpp)
# Answers to the executor's picture requests and the graphics links to the shell.
list(APPEND SHELL_TEST_SOURCES test_plot_answers.cpp)
