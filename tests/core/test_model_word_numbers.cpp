// Model words are written by name outside the headers that declare them. The headers are read
// as text for the first word of every named view, word and region; every source and test file
// is then scanned, comments and texts left out, for one of those numbers (from 100000 up, where
// a number is no count or size by chance) or for a constant that gives a word's name its number
// again (`kPOWERF = 291`). The capacities the area's layout fixes are held to their names the
// same way.
#include "source_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korvid::test::source;

// Files that hold words by number on purpose: the dictionary's table of built-in names (each
// name with its word, held to the views by the ModelWords tests), and the tests that hold the
// area to its documented word numbers.
const std::set<std::string> kByNumber = {
    "src/core/builtin_names.cpp",
    "tests/core/test_model_area.cpp",
    "tests/core/test_model_file.cpp",
    "tests/core/test_model_words.cpp",
    "tests/core/test_model_word_numbers.cpp",
};

// Files that still write a word by its number (empty when none is left): each was being changed
// for other work when this test came, and takes the words' names when that work is in.
const std::set<std::string> kNumbersLeft = {};

bool is_word_header(const std::string& where) {
    return where == "src/core/model_area.hpp" || where == "src/core/catalogue.hpp" ||
           where.rfind("src/core/model_words", 0) == 0;
}

// The number after `from` in text, skipping blanks; -1 when none.
long number_at(const std::string& t, size_t from) {
    while (from < t.size() && t[from] == ' ') ++from;
    size_t d = from;
    while (d < t.size() && std::isdigit(static_cast<unsigned char>(t[d]))) ++d;
    return d == from ? -1 : std::stol(t.substr(from, d - from));
}

// The first word of each named thing of the word headers, by its name: the views and words
// (`KORVID_SCALAR(NE, int32_t, 156)`, `KORVID_VIEW(XND, Arr1<float, 1003779, ...>)`, rows
// `S(GX, float, 252)`, `A(RESTOL, float, 262, 10)`) and the regions (`{4808636, 4808935, "..."}`).
std::map<long, std::string> named_words() {
    std::map<long, std::string> words;
    for (const auto& e : fs::directory_iterator(kTop / "src/core")) {
        const std::string where = "src/core/" + e.path().filename().string();
        if (!is_word_header(where)) continue;
        const std::string t = code_only(read(e.path()));
        const std::string raw = read(e.path());
        for (size_t i = 0; i < t.size(); ++i) {
            if (i > 0 && word_char(t[i - 1])) continue;
            std::string macro;
            for (const char* m : {"KORVID_SCALAR(", "KORVID_VIEW(", "S(", "A("})
                if (t.compare(i, std::string(m).size(), m) == 0) macro = m;
            if (macro.empty()) continue;
            size_t j = i + macro.size();
            while (j < t.size() && t[j] == ' ') ++j;
            size_t k = j;
            while (k < t.size() && word_char(t[k])) ++k;
            const std::string name = t.substr(j, k - j);
            // The word is the first number after the name's comma and, for a view, its type.
            const size_t close = t.find(')', k);
            size_t at = t.find(',', k);
            if (macro == "KORVID_VIEW(") at = t.find_first_of("<", k);
            if (at == std::string::npos || at > close) continue;
            size_t p = at + 1;
            long w = -1;
            while (p < close && w < 0) {
                w = number_at(t, p);
                p = t.find(',', p);
                if (p == std::string::npos) break;
                ++p;
            }
            if (w > 0 && !name.empty()) words.emplace(w, name);
        }
        // Regions: {first, last, "name"} (their names are texts, so read in the raw header).
        for (size_t i = raw.find("{"); i != std::string::npos; i = raw.find('{', i + 1)) {
            const long first = number_at(raw, i + 1);
            const size_t c1 = raw.find(',', i);
            if (first <= 0 || c1 == std::string::npos) continue;
            const size_t c2 = raw.find(',', c1 + 1), q1 = raw.find('"', i), end = raw.find('}', i);
            if (number_at(raw, c1 + 1) < first || c2 == std::string::npos ||
                q1 == std::string::npos || end == std::string::npos || q1 > end || c2 > q1)
                continue;
            const size_t q2 = raw.find('"', q1 + 1);
            words.emplace(first, raw.substr(q1 + 1, q2 - q1 - 1));
        }
    }
    return words;
}

// The area's size in words, the last word's number too: the model file writes it as a count.
long area_words() {
    const std::string t = read(kTop / "src/core/model_area.hpp");
    const size_t at = t.find("kAreaWords =");
    return at == std::string::npos ? -1 : number_at(t, at + std::string("kAreaWords =").size());
}

constexpr long kFromNumber = 100000;

// Each use of a word by its number in a file's text, as "file:line number (name)".
std::vector<std::string> numbers_in(const std::string& where, const std::string& text,
                                    const std::map<long, std::string>& words, long size) {
    std::vector<std::string> out;
    const std::string t = code_only(text);
    int line = 1;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') ++line;
        if (!std::isdigit(static_cast<unsigned char>(t[i])) ||
            (i > 0 && (word_char(t[i - 1]) || t[i - 1] == '.')))
            continue;
        size_t d = i;
        while (d < t.size() && std::isdigit(static_cast<unsigned char>(t[d]))) ++d;
        if (d < t.size() && (word_char(t[d]) || t[d] == '.')) {
            i = d;
            continue;
        }
        const long n = std::stol(t.substr(i, d - i));
        const auto w = words.find(n);
        bool named = false;
        if (w != words.end() && n != size) {
            if (n >= kFromNumber) {
                named = true;
            } else {
                // A constant k<NAME> = <its word>, where the number alone could be anything.
                size_t e = i;
                while (e > 0 && t[e - 1] == ' ') --e;
                if (e > 0 && t[e - 1] == '=' && (e < 2 || t[e - 2] != '=')) {
                    size_t b = e - 1;
                    while (b > 0 && t[b - 1] == ' ') --b;
                    size_t a = b;
                    while (a > 0 && word_char(t[a - 1])) --a;
                    const std::string name = t.substr(a, b - a);
                    named = name.size() > 1 && name[0] == 'k' &&
                            lower(name.substr(1)) == lower(w->second);
                }
            }
        }
        if (named)
            out.push_back(where + ":" + std::to_string(line) + " " + std::to_string(n) + " (" +
                          w->second + ")");
        i = d - 1;
    }
    return out;
}

