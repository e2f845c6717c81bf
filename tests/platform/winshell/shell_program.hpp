// Test helper: a body run as the program of the window shell, its result the run's.
#pragma once

#include "platform/winshell/winshell.hpp"

#include <functional>

namespace korvid::winshell::test {

inline int run_program(const std::function<int()>& body) {
    static char name[] = "test_winshell";
    static char* argv[] = {name, nullptr};
    return run(1, argv, body);
}

} // namespace korvid::winshell::test
