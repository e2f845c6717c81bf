// Name list, value ranges, function lists, the model check and the RTD lists.
#include "list_fixture.hpp"

#include "rtd/compartment_model.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// Covers the lists of names, value ranges, functions, detectors and model parameters, most of them
// by comparing whole lines of the listing. Where a table is long, as with the names and the model
// check, the lines are joined and searched for the pieces that matter. Built-in names are counted
// by NBUILT and user variables follow them in the same table, so tests that add names extend
// NNAMES beyond that number.
class ValueLists : public ListTest {};

// Ends every line with a line break, so a search text without one cannot match across two lines.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST_F(ValueLists, CompactNameListSortedFiveToALine) {
    answer({"0"});
    run("VARLIS");
    EXPECT_EQ(calls().prompts.front(), (std::pair<std::string, int32_t>{"VARL", 1}));
    const auto& l = listing->lines;
    ASSERT_EQ(NameTable.NBUILT, 291);
    // Four heading lines, the count, the rows of names and the closing line. At five to a row, 291
    // names fill 58 rows and leave one name for row 59, which is why l[63] is 9 characters wide.
    ASSERT_EQ(l.size(), 4u + 1u + 59u + 1u);
    EXPECT_EQ(l[1], " ------------------------------VARLIS");
    EXPECT_EQ(l[4], " System variables=291");
    EXPECT_EQ(l[5].size(), 5u * 9u);
    EXPECT_EQ(l[63].size(), 9u);
    EXPECT_EQ(l.back(), " -----------use LOC variable for more details");
    const std::string text = joined(l);
    const size_t c1 = text.find("    C1["), c10 = text.find("   C10["), c2 = text.find("    C2[");
    ASSERT_NE(c1, std::string::npos);
    // The order is that of text, not of numbers: C10 comes before C2.
    EXPECT_LT(c1, c10);
    EXPECT_LT(c10, c2);
    EXPECT_EQ(text.find("User variables"), std::string::npos);
}

TEST_F(ValueLists, UserVariablesFollowInTheirOrder) {
    const int32_t b = NameTable.NBUILT;
    NameTable.NNAMES = b + 2;
    // Copies two names of eight characters each. The character offset counts from 0, so b *
    // kNameLength is the first place after the built-in names, whereas def_kind counts from 1 and
    // starts at b + 1.
    std::copy_n("ABCDEFG X       ", 16, NameTable.VARNAM + b * kNameLength);
    NameTable.def_kind(b + 1) = 1;
    NameTable.def_kind(b + 2) = 2;
    answer({"0"});
    run("V");
    const auto& l = listing->lines;
    EXPECT_EQ(l[l.size() - 3], " User variables=  2");
    // The first six characters of a name are shown, so ABCDEFG loses its G; the number in brackets
    // is the one set in def_kind.
    EXPECT_EQ(l[l.size() - 2], " ABCDEF[1]      X[2]");
}

TEST_F(ValueLists, DescribedNamesGoToTheListingAndIdelist) {
    NameTable.NNAMES = NameTable.NBUILT + 1; // a user variable is not described
    answer({"2"});
    run("VARL");
    EXPECT_EQ(listing->lines[1], " Important items in /KVD/ ");
    const std::string text = joined(listing->lines);
    size_t identifiers = 0;
    for (size_t p = text.find(" Identifier  "); p != std::string::npos;
         p = text.find(" Identifier  ", p + 1))
        ++identifiers;
    EXPECT_EQ(identifiers, 291u);
    const std::string file = slurp("$IDELIST");
    // The file gets one line for each built-in name, the same 291 as the listing.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 291);
    EXPECT_NE(file.find(" F  "), std::string::npos);
    EXPECT_NE(text.find(" is simple variable REAL"), std::string::npos);
    // Esc: nothing written, the file untouched.
    listing->lines.clear();
    answer({"1"}, -1);
    run("VARL");
    EXPECT_TRUE(listing->lines.empty());
}

