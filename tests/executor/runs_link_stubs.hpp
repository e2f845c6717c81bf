// The calls noted by the test stand-ins of the file routines, one line each:
// the routine's name and its arguments separated by blanks.
#pragma once
#include <string>
#include <vector>

namespace korvid::test {
std::vector<std::string>& stub_calls();
} // namespace korvid::test
