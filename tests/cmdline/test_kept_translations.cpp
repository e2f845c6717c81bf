// Translations kept from before must leave everything as a fresh translation leaves it. Each
// case runs its texts twice from one starting state: once as a command file's loop does (the
// same texts again and again, their translations kept), once with every translation made anew.
// After every text the two runs must agree on what the translation and its evaluation left:
// status and message, the text as the translator left it, the code, the dictionary, the words
// of the variables and constants, and at the end the whole model area.
#include "shell_fixture.hpp"

#include "core/postfix_eval.hpp"
#include "core/procedure_cache.hpp"

#include <sstream>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::test::ShellTest;

namespace {

// How a text reaches the translator: a command line, an item, a function's text as FUNDEF
// translates it (its words handed out for keeps), or no text: the name of the last entry of
// the dictionary is overwritten in place, as the compartment model's reader fills names.
enum class Way { Line, Item, Function, Rename };

struct Step {
    Way way;
    const char* text;
};

struct KeptCase {
    const char* what;
    std::vector<Step> steps;
};

class KeptTranslations : public ShellTest {
  protected:
    // A renamed entry must not outlive its case: the dictionary is put back whole.
    void SetUp() override {
        ShellTest::SetUp();
        initial = NameTable;
    }
    void TearDown() override {
        NameTable = initial;
        forget_translations();
        ShellTest::TearDown();
    }
    // What a text left, in a readable form that tells where two runs part.
    std::string take(const Step& s) {
        std::ostringstream out;
        int32_t status = 0;
        std::string text = s.text;
        switch (s.way) {
        case Way::Line:
            text.resize(kLineLength, ' ');
            evaluate_line(text.data(), kLineLength, status);
            out << "error [" << translation_error() << "]\n";
            break;
        case Way::Item:
            text.resize(kItemLength, ' ');
            PROITE(1, text.data(), kItemLength, status);
            out << "item " << ItemReal(1) << ' ' << ItemInt(1) << '\n';
            break;
        case Way::Function: {
            text.resize(kItemLength, ' ');
            int32_t code[kCodeCapacity] = {}, length = 0;
            TRAN(text.data(), kItemLength, 1, code, kCodeCapacity, length, status);
            out << "function code";
            for (int32_t i = 0; i < std::clamp(length, 0, kCodeCapacity); ++i)
                out << ' ' << code[i];
            out << '\n';
            break;
        }
        case Way::Rename: {
            const int32_t k = NameTable.NNAMES;
            char name[kNameLength];
            std::memset(name, ' ', kNameLength);
            std::memcpy(name, text.data(), std::min(text.size(), size_t(kNameLength)));
            std::memcpy(NameTable.VARNAM + (k - 1) * kNameLength, name, kNameLength);
            break;
        }
        }
        out << "status " << status << " eval " << EvalStatus[1] << " text [" << trim_right(text)
            << "]\ncode";
        for (int32_t i = 0; i < std::clamp(CurrentCode.length, 0, kCodeCapacity); ++i)
            out << ' ' << CurrentCode.code[i];
        Dictionary& d = NameTable;
        out << "\nnames " << d.NNAMES << " used " << d.NUSED << '\n';
        for (int32_t k = d.NBUILT + 1; k <= d.NNAMES; ++k)
            out << d.name(k) << ' ' << d.def_value(k) << ' ' << d.def_kind(k) << '\n';
        for (int32_t k = 1; k <= d.NNAMES; ++k)
            out << d.VARWRK[2 * (k - 1)] << ',' << d.VARWRK[2 * k - 1] << ' ';
        out << "\nwords";
        for (int32_t w = kUserVarFirst; w <= kUserVarLast; ++w) out << ' ' << geti(w);
        out << "\nprogram ran [" << (exists("ran.txt") ? slurp("ran.txt") : "") << "]\n";
        return out.str();
    }

    // The states after each step, and the whole model area at the end.
    std::vector<std::string> run(const KeptCase& c, bool fresh, std::vector<Word>& area) {
        clear_area();
        NameTable = initial;
        CurrentCode = {};
        std::filesystem::remove("ran.txt");
        forget_translations();
        std::vector<std::string> states;
        for (const Step& s : c.steps) {
            if (fresh) forget_translations();
            states.push_back(take(s));
        }
        area.assign(area_words(), area_words() + kAreaWords + 1);
        return states;
    }

