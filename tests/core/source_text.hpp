// What the tests that read the sources as text share: a file's text, the source files of a
// folder of the tree by their paths from its top, and the characters of a name.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvid::test::source {

namespace fs = std::filesystem;

inline const fs::path kTop = KORVID_SOURCE_DIR;

inline std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The C++ files below folder (a path from the top), each as its path from the top ("src/...")
// and its text, in path order.
inline std::vector<std::pair<std::string, std::string>> cpp_files(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(kTop / folder)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp" && ext != ".h") continue;
        out.emplace_back(fs::relative(e.path(), kTop).generic_string(), read(e.path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace korvid::test::source
