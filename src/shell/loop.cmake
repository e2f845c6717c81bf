# Start-up of kvd, the main loop, its own commands, the menu commands' frame, SETWIN and the
# services it calls.
list(APPEND SHELL_SOURCES startup.cpp main_loop.cpp loop_commands.cpp loop_services.cpp
     menu_frame.cpp window_commands.cpp)
# Answers to the executor's picture requests and the shell's routines behind the graphics links.
list(APPEND SHELL_SOURCES plot_answers.cpp graphics_services.cpp)
# kvd from its arguments to its exit status, around the window shell's run.
list(APPEND SHELL_SOURCES kvd_start.cpp)
