// The entries of the help text FILES/$KORVID.TXT, as the tests that hold a table to the help
// read them.
#pragma once

#include "platform/fio/file_lookup.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::test {

inline std::vector<std::string> help_lines() {
    const auto path = fio::find_existing("FILES/$KORVID.TXT");
    EXPECT_TRUE(path);
    std::vector<std::string> lines;
    if (!path) return lines;
    std::ifstream in(*path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the entry whose head names the keyword form, up to the blank line; none when no
// entry names it.
inline std::vector<std::string> entry(const std::vector<std::string>& help,
                                      std::string_view form) {
    const std::regex named("'" + std::string(form) + "( |$)");
    for (size_t i = 0; i < help.size(); ++i) {
        if (help[i].empty() || help[i][0] != '\'') continue;
        if (!std::regex_search(help[i].substr(0, help[i].find(" - ")), named)) continue;
        std::vector<std::string> out;
        for (size_t j = i; j < help.size() && !help[j].empty(); ++j) out.push_back(help[j]);
        return out;
    }
    return {};
}

} // namespace korvid::test
