# Command line and command items.
list(APPEND CMDLINE_TEST_SOURCES test_command_items.cpp)
# Session and command files, run through the executor's entry.
list(APPEND CMDLINE_TEST_SOURCES test_command_files.cpp)
# Setup file; model reset, analysis kind and 3-D view.
list(APPEND CMDLINE_TEST_SOURCES test_setup_file.cpp test_model_reset.cpp)
# Translations kept by a command file's loop against fresh ones.
list(APPEND CMDLINE_TEST_SOURCES test_kept_translations.cpp)
# Line padding passed in blocks.
list(APPEND CMDLINE_TEST_SOURCES test_line_padding.cpp)
# Lines run again from what was kept of them against lines run afresh.
list(APPEND CMDLINE_TEST_SOURCES test_kept_lines.cpp)
# The integer of an item value.
list(APPEND CMDLINE_TEST_SOURCES test_item_rounding.cpp)
# Command files run with the line cache against the full path, state by state.
list(APPEND CMDLINE_TEST_SOURCES test_line_cache_runs.cpp)
# The line count of the console echo.
list(APPEND CMDLINE_TEST_SOURCES test_echo_count.cpp)
# The statement and control keywords against what reads them elsewhere.
list(APPEND CMDLINE_TEST_SOURCES test_language_words.cpp)
list(APPEND CMDLINE_TEST_SOURCES test_kept_copies.cpp)