TEST_F(ValueLists, DofRangesOfAValueSet) {
    ND = 2, NJ = 1, JPU(1) = 1, LPU(1) = 0;
    // The entry prints the smallest value, the largest and the number taken from MEAN, in this
    // order.
    V2(1) = 1.0f, V2(2) = 3.0f, MEAN(1) = 2.0f;
    answer({"2"});
    run("DOFLIS");
    EXPECT_EQ(listing->lines[1], " ------------------------------DOFLIST");
    EXPECT_EQ(listing->lines[2], " VARIABLE MIN MAX zone  2");
    EXPECT_EQ(entries(), std::vector<std::string>{" TEMP: 1.000E+00 3.000E+00 2.000E+00"});
    listing->lines.clear();
    answer({"5"});
    run("RANGE");
    EXPECT_TRUE(listing->lines.empty());
    answer({"1"});
    run("DOFL"); // boundary values are all equal: the title block alone
    EXPECT_TRUE(entries().empty());
    // The prompt offers the value set accepted last: 0 at first, then 2. The refused 5 does not
    // replace it, so the third prompt shows 2 again.
    EXPECT_EQ(calls().prompts[0].second, 0);
    EXPECT_EQ(calls().prompts[1].second, 2);
    EXPECT_EQ(calls().prompts[2].second, 2);
}

TEST_F(ValueLists, FunctionsAndTables) {
    run("FUNLIS");
    // The heading is written even when there is nothing to list.
    EXPECT_EQ(listing->lines.size(), 3u);
    EXPECT_TRUE(console->has(" Functions or tables have not been defined"));

    // A negative IFUN marks a table, a positive one an expression, so the console counts two of
    // the latter and one of the former.
    IFUN(1) = 1, IFUN(2) = 2, IFUN(3) = -3;
    LFUN(1) = 5, LFUN(2) = 7;
    FunctionText.set("A=1", 1);
    TABARG(3) = 1, TABN(3) = 4, TABX(2, 3) = 1.0f, TABY(2, 3) = 2.0f;
    listing->lines.clear();
    console->lines.clear();
    run("FUNL");
    // The 5 is the code length from LFUN, and the text is padded with blanks to 80 characters.
    EXPECT_EQ(entries()[0], "     1     5 : A=1" + std::string(77, ' '));
    EXPECT_EQ(entries()[2], "     3     4-points table");
    EXPECT_EQ(console->lines,
              (std::vector<std::string>{
                  "  2 functions are defined by Reverse Polish Notation (code length see table)",
                  "  1 functions are defined as tables (number of points see table)"}));
    listing->lines.clear();
    // Lists the tables alone. Points that were never set are printed as zeros up to the count of 4
    // in TABN.
    run("CURLIS");
    EXPECT_EQ(listing->lines[2], " Index Typ NPT");
    EXPECT_EQ(entries(), (std::vector<std::string>{
                             "     3     1     4", " point       X        Y",
                             "     1 0.000E+00 0.000E+00", "     2 1.000E+00 2.000E+00",
                             "     3 0.000E+00 0.000E+00", "     4 0.000E+00 0.000E+00"}));
}

TEST_F(ValueLists, ModelCheckOnDemand) {
    in_window_shell([&] { run("CLIST"); });
    const std::string text = joined(listing->lines);
    EXPECT_NE(text.find("CHECK SOLVE"), std::string::npos);
    EXPECT_NE(text.find("CHECK ENDS"), std::string::npos);
    EXPECT_TRUE(calls().executed.empty());
}

TEST_F(ValueLists, DetectorsParametersAndBoxingTest) {
    DETTAB(2, 1) = 1.0f, DETTAB(2, 7) = 0.5f;
    run("DETLIS");
    EXPECT_EQ(listing->lines[2], " Index  FRONT X,Y,Z  BACK X,Y,Z   D");
    // All ten detectors are listed whether or not they are set. The second index of DETTAB runs
    // along the line: 1 is the front x, 7 the closing D.
    ASSERT_EQ(entries().size(), 10u);
    EXPECT_EQ(entries()[0],
              "  1 0.00E+00 0.00E+00 0.00E+00   0.00E+00 0.00E+00 0.00E+00   0.00E+00");
    EXPECT_EQ(entries()[1],
              "  2 0.10E+01 0.00E+00 0.00E+00   0.00E+00 0.00E+00 0.00E+00   0.50E+00");
    EXPECT_TRUE(console->lines.empty());

    listing->lines.clear();
    run("PL");
    EXPECT_TRUE(console->has(" Model parameters written into DBG file"));
    EXPECT_EQ(listing->lines, (std::vector<std::string>{
                                  "", " No. Variable    Value       Min      Max  Regr Relax"}));

    console->lines.clear();
    // With 0 as the fourth item nothing is reported; with 1 the interpolated value is printed.
    answer({"0", "0", "0", "0", "2"});
    run("BOXTES");
    EXPECT_TRUE(console->lines.empty());
    answer({"0", "0", "0", "1", "2"});
    run("INTERP");
    // The model has no element to hit, so the report names element 0 and the value 0.
    EXPECT_EQ(console->lines.back(), " element     0 interp.value= 0.0000E+00");
}

} // namespace
} // namespace korvid::menus::test
