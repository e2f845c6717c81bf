# Command line and command items.
list(APPEND CMDLINE_SOURCES command_items.cpp)
# Session, record and command files.
list(APPEND CMDLINE_SOURCES command_files.cpp)
# Setup file.
list(APPEND CMDLINE_SOURCES setup_file.cpp)
# Model reset, analysis kind and 3-D view.
list(APPEND CMDLINE_SOURCES model_reset.cpp)
list(APPEND CMDLINE_SOURCES launchers.cpp)
# The line cache of command files.
list(APPEND CMDLINE_SOURCES line_cache.cpp)
