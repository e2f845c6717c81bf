// The element kinds and the group tables' columns have one home each. Their headers are read
// as text and every source file is scanned for a constant that declares one of their names
// again, under any spelling of it or under a name of its own, with the same number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KORVID_SOURCE_DIR;
const std::string kKindsHeader = "src/core/element_kinds.hpp";
const std::string kColumnsHeader = "src/core/group_columns.hpp";

// Files whose copy is still to be replaced by the header's names (empty when none is left).
const std::set<std::string> kCopiesLeft = {};

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A constant given a number: `kName = 12` followed by a comma, semicolon, brace or line end, as
// a constexpr list or an enum writes it.
struct Definition {
    std::string name;
    long value;
    int line;
};

// With any_name, a name that does not begin with k is read too (`HEXC = 11`, `GAUSS = 3`).
std::vector<Definition> definitions(const std::string& text, bool any_name = false) {
    std::vector<Definition> out;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        const bool starts = any_name ? std::isalpha(static_cast<unsigned char>(text[i])) ||
                                           text[i] == '_'
                                     : text[i] == 'k';
        if (!starts || (i > 0 && word_char(text[i - 1]))) continue;
        size_t j = i + 1;
        while (j < text.size() && word_char(text[j])) ++j;
        const std::string name = text.substr(i, j - i);
        size_t k = j;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
        if (k >= text.size() || text[k] != '=' || (k + 1 < text.size() && text[k + 1] == '='))
            continue;
        ++k;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
        size_t d = k;
        while (d < text.size() && std::isdigit(static_cast<unsigned char>(text[d]))) ++d;
        if (d == k || d >= text.size()) continue;
        const char after = text[d];
        if (after != ',' && after != ';' && after != '}' && after != '\n' && after != ' ') continue;
        out.push_back({name, std::stol(text.substr(k, d - k)), line});
        i = d - 1;
    }
    return out;
}

// The header's names by their lower-case spelling.
struct Declared {
    std::string name, header;
    long value;
};

std::map<std::string, Declared> declared() {
    std::map<std::string, Declared> names;
    for (const std::string& h : {kKindsHeader, kColumnsHeader})
        for (const Definition& d : definitions(read(kSource / h)))
            names.emplace(lower(d.name), Declared{d.name, h, d.value});
    return names;
}

// The names of one table with the given prefix, by column; the table's width is its count.
struct Table {
    std::map<long, std::vector<std::string>> columns;
    long count = 0;
};

Table table(const std::string& header, const std::string& prefix, const std::string& count) {
    Table t;
    for (const Definition& d : definitions(read(kSource / header))) {
        if (d.name == count)
            t.count = d.value;
        else if (d.name.rfind(prefix, 0) == 0)
            t.columns[d.value].push_back(d.name);
    }
    return t;
}

TEST(KindsAndColumns, EachTableNamesItsColumnsOnceWithinItsWidth) {
    struct Case {
        std::string header, prefix, count;
        long width;
        bool every_column_named;
    };
    // 19 kinds; E-groups of 20 parameters (the spare ones unnamed), 30 real constants and 26
    // material properties.
    const Case cases[] = {{kKindsHeader, "k", "kElementKinds", 19, true},
                          {kColumnsHeader, "kEg", "kEgColumns", 20, false},
                          {kColumnsHeader, "kRc", "kRcColumns", 30, true},
                          {kColumnsHeader, "kMp", "kMpColumns", 26, true}};
    for (const Case& c : cases) {
        const Table t = table(c.header, c.prefix, c.count);
        EXPECT_EQ(t.count, c.width) << c.count;
        for (const auto& [column, names] : t.columns) {
            EXPECT_GE(column, 1) << names.front();
            EXPECT_LE(column, c.width) << names.front();
            EXPECT_EQ(names.size(), 1u) << c.prefix << " column " << column << " has "
                                        << names.size() << " names, first " << names.front();
        }
        if (c.every_column_named) {
            EXPECT_EQ(long(t.columns.size()), c.width) << c.prefix;
        }
    }
}

