// The help's formulas are written in kvd's own expression language: each formula line translates
// with the expression engine, and no call in the help's prose names a function that the engine
// would read as another one (SQRT, which kvd does not have, was written where SQR is meant: the
// engine reads SQR and fails at the T). Names that are no variable of kvd (sx, txy) stand for
// values and are declared for the translation; a function or array must be kvd's.
#include "core/dictionary.hpp"
#include "expression_support.hpp"
#include "platform/fio/file_lookup.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace korvid::core;

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Translates the expression as the right side of an assignment, every plain name that the
// dictionary lacks declared REAL first; EvalStatus word 1, 0 when the whole text translated.
int32_t translate_formula(const std::string& formula) {
    reset_dictionary();
    std::string expr;
    for (char c : upper(formula))
        if (c != ' ') expr += c;
    std::set<std::string> unknown;
    for (size_t i = 0; i < expr.size();) {
        const char c = expr[i];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // A number, its exponent included.
            while (i < expr.size() && (std::isdigit(static_cast<unsigned char>(expr[i])) ||
                                       expr[i] == '.'))
                ++i;
            if (i < expr.size() && expr[i] == 'E') {
                ++i;
                if (i < expr.size() && (expr[i] == '+' || expr[i] == '-')) ++i;
                while (i < expr.size() && std::isdigit(static_cast<unsigned char>(expr[i]))) ++i;
            }
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < expr.size() && (std::isalnum(static_cast<unsigned char>(expr[j])) ||
                                   expr[j] == '_' || expr[j] == '$'))
            ++j;
        const std::string name = expr.substr(i, j - i);
        const bool call = j < expr.size() && expr[j] == '(';
        if (!call && find_name(name.c_str()) == 0) unknown.insert(name);
        i = j;
    }
    std::string text = "REAL ZHELPV";
    for (const std::string& n : unknown) text += "," + n;
    text += " ZHELPV:=" + expr;
    const auto t = korvid::test::translate_proc(text);
    if (t.status != 0) return t.status;
    return t.end == int32_t(text.size()) ? 0 : -1;
}

struct Formula {
    std::string file, text;
    int line;
};

std::vector<Formula> help_formulas() {
    static const std::regex whole_line(R"(^\s+[A-Za-z][A-Za-z0-9_]*(\([^)]*\))?\s*:?=\s*([A-Za-z0-9_.()+\-*/ ,]+?)\s*,?\s*$)");
    // A call of a name that begins with a function of the operator table but is none.
    static const std::regex call(R"(\b(SIN|COS|EXP|SQR|LOG|LGT|ABS)[A-Z0-9]+\((?:[^()]|\([^()]*\))+\))");
    std::vector<Formula> found;
    for (const char* name : {"$KORVID.TXT", "$COMMAND.TXT"}) {
        const std::string path = korvid::fio::program_folder() + "FILES/" + name;
        std::ifstream in(path);
        EXPECT_TRUE(in.good()) << path;
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_match(line, m, whole_line) &&
                m[2].str().find_first_of("+-*/(") != std::string::npos)
                found.push_back({name, m[2].str(), n});
            for (auto it = std::sregex_iterator(line.begin(), line.end(), call);
                 it != std::sregex_iterator(); ++it)
                found.push_back({name, it->str(), n});
        }
    }
    return found;
}

TEST(HelpFormulas, EveryFormulaOfTheHelpTranslates) {
    korvid::test::MessageLog quiet;
    const std::vector<Formula> formulas = help_formulas();
    EXPECT_GE(formulas.size(), 4u); // I:=I+1 twice, a DOF() assignment, EMISE
    for (const Formula& f : formulas)
        EXPECT_EQ(translate_formula(f.text), 0) << f.file << " line " << f.line << ": " << f.text;
    // The check itself: a function kvd does not have is caught, one it has passes.
    EXPECT_NE(translate_formula("SQRT((sx-sy)**2 + 6*txy**2)/3"), 0);
    EXPECT_EQ(translate_formula("SQR((sx-sy)**2 + 6*txy**2)/3"), 0);
    reset_dictionary();
}

} // namespace
