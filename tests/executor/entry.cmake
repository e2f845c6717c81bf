# Executor entry: preparation, control lines, dispatch and fall-through.
list(APPEND EXECUTOR_TEST_SOURCES test_operat.cpp test_every_keyword.cpp test_item_counts.cpp
     test_item_checks.cpp)
