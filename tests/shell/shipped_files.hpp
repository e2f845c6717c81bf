// The lines of a data file installed with the programs (FILES/<name>), as the tests of the
// help texts read them.
#pragma once

#include "platform/fio/file_lookup.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace korvid::shell::test {

inline std::vector<std::string> shipped_lines(const std::string& name) {
    const auto path = korvid::fio::find_existing("FILES/" + name);
    EXPECT_TRUE(path) << name;
    std::vector<std::string> lines;
    if (!path) return lines;
    std::ifstream in(*path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace korvid::shell::test
