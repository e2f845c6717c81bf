// The element kinds, the DOF kinds, the element parameters, the solution methods, the built-in
// functions and the group tables' columns have one home each. Their headers are read as text and
// every source file is scanned for a constant that declares one of their names again, under any
// spelling of it or under a name of its own, with the same number, and for a list of the names
// written out again as texts.
#include "source_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace korvid::test::source;

const std::string kKindsHeader = "src/core/element_kinds.hpp";
const std::string kColumnsHeader = "src/core/group_columns.hpp";
const std::string kDofHeader = "src/core/dof_kinds.hpp";
const std::string kEparHeader = "src/core/epar_codes.hpp";
const std::string kMethodsHeader = "src/core/solution_methods.hpp";
const std::string kFunctionsHeader = "src/core/builtin_functions.hpp";
const std::string kHeaders[] = {kKindsHeader, kColumnsHeader, kDofHeader,
                                kEparHeader,  kMethodsHeader, kFunctionsHeader};
// The headers whose rows give names that the sources write as texts.
const std::string kNamedHeaders[] = {kKindsHeader, kDofHeader, kEparHeader, kMethodsHeader,
                                     kFunctionsHeader};

// Files whose copy is still to be replaced by the header's names (empty when none is left).
const std::set<std::string> kCopiesLeft = {};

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
        const bool starts =
            any_name ? std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_'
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

// The rows of a table of named codes, `X(TEMP, 1, ...)` (or N, U), as the constants they make:
// kTEMP = 1.
std::vector<Definition> rows(const std::string& text) {
    std::vector<Definition> out;
    int line = 1;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        const char c = text[i];
        if ((c != 'X' && c != 'N' && c != 'U') || text[i + 1] != '(' ||
            (i > 0 && word_char(text[i - 1])))
            continue;
        size_t j = i + 2;
        while (j < text.size() && word_char(text[j])) ++j;
        const std::string name = text.substr(i + 2, j - i - 2);
        if (name.empty() || j + 2 >= text.size() || text[j] != ',' || text[j + 1] != ' ') continue;
        size_t d = j + 2;
        while (d < text.size() && std::isdigit(static_cast<unsigned char>(text[d]))) ++d;
        if (d == j + 2 || d >= text.size() || text[d] != ',') continue;
        out.push_back({"k" + name, std::stol(text.substr(j + 2, d - j - 2)), line});
    }
    return out;
}

// A header's constants: its rows and the ones it writes out.
std::vector<Definition> header_definitions(const std::string& header) {
    const std::string text = read(kTop / header);
    std::vector<Definition> out = rows(text);
    for (const Definition& d : definitions(text)) out.push_back(d);
    return out;
}

// The header's names by their lower-case spelling.
struct Declared {
    std::string name, header;
    long value;
};

// Names that count a table rather than name one of its entries.
bool is_count(const std::string& name) {
    return name.find("Columns") != std::string::npos || name == "kElementKinds" ||
           name == "kNamedDofKinds" || name == "kEparNames" || name == "kSolutionMethods" ||
           name == "kFunctions";
}