TEST(ModelWordNumbers, NoFileOutsideTheWordHeadersWritesAWordByItsNumber) {
    const std::map<long, std::string> words = named_words();
    ASSERT_GT(words.size(), 200u) << "the word headers were not read";
    ASSERT_EQ(words.count(4808636), 1u) << "the regions were not read";
    const long size = area_words();
    ASSERT_GT(size, 4000000) << "kAreaWords was not read";
    const Scan s = scan(
        {"src", "tests"}, kNumbersLeft,
        [&](const std::string& where, const std::string& text) {
            return numbers_in(where, text, words, size);
        },
        [](const std::string& where) { return is_word_header(where) || kByNumber.count(where); });
    EXPECT_TRUE(s.found.empty()) << "words by number (write the word's name):" << s.list();
    for (const std::string& f : s.mended)
        ADD_FAILURE() << f << " writes no word by number now: take it off kNumbersLeft";
}

TEST(ModelWordNumbers, TheScanFindsAWordByItsNumberAndNothingElse) {
    const std::map<long, std::string> words = named_words();
    const long size = area_words();
    struct Case {
        std::string text;
        size_t found;
    };
    const Case cases[] = {
        {"constexpr int32_t kVINP = 4813778, kVOUT = 4813789;", 2},
        {"constexpr int32_t kPIN = 21, kPOWERF = 291;", 1},
        {"core::setr(4896377, 0.25f); run(4808636, 10);", 2},
        // A count, a size, a word's number in a comment or a text, a number that is only part
        // of another, the area's size and a small number that names no constant are no use of a
        // word by its number.
        {"const int n = 40000, m = 160000; // word 4813778\n", 0},
        {"s = \"position=   4814436\"; x = 4813778.5f; y = 0x4813778; z = 291;", 0},
        {"EXPECT_EQ(w[1], 4907742); constexpr int32_t kSteps = 291;", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbers_in("t.cpp", c.text, words, size).size(), c.found) << c.text;
}

// The user functions' numbers and the curves a contour holds are named once, in
// core/capacities.hpp (kFunctionFirst, kFunctionLast, kContourCurves): a line of code that
// writes -10 with 50, or 50 beside a contour's curve count, or a constant of a contour's
// curves given 50, writes one of them again.
// Files that still write one of them again (empty when none is left).
const std::set<std::string> kCapacitiesLeft = {};

// Whether the line holds the number alone (not a part of another number or a name).
bool holds_number(const std::string& line, const std::string& n, bool negative) {
    for (size_t at = line.find(n); at != std::string::npos; at = line.find(n, at + 1)) {
        const size_t end = at + n.size();
        const bool before = negative ? true
                                     : at == 0 || !(word_char(line[at - 1]) ||
                                                    line[at - 1] == '.' || line[at - 1] == '-');
        const bool after = end >= line.size() || !(word_char(line[end]) || line[end] == '.');
        if (before && after) return true;
    }
    return false;
}

std::vector<std::string> capacities_in(const std::string& where, const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(code_only(text));
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const bool fifty = holds_number(line, "50", false);
        const bool range = fifty && holds_number(line, "-10", true);
        const bool contour =
            fifty &&
            (line.find("NCONTC") != std::string::npos ||
             (line.find("Contour") != std::string::npos && line.find("= 50") != std::string::npos));
        if (range || contour)
            out.push_back(where + ":" + std::to_string(n) +
                          (range ? " the user functions' numbers" : " the curves of a contour"));
    }
    return out;
}

TEST(Capacities, NoSourceWritesTheFunctionRangeOrTheContourCurvesAgain) {
    const Scan s = scan({"src"}, kCapacitiesLeft, capacities_in, [](const std::string& where) {
        return where == "src/core/capacities.hpp";
    });
    EXPECT_TRUE(s.found.empty()) << "written again (take the names of core/capacities.hpp):"
                                 << s.list();
    for (const std::string& f : s.mended)
        ADD_FAILURE() << f << " writes neither now: take it off kCapacitiesLeft";
}

TEST(Capacities, TheScanFindsTheRangeAndTheCurveCount) {
    struct Case {
        std::string text;
        size_t found;
    };
    const Case cases[] = {
        {"for (int32_t f = -10; f <= 50; ++f) {", 1},
        {"if (f < -10 || f > 50) return false;", 1},
        {"const int32_t n = std::clamp<int32_t>(NCONTC(i), 0, 50);", 1},
        {"constexpr int32_t kContourCurves = 50;", 1},
        // Other numbers that only look alike, and the texts that say the range, are no copy.
        {"{-10.153f, 9.9f, -50.12f}, x = 150, y = -100; s = \"(-10:50)\";", 0},
        {"for (int32_t i = 1; i <= 50; ++i) {\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(capacities_in("t.cpp", c.text).size(), c.found) << c.text;
}

} // namespace
