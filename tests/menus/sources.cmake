# list(APPEND MENUS_TEST_SOURCES ...)
list(APPEND MENUS_TEST_SOURCES
  test_menu_bar.cpp
  test_menu_layout.cpp
  test_prompted_commands.cpp
  test_session_commands.cpp
)
list(APPEND MENUS_TEST_SOURCES test_element_panel_links.cpp)
list(APPEND MENUS_TEST_SOURCES test_dialog_registry.cpp)
list(APPEND MENUS_TEST_SOURCES test_help_items.cpp)
