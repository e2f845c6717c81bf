#include "shell_fixture.hpp"

#include "core/dictionary.hpp"
#include "core/expr_translate.hpp"
#include "core/postfix_eval.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::test::ShellTest;

namespace {

class CommandItems : public ShellTest {
  protected:
    // Splits a line; returns PROCOM's status and keeps the line as it was left.
    int32_t split(std::string_view text) {
        parsed = line200(text);
        return PROCOM(parsed.data(), kLineLength);
    }
    std::vector<std::string> items() const {
        std::vector<std::string> v;
        for (int32_t i = 1; i <= ItemCount; ++i) v.push_back(item(i));
        return v;
    }
    // One item through PROITE.
    int32_t value_of(int32_t i, std::string_view text) {
        std::string t(text);
        t.resize(kItemLength, ' ');
        int32_t status = 0;
        PROITE(i, t.data(), kItemLength, status);
        return status;
    }
    std::string parsed;
};

struct SplitCase {
    const char* line;
    const char* keyword;
    std::vector<std::string> items;
};

TEST_F(CommandItems, LinesSplitIntoKeywordAndItems) {
    const SplitCase cases[] = {
        {"node 1, 2 ,3;junk", "NODE  ", {"1", "2", "", "3"}},
        {"K A,,B", "K     ", {"A", "", "B"}},
        {"K A , B", "K     ", {"A", "", "B"}},
        {"K A, B", "K     ", {"A", "B"}},
        {"K F(1,2),3", "K     ", {"F(1,2)", "3"}},
        // The 11th comma inside parentheses separates.
        {"K F(1,2,3,4,5,6,7,8,9,10,11,12),3", "K     ", {"F(1,2,3,4,5,6,7,8,9,10,11", "12)", "3"}},
        {"X=5", "X=5   ", {}},
        {"TCFUNR 1,2,X=3", "TCFUNR", {"1", "2", "X=3"}},
        {"SOLVE", "SOLVE ", {}},
        {"SOLVE ;", "SOLVE ", {""}},
        {"CRNPTXYZ 1", "CRNPTX", {"1"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(split(c.line), 0);
        EXPECT_EQ(Keyword.view(), c.keyword);
        EXPECT_EQ(items(), c.items);
    }
    split("node 1, 2 ,3;junk");
    EXPECT_EQ(SemicolonPos(), 13);
    EXPECT_EQ(trim_right(parsed), "NODE 1, 2 ,3;");
    split("SOLVE");
    EXPECT_EQ(SemicolonPos(), 0);
}

TEST_F(CommandItems, AnItemCannotBeginInTheLastCharacter) {
    split("PT 1");
    std::string l(kLineLength, ' ');
    l.back() = 'Z';
    ASSERT_EQ(PROCOM(l.data(), kLineLength), 0);
    EXPECT_EQ(Keyword.view(), "PT    ");
    EXPECT_EQ(ItemCount(), 0);
    // A blank line keeps the keyword too and clears the items.
    split("");
    EXPECT_EQ(Keyword.view(), "PT    ");
    EXPECT_EQ(ItemCount(), 0);
}

TEST_F(CommandItems, ControlLinesKeepConditionsThatHoldAnEqualsSign) {
    const int32_t A = NameTable.def_value(find_name("A"));
    setr(A, 1.0f);
    split("#IF A>=1");
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(ItemReal(1), 1.0f);
    // '=' compares in a condition; it never assigns.
    split("#IF A=2");
    EXPECT_EQ(ItemReal(1), 0.0f);
    EXPECT_EQ(getr(A), 1.0f);
    split("#ELSEIF A=1");
    EXPECT_EQ(ItemReal(1), 1.0f);
}

TEST_F(CommandItems, AFortySeventhItemRefusesTheWholeLine) {
    const int32_t A = NameTable.def_value(find_name("A"));
    std::string many = "TCFUNR A:=5";
    for (int i = 2; i <= 46; ++i) many.append(",").append(std::to_string(i));
    ASSERT_EQ(split(many), 0);
    EXPECT_EQ(ItemCount(), 46);
    EXPECT_EQ(getr(A), 5.0f);
    setr(A, 0.0f);
    ASSERT_EQ(split(many.append(",47")), -1);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(getr(A), 0.0f) << "no item of a refused line is evaluated";
    EXPECT_TRUE(console->has("at most 46"));
    // PROITE itself refuses an index outside 1..46 and stores nothing.
    EXPECT_EQ(value_of(47, "1"), -1);
    EXPECT_EQ(value_of(0, "1"), -1);
}

// An item is kept whole up to its 80 characters; a longer one would run cut short, so its line
// is refused before any item is evaluated, with the item and the limit said.
TEST_F(CommandItems, AnItemLongerThanItsFieldRefusesTheWholeLine) {
    const int32_t A = NameTable.def_value(find_name("A"));
    std::string sum = "10";
    for (int i = 0; i < 39; ++i) sum += "+1";
    ASSERT_EQ(sum.size(), 80u);
    ASSERT_EQ(split("TCFUNR A:=2," + sum), 0);
    EXPECT_EQ(item(2), sum);
    EXPECT_EQ(ItemReal(2), 49.0f);
    setr(A, 0.0f);
    ASSERT_EQ(split("TCFUNR A:=2," + sum + "+1"), -1);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(getr(A), 0.0f) << "no item of a refused line is evaluated";
    EXPECT_TRUE(console->has(" ERROR: item 2 of TCFUNR (10+1+1+1+1+1+1+1...) has 82 characters; "
                             "an item holds at most 80. The line is not executed."));
}

// A line that does not translate is refused whole: it runs nothing and declares nothing, even
// what it declared or assigned before the place where it failed.
TEST_F(CommandItems, ARefusedLineDeclaresAndRunsNothing) {
    const int32_t names = NameTable.NNAMES, used = NameTable.NUSED;
    const int32_t X = NameTable.def_value(find_name("X"));
    setr(X, 1.0f);
    for (const char* text : {"REAL TT", "REAL TT TT:=2 IF", "X:=5 IF X>1 THEN"}) {
        SCOPED_TRACE(text);
        std::string l = line200(text);
        int32_t status = 0;
        evaluate_line(l.data(), kLineLength, status);
        EXPECT_LT(status, 0);
        EXPECT_EQ((std::pair{NameTable.NNAMES, NameTable.NUSED}), (std::pair{names, used}));
        EXPECT_EQ(getr(X), 1.0f);
    }
    std::string l = line200("REAL TT TT:=2");
    int32_t status = 0;
    evaluate_line(l.data(), kLineLength, status);
    EXPECT_GE(status, 0);
    ASSERT_GT(find_name("TT"), 0);
    EXPECT_EQ(getr(NameTable.def_value(find_name("TT"))), 2.0f);
}

struct ValueCase {
    const char* text;
    float real;
    int32_t integer;
};

TEST_F(CommandItems, ItemsEvaluateToRealAndRoundedInteger) {
    const ValueCase cases[] = {
        {"UX", 2.0f, 2},    {"PIPE2D", 1.0f, 1},      {"2.5", 2.5f, 3},     {"-2.5", -2.5f, -2},
        {"2E7", 2.0e7f, 0}, {"1E6", 1.0e6f, 1000000}, {"3*4-1", 11.0f, 11},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_GE(value_of(1, c.text), 0);
        EXPECT_EQ(ItemReal(1), c.real);
        EXPECT_EQ(ItemInt(1), c.integer);
        EXPECT_EQ(item(1), c.text);
    }
}

TEST_F(CommandItems, ItemsThatDoNotEvaluate) {
    // Not an expression: a negative status, the split goes on with the next item.
    split("OPEN data.txt,7");
    EXPECT_EQ(ItemCount(), 2);
    EXPECT_EQ(ItemInt(2), 7);
    EXPECT_EQ(item(1).substr(0, 1), "D");
    EXPECT_LT(value_of(1, "data.txt"), 0);
    // An evaluation error keeps the value the item had.
    ItemReal(3) = 7.0f;
    value_of(3, "1/0");
    EXPECT_EQ(ItemReal(3), 7.0f);
    EXPECT_EQ(ItemInt(3), 7);
}

TEST_F(CommandItems, OnlyAWholeLineWrittenAsAProgramStartStartsAProgram) {
    put_program("MARKPROG", "touch ran.txt");
    // An item is a value: its RUN is refused.
    EXPECT_LT(value_of(1, "RUN MARKPROG"), 0);
    EXPECT_FALSE(exists("ran.txt"));
    // A line whose translation fails runs none of its code.
    std::string bad = line200("RUN MARKPROG )");
    int32_t status = 0;
    evaluate_line(bad.data(), kLineLength, status);
    EXPECT_LT(status, 0);
    EXPECT_FALSE(exists("ran.txt"));
    std::string good = line200("RUN MARKPROG");
    evaluate_line(good.data(), kLineLength, status);
    EXPECT_GE(status, 0);
    EXPECT_TRUE(exists("ran.txt"));
}

TEST_F(CommandItems, AssignmentLinesTakeEffect) {
    std::string l = line200("x:=2.5;ignored");
    int32_t status = 0;
    evaluate_line(l.data(), kLineLength, status);
    EXPECT_GE(status, 0);
    EXPECT_EQ(getr(NameTable.def_value(find_name("X"))), 2.5f);
    EXPECT_EQ(trim_right(l), "x:=2.5"); // as typed: the split upper-cases a command line
}

TEST_F(CommandItems, TextItemsStayAsTyped) {
    // The translator stops after the first letter of a name it does not know; the rest stays
    // as the line was split (upper case) or as an answer was typed.
    split("rem first note");
    EXPECT_EQ(items(), (std::vector<std::string>{"FIRST", "NOTE"}));
    split("write 1,mesh");
    EXPECT_EQ(item(2), "MESH");
    EXPECT_LT(value_of(1, "data.txt"), 0);
    EXPECT_EQ(item(1), "data.txt");
    EXPECT_LT(value_of(1, "Axial position (m)"), 0);
    EXPECT_EQ(item(1), "Axial position (m)");
}

TEST_F(CommandItems, ALineIsTranslatedWholeAndAFailureSaysWhatAndWhere) {
    // 86 characters, the last term beyond the 80 of an item.
    std::string l = line200("E:=0.000000001+0.000000001+0.000000001+0.000000001+0.000000001+"
                            "0.000000001+0.0000001+1");
    int32_t status = 0;
    evaluate_line(l.data(), kLineLength, status);
    EXPECT_GE(status, 86);
    EXPECT_EQ(translation_error(), "");
    EXPECT_FLOAT_EQ(getr(NameTable.def_value(find_name("E"))), 1.0f + 1.06e-7f);

    const std::pair<const char*, const char*> cases[] = {
        {"FOR I=1,3 DO IF I>1 THEN X:=X+I",
         "at column 14 [IF I>1 THEN ] the translator expected a statement: an assignment, DISP, "
         "RUN, IF, FOR or WHILE (the body of FOR, WHILE, IF and ELSE is one assignment or DISP, "
         "or several between BEGIN and END)"},
        {"X:=(1+2", "at the end of the line the translator expected a ) for every ("},
        {"WHILE X>1 D0 X:=X-1", "at column 11 [D0 X:=X-1] the translator expected a keyword "
                                "(THEN, DO, END or ])"},
    };
    for (const auto& [text, said] : cases) {
        SCOPED_TRACE(text);
        std::string bad = line200(text);
        evaluate_line(bad.data(), kLineLength, status);
        EXPECT_LT(status, 0);
        EXPECT_EQ(translation_error(), said);
    }
}

// Only a variable or an array element takes a value: a number keeps its word in the constant
// pool, and "1=2" with assignment allowed is no assignment.
TEST_F(CommandItems, ANumberIsNoAssignmentTarget) {
    NameView names{NameTable.names(), NameTable.VARDEF, NameTable.NNAMES, kNameLength};
    int32_t code[40];
    for (const auto& [text, fails] : {std::pair{"1=2", true}, std::pair{"X=2", false}}) {
        SCOPED_TRACE(text);
        ConstantPool pool{kUserVarFirst, kUserVarLast, 0};
        int32_t length = 0;
        TRANSE(text, 3, 0, names, pool, 40, length, code);
        EXPECT_EQ(EvalStatus[1] != 0, fails);
    }
}

struct CanonicalCase {
    std::vector<std::string> items;
    const char* line;
};

TEST_F(CommandItems, CanonicalLineStopsAtTheFirstBlankItem) {
    const CanonicalCase cases[] = {
        {{"1", "0.5"}, "SOLVE 1,0.5;"},
        {{}, "SOLVE ;"},
        {{"1", "", "3"}, "SOLVE 1;"},
        {{"  7", "x "}, "SOLVE 7,x;"},
    };
    for (const CanonicalCase& c : cases) {
        for (int32_t i = 1; i <= kMaxItems; ++i) ItemText.set("", i);
        for (size_t i = 0; i < c.items.size(); ++i) ItemText.set(c.items[i], int32_t(i) + 1);
        EXPECT_EQ(canonical_line("SOLVE"), c.line);
    }
    // The keyword is used exactly as passed.
    EXPECT_EQ(canonical_line("PT    "), "PT     7,x;");
    // 46 items that fit: no ';'.
    std::string all;
    for (int32_t i = 1; i <= kMaxItems; ++i) {
        ItemText.set(std::to_string(i % 10), i);
        all.append(i > 1 ? "," : "").append(std::to_string(i % 10));
    }
    EXPECT_EQ(canonical_items(), all);
    // No room for the third 80-character item: the first two and ';' at position 162.
    for (int32_t i = 1; i <= kMaxItems; ++i) ItemText.set(std::string(80, char('A' + i % 26)), i);
    const std::string l = canonical_items();
    ASSERT_EQ(l.size(), 162u);
    EXPECT_EQ(l.substr(160), "C;");
}

TEST_F(CommandItems, CitemCutsALabelName) {
    const std::pair<const char*, const char*> cases[] = {
        {"AB,C", "AB  "}, {" ABC", "    "}, {"ABCD", "ABCD"}, {"A;BC", "A   "}, {"L1 X", "L1  "}};
    for (auto [in, out] : cases) {
        char name[5] = {};
        std::memcpy(name, in, 4);
        CITEM(name);
        EXPECT_STREQ(name, out) << in;
    }
}

TEST_F(CommandItems, LovariFindsTheDesignatedWord) {
    auto locate = [](std::string text, int32_t& word, int32_t& type) {
        text.resize(kItemLength, ' ');
        int32_t code[kCodeCapacity], length = 0, status = 0;
        TRAN(text.data(), kItemLength, 0, code, kCodeCapacity, length, status);
        LOVARI(code, length, word, type);
    };
    const int32_t C1 = NameTable.def_value(find_name("C1"));
    const int32_t X = NameTable.def_value(find_name("X"));
    seti(NameTable.def_value(find_name("I")), 2);
    int32_t word = 0, type = 0;
    locate("C1(5)", word, type);
    EXPECT_EQ(word, C1 + 4);
    EXPECT_EQ(type, 1);
    locate("X", word, type);
    EXPECT_EQ(word, X);
    EXPECT_EQ(type, 1);
    locate("C1(I+1)", word, type);
    EXPECT_EQ(word, C1 + 2);
    EXPECT_EQ(type, 1);
    locate("NE", word, type);
    EXPECT_EQ(word, 156);
    EXPECT_EQ(type, 2);
    // Expressions that designate no variable: nothing a caller could write into.
    for (const char* text : {"X+1", "X<>C1(2)", "C1(2)*2"}) {
        locate(text, word, type);
        EXPECT_EQ(type, 0) << text;
        EXPECT_EQ(word, 1) << text;
    }
    const int32_t shortcode[4] = {100, 2, -X, 1};
    LOVARI(shortcode, 4, word, type);
    EXPECT_EQ(type, 0);
}

TEST_F(CommandItems, TpreducShortensNumberTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.000", "0"},
        {".000", "0"},
        {"7.000", "7"},
        {"12.000", "12.000"},
        {"1.2300E+01", "1.23E+01"},
        {"1.0000E+01", "1.00E+01"},
        {"1.00E+01", "1.E+01"},
        {"2.5000E+00", "2.50"},
        {"0E+01", "0E+01"},
        {"", ""},
        {"   3.000", "3"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) ItemText.set(cases[i].first, int32_t(i) + 1);
    ItemReal(1) = 9.0f;
    TPREDUC(1, int32_t(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(item(int32_t(i) + 1), cases[i].second) << cases[i].first;
    EXPECT_EQ(ItemReal(1), 9.0f);
    ItemText.set("5.000", 1);
    TPREDUC(2, 1);
    EXPECT_EQ(item(1), "5.000");
}

} // namespace