// A copy under a name of its own: a name that holds a kind's word (`kHexcKind = 11`,
// `kPumpKind = 8`), or that is a column's word without its table's prefix (`GAUSS = 3`,
// `kAlpha = 4`), given that kind's or column's number. Returns the header name it copies, or "".
std::string renamed_copy(const Definition& d, const std::map<std::string, Declared>& names) {
    std::string n = lower(d.name);
    for (const auto& [low, x] : names) {
        if (x.value != d.value || x.name.find("Columns") != std::string::npos ||
            x.name == "kElementKinds")
            continue;
        if (x.header == kKindsHeader) {
            if (n.find(low.substr(1)) != std::string::npos) return x.name;
        } else {
            const std::string word = low.substr(3);
            if (n == word || n == "k" + word) return x.name;
        }
    }
    return "";
}

std::vector<std::string> renamed_copies(const std::string& text, const std::string& where,
                                        const std::map<std::string, Declared>& names) {
    std::vector<std::string> out;
    for (const Definition& d : definitions(text, true)) {
        const std::string of = renamed_copy(d, names);
        if (!of.empty())
            out.push_back(where + ":" + std::to_string(d.line) + " " + d.name + " = " +
                          std::to_string(d.value) + " (" + of + ")");
    }
    return out;
}

TEST(KindsAndColumns, NoOtherSourceDeclaresThemAgain) {
    const std::map<std::string, Declared> names = declared();
    ASSERT_GT(names.size(), 90u) << "the headers were not read";
    std::vector<std::string> copies;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp" && ext != ".h") continue;
        const std::string where = fs::relative(e.path(), kSource).generic_string();
        if (kCopiesLeft.count(where)) continue;
        const std::string text = read(e.path());
        if (where != kKindsHeader && where != kColumnsHeader)
            for (const std::string& c : renamed_copies(text, where, names)) copies.push_back(c);
        for (const Definition& d : definitions(text)) {
            const auto it = names.find(lower(d.name));
            if (it == names.end() || where == it->second.header) continue;
            // The same name again, or another spelling of it for the same number.
            if (d.name == it->second.name || d.value == it->second.value)
                copies.push_back(where + ":" + std::to_string(d.line) + " " + d.name + " = " +
                                 std::to_string(d.value) + " (" + it->second.header + ")");
        }
    }
    std::string list;
    for (const std::string& c : copies) list += "\n  " + c;
    EXPECT_TRUE(copies.empty()) << "declared again:" << list;
}

TEST(KindsAndColumns, TheScanFindsACopyUnderAnotherSpelling) {
    const std::string text = "constexpr int32_t kPipe2D = 1, kCstr = 7;\n"
                             "enum Kind : int32_t {\n    kEgPIPES = 16,\n    kSolid = 17\n};\n"
                             "if (kind == 7) x = 2; kStyle = 0xFFFF;\n";
    const std::vector<Definition> d = definitions(text);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].name, "kPipe2D");
    EXPECT_EQ(d[1].value, 7);
    EXPECT_EQ(d[2].name, "kEgPIPES");
    EXPECT_EQ(d[2].line, 3);
    EXPECT_EQ(d[3].value, 17);
    const std::map<std::string, Declared> names = declared();
    for (const Definition& x : d) {
        const auto it = names.find(lower(x.name));
        ASSERT_NE(it, names.end()) << x.name;
        EXPECT_EQ(it->second.value, x.value) << x.name;
    }
}

TEST(KindsAndColumns, TheScanFindsACopyUnderANameOfItsOwn) {
    const std::map<std::string, Declared> names = declared();
    struct Case {
        std::string text;
        std::vector<std::string> found; // the header names copied, in order
    };
    const Case cases[] = {
        {"constexpr int32_t kHexcKind = 11;", {"kHEXC"}},
        {"constexpr int32_t PIPE2D = 1, CSTR = 7, SOLID = 17;", {"kPIPE2D", "kCSTR", "kSOLID"}},
        {"enum : int8_t { GAUSS = 3, PASSES = 17 };", {"kEgGauss", "kEgPasses"}},
        {"constexpr int32_t kAlpha = 4, kZeta = 12;", {"kRcALPHA", "kRcZETA"}},
        // Another number, or a word that only holds a column's word, is no copy.
        {"constexpr int32_t kPumpFields = 4, kMaxPipeLinks = 5, kAreaSum = 6, HH = 2;", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const Definition& d : definitions(c.text, true)) {
            const std::string of = renamed_copy(d, names);
            if (!of.empty()) found.push_back(of);
        }
        EXPECT_EQ(found, c.found) << c.text;
    }
}

} // namespace
