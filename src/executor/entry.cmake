# Executor entry: preparation, control lines, dispatch and fall-through.
list(APPEND EXECUTOR_SOURCES operat.cpp line_faults.cpp item_checks.cpp item_counts.cpp
    item_declarations.cpp)
