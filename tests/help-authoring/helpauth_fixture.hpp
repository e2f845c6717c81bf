// A fresh temporary folder per test, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace helpauth_test {

inline std::string makeTempFolder() {
    char tmpl[] = "/tmp/helpauthXXXXXX";
    const char* d = ::mkdtemp(tmpl);
    return d ? d : "/tmp";
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace helpauth_test