    Dictionary initial{};
};

Step as_line(const char* t) { return {Way::Line, t}; }
Step as_item(const char* t) { return {Way::Item, t}; }
Step as_function(const char* t) { return {Way::Function, t}; }
Step renamed(const char* t) { return {Way::Rename, t}; }

TEST_F(KeptTranslations, GiveWhatAFreshTranslationGives) {
    put_program("MARKPROG", "echo started >> ran.txt");
    const KeptCase cases[] = {
        {"a name declared, and declared anew, between passes",
         {as_line("Q:=Q+1"), as_line("Q:=Q+1"), as_line("REAL Q"), as_line("Q:=Q+1"),
          as_line("Q:=Q+1"), as_line("REAL Q"), as_line("Q:=Q+1"), as_line("Q:=Q+1")}},
        {"REAL and INTEGER, scalars and arrays",
         {as_line("REAL K"), as_line("K:=7/2"), as_line("K:=7/2"), as_line("INTEGER K"),
          as_line("K:=7/2"), as_line("K:=7/2"), as_line("INTEGER K(3)"), as_line("K(2):=7/2"),
          as_line("K(2):=7/2"), as_line("REAL K(3)"), as_line("K(2):=7/2"), as_line("K(2):=7/2")}},
        {"constants of other texts in the words between passes",
         {as_line("REAL A,B"), as_line("A:=2.5+2.5*3"), as_line("B:=1.25+0.5"),
          as_line("A:=2.5+2.5*3"), as_item("2.5*4+1.5"), as_line("A:=2.5+2.5*3"),
          as_line("B:=1.25+0.5")}},
        {"a function's text takes its constants' words for keeps",
         {as_line("Y:=2*X+1"), as_function("2*X+1"), as_line("Y:=2*X+1"), as_function("2*X+1"),
          as_line("Y:=2*X+1"), as_line("Y:=2*X+1")}},
        {"errors and refused lines, again and again",
         {as_line("X:=(1+2"), as_line("X:=(1+2"), as_line("REAL TT TT:=2 IF"),
          as_line("REAL TT TT:=2 IF"), as_line("X:=1+"), as_line("TT:=3"), as_line("REAL TT"),
          as_line("TT:=3"), as_line("TT:=3"), as_line("X:=(1+2"), as_item("1/0"), as_item("1/0"),
          as_item("TT+"), as_item("TT+")}},
        {"procedures: loops, conditions, displays",
         {as_line("FOR I=1,3 DO X:=X+I"), as_line("FOR I=1,3 DO X:=X+I"),
          as_line("IF X>3 THEN Y:=1 ELSE Y:=2"), as_line("IF X>3 THEN Y:=1 ELSE Y:=2"),
          as_line("WHILE X>1 DO X:=X/2"), as_line("WHILE X>1 DO X:=X/2"), as_line("DISP X,Y"),
          as_line("DISP X,Y")}},
        {"every program start approved anew",
         {as_line("RUN MARKPROG"), as_line("RUN MARKPROG"), as_line("X:=X+1"),
          as_line("RUN MARKPROG")}},
        {"the case of the text as typed",
         {as_line("x:=x+1"), as_line("X:=X+1"), as_line("x:=x+1"), as_item("x"), as_item("x"),
          as_item("Axial position (m)"), as_item("Axial position (m)")}},
        {"a name overwritten in place",
         {as_line("REAL P1 P1:=1"), as_line("P1:=P1+1"), as_line("P1:=P1+1"), renamed("P2"),
          as_line("P1:=P1+1"), as_line("P2:=P2+1"), as_line("P2:=P2+1"), renamed("P1"),
          as_line("P1:=P1+1")}},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Word> kept_area, fresh_area;
        const std::vector<std::string> fresh = run(c, true, fresh_area);
        const std::vector<std::string> kept = run(c, false, kept_area);
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE("after step " + std::to_string(i + 1) + ": " + c.steps[i].text);
            EXPECT_EQ(kept[i], fresh[i]);
        }
        EXPECT_TRUE(
            std::memcmp(kept_area.data(), fresh_area.data(), kept_area.size() * sizeof(Word)) == 0);
    }
}

} // namespace
