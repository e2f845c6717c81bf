# Executor entry: preparation, control lines, dispatch and fall-through.
list(APPEND EXECUTOR_SOURCES operat.cpp line_faults.cpp item_checks.cpp command_records.cpp checked_items.cpp
    item_declarations.cpp)
