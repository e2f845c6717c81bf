// What the tests that read the sources as text share: a file's text, its comments and literals,
// the source files of a folder of the tree by their paths from its top, and the characters of a
// name.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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

// The comments and the literals of a C++ text, in order: each its kind and where it stands,
// [from, to) in the text, quotes and comment marks included.
struct Piece {
    enum Kind { Comment, String, RawString, Character } kind;
    size_t from, to;
};

inline std::vector<Piece> pieces(const std::string& t) {
    std::vector<Piece> out;
    size_t i = 0;
    const size_t n = t.size();
    while (i < n) {
        if (t.compare(i, 2, "//") == 0) {
            const size_t e = std::min(t.find('\n', i), n);
            out.push_back({Piece::Comment, i, e});
            i = e;
        } else if (t.compare(i, 2, "/*") == 0) {
            const size_t e = std::min(std::min(t.find("*/", i + 2), n) + 2, n);
            out.push_back({Piece::Comment, i, e});
            i = e;
        } else if (t[i] == 'R' && i + 1 < n && t[i + 1] == '"' &&
                   (i == 0 || !word_char(t[i - 1]))) {
            const size_t open = t.find('(', i);
            const std::string close = ")" + t.substr(i + 2, open - i - 2) + "\"";
            const size_t e = std::min(std::min(t.find(close, open), n) + close.size(), n);
            out.push_back({Piece::RawString, i, e});
            i = e;
        } else if (t[i] == '"' ||
                   (t[i] == '\'' &&
                    (i == 0 || !std::isxdigit(static_cast<unsigned char>(t[i - 1]))))) {
            const char q = t[i];
            size_t j = i + 1;
            while (j < n && t[j] != q && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
            const size_t e = std::min(j + 1, n);
            out.push_back({q == '"' ? Piece::String : Piece::Character, i, e});
            i = e;
        } else {
            ++i;
        }
    }
    return out;
}

// The text with its comments and its string and character literals blanked, lines kept.
inline std::string code_only(const std::string& t) {
    std::string out = t;
    for (const Piece& p : pieces(t))
        for (size_t k = p.from; k < p.to; ++k)
            if (out[k] != '\n') out[k] = ' ';
    return out;
}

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

// What a scan of the sources found: the places outside the files still to be mended, and
// those files where it found nothing (they have been mended and leave their list).
struct Scan {
    std::vector<std::string> found;
    std::vector<std::string> mended;
    // The places, one a line, for a failure's message.
    std::string list() const {
        std::string s;
        for (const std::string& f : found) s += "\n  " + f;
        return s;
    }
};

// Runs find(path, text), which gives the places it finds in a file, over the C++ files of the
// folders but those skip names. A file of left keeps its places out of the account.
inline Scan
scan(std::initializer_list<const char*> folders, const std::set<std::string>& left,
     const std::function<std::vector<std::string>(const std::string&, const std::string&)>& find,
     const std::function<bool(const std::string&)>& skip = nullptr) {
    Scan s;
    std::set<std::string> left_with_places;
    for (const char* folder : folders)
        for (const auto& [where, text] : cpp_files(folder)) {
            if (skip && skip(where)) continue;
            const std::vector<std::string> here = find(where, text);
            if (!left.count(where))
                s.found.insert(s.found.end(), here.begin(), here.end());
            else if (!here.empty())
                left_with_places.insert(where);
        }
    for (const std::string& f : left)
        if (!left_with_places.count(f)) s.mended.push_back(f);
    return s;
}

} // namespace korvid::test::source
