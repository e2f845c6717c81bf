# Messages, help texts and lists, the information, listing and status windows.
list(APPEND SHELL_TEST_SOURCES test_messages.cpp test_help_lists.cpp test_help_windows.cpp
     test_help_text.cpp
     test_info_windows.cpp)
