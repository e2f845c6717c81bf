# Command line and command items: the split, the evaluation of items and lines, the translations
# kept for names, what a failed translation is said as, and the line the journal keeps.
list(APPEND CMDLINE_SOURCES command_split.cpp item_evaluation.cpp kept_items.cpp)
list(APPEND CMDLINE_SOURCES item_diagnostics.cpp journal_line.cpp)
# Session, record and command files.
list(APPEND CMDLINE_SOURCES command_files.cpp)
# Setup file.
list(APPEND CMDLINE_SOURCES setup_file.cpp)
# Model reset, analysis kind and 3-D view.
list(APPEND CMDLINE_SOURCES model_reset.cpp)
list(APPEND CMDLINE_SOURCES launchers.cpp)
# The line cache of command files.
list(APPEND CMDLINE_SOURCES line_cache.cpp)
# The copies kept of a user's command file before a road replaces it.
list(APPEND CMDLINE_SOURCES kept_copies.cpp)