std::map<std::string, Declared> declared() {
    std::map<std::string, Declared> names;
    for (const std::string& h : kHeaders)
        for (const Definition& d : header_definitions(h))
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
    for (const Definition& d : header_definitions(header)) {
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
    // 19 kinds; 24 DOF kinds; 28 element parameters; 13 solution methods; E-groups of 20
    // parameters (the spare ones unnamed), 30 real constants and 26 material properties.
    const Case cases[] = {{kKindsHeader, "k", "kElementKinds", 19, true},
                          {kDofHeader, "k", "kNamedDofKinds", 24, true},
                          {kEparHeader, "k", "kEparNames", 28, true},
                          {kMethodsHeader, "k", "kSolutionMethods", 13, true},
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

// A name as the code's own constants write one: k..., all capitals, or with a trailing _.
bool constant_name(const std::string& n) {
    if (n.size() > 1 && n[0] == 'k' && std::isupper(static_cast<unsigned char>(n[1]))) return true;
    if (n.back() == '_') return true;
    return std::none_of(n.begin(), n.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The word a constant's name holds once the prefixes the code writes before a DOF kind or an
// element parameter are taken off: kDofTEMP, kTemp, TEMP_ and kQEFOUL, kQFoul, kEparVx, kEFOUL.
std::string bare_word(std::string n) {
    n = lower(n);
    if (!n.empty() && n.back() == '_') n.pop_back();
    for (const char* prefix : {"kdof", "kepar", "kqe", "kq", "k"})
        if (n.rfind(prefix, 0) == 0 && n.size() > std::string(prefix).size())
            return n.substr(std::string(prefix).size());
    return n;
}

// A copy under a name of its own: a name that holds a kind's word (`kHexcKind = 11`,
// `kPumpKind = 8`), or that is a column's word without its table's prefix (`GAUSS = 3`,
// `kAlpha = 4`), or a DOF kind's or an element parameter's word under a prefix (`kDofPRES = 12`,
// `VOLT_ = 8`, `kQFoul = 9`, the E of an element parameter left out), given that number.
// Returns the header name it copies, or "".
std::string renamed_copy(const Definition& d, const std::map<std::string, Declared>& names) {
    std::string n = lower(d.name);
    for (const auto& [low, x] : names) {
        if (x.value != d.value || is_count(x.name)) continue;
        if (x.header == kKindsHeader) {
            if (n.find(low.substr(1)) != std::string::npos) return x.name;
        } else if (x.header == kColumnsHeader) {
            const std::string word = low.substr(3);
            if (n == word || n == "k" + word) return x.name;
        } else if (constant_name(d.name)) {
            // The E is left out only after a Q or Epar: kQFoul, kEparVx, not NB.
            const std::string word = low.substr(1), bare = bare_word(d.name);
            const bool after_q = n.rfind("kq", 0) == 0 || n.rfind("kepar", 0) == 0;
            if (bare == word || (x.header == kEparHeader && after_q && "e" + bare == word))
                return x.name;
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

// The copies in one source file, each as "file:line name = number (what it copies)".
std::vector<std::string> copies_in(const std::string& where, const std::string& text,
                                   const std::map<std::string, Declared>& names) {
    std::vector<std::string> copies;
    std::set<int> lines_found; // a line's copies are said once, by spelling first
    for (const Definition& d : definitions(text)) {
        const auto it = names.find(lower(d.name));
        if (it == names.end() || where == it->second.header) continue;
        // The same name again, or another spelling of it for the same number.
        if (d.name == it->second.name || d.value == it->second.value) {
            copies.push_back(where + ":" + std::to_string(d.line) + " " + d.name + " = " +
                             std::to_string(d.value) + " (" + it->second.header + ")");
            lines_found.insert(d.line);
        }
    }
    if (std::find(std::begin(kHeaders), std::end(kHeaders), where) == std::end(kHeaders))
        for (const std::string& c : renamed_copies(text, where, names))
            if (!lines_found.count(std::stoi(c.substr(where.size() + 1)))) copies.push_back(c);
    return copies;
}

TEST(KindsAndColumns, NoOtherSourceDeclaresThemAgain) {
    const std::map<std::string, Declared> names = declared();
    ASSERT_GT(names.size(), 140u) << "the headers were not read";
    const Scan s =
        scan({"src"}, kCopiesLeft, [&](const std::string& where, const std::string& text) {
            return copies_in(where, text, names);
        });
    EXPECT_TRUE(s.found.empty()) << "declared again:" << s.list();
    // A file of the list that has taken the headers' names leaves the list.
    for (const std::string& f : s.mended)
        ADD_FAILURE() << f << " has no copy left: take it off kCopiesLeft";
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
        {"constexpr int32_t kDofPRES = 12, VOLT_ = 8, kPs = 14, HT = 24;",
         {"kPRES", "kVOLT", "kPS", "kHT"}},
        {"constexpr int32_t kQFoul = 9, kQEQ = 6, kQII = 12, kEre = 7, kQE1PIPE = 22;",
         {"kEFOUL", "kEQ", "kEII", "kERE", "kE1PIPE"}},
        {"constexpr int32_t kEparVx = 24, kEparVy = 25;", {"kEVX", "kEVY"}},
        {"constexpr int32_t kPIN = 21, kPsom = 9, HAIR = 13;", {"kPIN", "kPSOM", "kHAIR"}},
        // Another number, or a word that only holds a column's word, is no copy; nor is a
        // variable that happens to be spelt as a DOF kind.
        {"constexpr int32_t kPumpFields = 4, kMaxPipeLinks = 5, kAreaSum = 6, HH = 2;", {}},
        {"int32_t ux = 2, temp = 1; constexpr int32_t kQFoul = 10, kUxStep = 2;", {}},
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

// The names each header's rows give, as texts spell them (TEMP, UVP, MIN).
std::map<std::string, std::set<std::string>> row_names() {
    std::map<std::string, std::set<std::string>> out;
    for (const std::string& h : kNamedHeaders)
        for (const Definition& d : rows(read(kTop / h))) out[h].insert(d.name.substr(1));
    return out;
}

// A list of a header's names written out again: three or more of them as texts of one statement
// (`{"UVP ", "UVPP", "MIKE"}`, or a table of rows `{"MIN", 5, 1, ""}, {"MAX", 5, 2, ""}, ...`),
// each as "file:line header (the names)".
std::vector<std::string> name_lists_in(const std::string& where, const std::string& text,
                                       const std::map<std::string, std::set<std::string>>& names) {
    std::vector<std::string> out;
    std::map<std::string, std::set<std::string>> found; // of the statement, by header
    size_t code_from = 0;
    int line = 1, statement_line = 1;
    auto end_statement = [&] {
        for (const auto& [header, listed] : found) {
            if (listed.size() < 3) continue;
            std::string list;
            for (const std::string& n : listed) list += (list.empty() ? "" : " ") + n;
            out.push_back(where + ":" + std::to_string(statement_line) + " " + header + " (" +
                          list + ")");
        }
        found.clear();
    };
    for (const Piece& p : pieces(text)) {
        for (size_t k = code_from; k < p.from; ++k) {
            if (text[k] == ';') end_statement();
            if (text[k] == '\n') ++line;
        }
        if (found.empty()) statement_line = line;
        code_from = p.to;
        line += int(std::count(text.begin() + long(p.from), text.begin() + long(p.to), '\n'));
        if (p.kind != Piece::String) continue;
        std::string t = text.substr(p.from + 1, p.to - p.from - 2);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        for (const auto& [header, listed] : names)
            if (listed.count(t)) found[header].insert(t);
    }
    end_statement();
    return out;
}

TEST(KindsAndColumns, NoOtherSourceListsTheirNamesAgain) {
    const std::map<std::string, std::set<std::string>> names = row_names();
    ASSERT_EQ(names.size(), std::size(kNamedHeaders)) << "a header's rows were not read";
    ASSERT_EQ(names.at(kFunctionsHeader).size(), 22u);
    ASSERT_EQ(names.at(kMethodsHeader).size(), 13u);
    const Scan s = scan(
        {"src"}, {},
        [&](const std::string& where, const std::string& text) {
            return name_lists_in(where, text, names);
        },
        [](const std::string& where) {
            return std::find(std::begin(kNamedHeaders), std::end(kNamedHeaders), where) !=
                   std::end(kNamedHeaders);
        });
    EXPECT_TRUE(s.found.empty()) << "names listed again (make the list from the rows):" << s.list();
}

TEST(KindsAndColumns, TheScanFindsANameListInOneStatement) {
    const std::map<std::string, std::set<std::string>> names = row_names();
    const struct {
        std::string text;
        size_t found;
    } cases[] = {
        {"const char* const kNames[13] = {\"UVP \", \"UVPP\",\n    \"MIKE\", \"PENS\"};", 1},
        {"const Name kNames[] = {\n    {\"MIN\", 5, 1, \"\"},\n    {\"MAX\", 5, 2, \"\"},\n"
         "    {\"ATN\", 5, 3, \"\"},\n};",
         1},
        {"const char* a[] = {\"TEMP\", \"UX\", \"UY\"}, *b[] = {\"PIPE2D\", \"CSTR\", \"HEXC\"};",
         2},
        // Names in statements of their own, in one text, in a comment or only twice are no list.
        {"f(\"MIN\");\ng(\"MAX\");\nh(\"ATN\");", 0},
        {"say(\" Flow methods:UVP,UVPP,MIKE\");", 0},
        {"// \"DOF\", \"EPA\", \"DET\"\nx = {\"UVP\", \"UVPP\", \"FLUVP\"};", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_lists_in("x.cpp", c.text, names).size(), c.found) << c.text;
}

} // namespace
