# Window configuration and its editor, key input, the console line editor and its dialogs.
list(APPEND SHELL_SOURCES window_config.cpp window_editor.cpp keyboard.cpp line_editor.cpp
     console_dialogs.cpp history_dialog.cpp)
