// A fresh temporary folder per test, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace helpauth_test {

// The folders made by this test program, removed when it ends.
inline std::vector<std::string>& madeFolders() {
    static std::vector<std::string>* v = [] {
        auto* list = new std::vector<std::string>;
        std::atexit([] {
            if (std::getenv("KORVID_KEEP")) return;
            for (const auto& f : madeFolders()) {
                std::error_code ec;
                std::filesystem::remove_all(f, ec);
            }
        });
        return list;
    }();
    return *v;
}

// In $TMPDIR when it names a folder (a run under a folder whose name holds é and € tests the
// program's paths there), else in /tmp.
inline std::string makeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/helpauthXXXXXX";
    const char* d = ::mkdtemp(tmpl.data());
    if (!d) return "/tmp";
    madeFolders().push_back(d);
    return d;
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
