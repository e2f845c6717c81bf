// The groups file .GRP and the element parameters file .EPA: written, read back, bad forms.
#include "executor/epar_file.hpp"
#include "executor/groups_file.hpp"

#include "files_fixture.hpp"

#include "core/catalogue.hpp"
#include "platform/fio/format.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::REGROUP;
using korvid::executor::RELPAR;
using korvid::executor::WREGROUP;
using korvid::executor::WREPAR;

namespace {

// Sends group tables and element parameters out to text files and back, and checks that unsuitable
// files leave the model alone. The files keep three significant digits, so expected values pass
// through the same E11.3 format before they are compared with what was read. The fixtures fill the
// shared tables with values that depend on row and column, which makes a shifted column show up.
// Tests then overwrite those values before reading, so a match has to come from the file.
float rounded(float v) { return std::stof(fio::fmt("(E11.3)", v)); }

class FilesGroups : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        AnalysisKind = 2;
        NEG = 2, NRC = 1, NMP = 1;
        // The two rows run in opposite directions, so a mixed-up row or column shows: EGTAB(2, 20)
        // is 100 - 20 = 80.
        for (int32_t j = 1; j <= 20; ++j) EGTAB(1, j) = j, EGTAB(2, j) = 100 - j;
        for (int32_t j = 1; j <= 30; ++j) RCTAB(1, j) = 1.23456f * float(j);
        for (int32_t j = 1; j <= 26; ++j) MPTAB(1, j) = -0.001234f * float(j), MPFUN(1, j) = j % 3;
    }
    static void scramble() {
        // The run of words from EGTAB to MPFUN is filled with the integer 9, a mark that later
        // tells untouched entries from those read.
        for (int32_t w = EGTAB.first; w <= MPFUN.last; ++w) seti(w, 9);
        NEG = NRC = NMP = 0;
    }
};

TEST_F(FilesGroups, WrittenAndReadBackToThreeDigits) {
    // Function 5 leads to program slot 1 and function -3 to table 2. The list in the file goes by
    // function number, so -3 comes first, with the 5 points of its table, and then 5 with the 12
    // from LFUN.
    IFUN(5) = 1, LFUN(1) = 12, FunctionText.set("X*2+1", 1);
    IFUN(-3) = -2, TABN(2) = 5;
    const Lines text = lines_of(write_file("M.GRP", WREGROUP));
    EXPECT_EQ(text[0], " TEST         UVP ");
    EXPECT_EQ(text[1], "    2    1    1 (Number of E-groups, RConst, MP)");
    EXPECT_EQ(text[2], "");
    EXPECT_EQ(text[3].substr(0, 15), " E-group   " + std::string(eg_caption(1).substr(0, 4)));
    EXPECT_EQ(text[4].substr(0, 19), "       1     1    2");
    EXPECT_EQ(text[8].substr(0, 21), "       1    0.123E+01");
    // The line is 10 characters and 26 columns of 11, 296 in all.
    EXPECT_EQ(text[12].size(), 10u + 26u * 11u);
    EXPECT_EQ(text[14], " Index_RPN_Function");
    EXPECT_EQ(text[15], "   -03   005 table");
    EXPECT_EQ(text[16], "    05   012 : X*2+1" + std::string(75, ' '));
    EXPECT_EQ(text.size(), 17u);

    // These are taken before the scramble wipes them. MPTAB(1, 7) is about -0.008638 and is
    // expected back as -0.00864.
    const float rc5 = RCTAB(1, 5), mp7 = MPTAB(1, 7);
    scramble();
    read_text("M.GRP", slurp("M.GRP"), REGROUP);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(NEG(), 2);
    EXPECT_EQ(NRC(), 1);
    EXPECT_EQ(NMP(), 1);
    EXPECT_EQ(EGTAB(2, 20), 80);
    EXPECT_EQ(RCTAB(1, 5), rounded(rc5));
    EXPECT_EQ(MPTAB(1, 7), rounded(mp7));
    EXPECT_EQ(MPFUN(1, 26), 2);
    EXPECT_EQ(EGTAB(3, 1), 9); // groups above the counts keep their values
    (void)fio::write_line(10, "");
    // The two literals form one string: the messages of writing and reading share a console line.
    EXPECT_EQ(console->lines.back(), " Writing  2-Eg,  1-RC  1-MP and list of functs completed"
                                     " Reading  2-Eg,  1-RC  1-MP groups completed");
}

TEST_F(FilesGroups, TheFunctionHeadingMustBeThere) {
    const Lines text = lines_of(write_file("M.GRP", WREGROUP));
    EXPECT_EQ(text.back(), " Index_RPN_Function");
    std::string cut;
    // The last two lines, the heading and the one before it, are left out, which leaves the 13
    // lines named in the message.
    for (size_t k = 0; k + 2 < text.size(); ++k) cut += text[k] + "\n";
    scramble();
    read_text("C.GRP", cut, REGROUP);
    EXPECT_EQ(messages(), Lines{"6:Incompatible format for GROUPs C.GRP ends after line 13; the "
                                "model is kept as it was."});
    // The group tables in the cut file are complete, yet the 0 and the 9 of the scramble remain:
    // nothing is stored until the whole file has been accepted.
    EXPECT_EQ(NMP(), 0); // nothing of the file is taken
    EXPECT_EQ(MPFUN(1, 2), 9);
}

TEST_F(FilesGroups, CountsBeyondTheTablesAreRefused) {
    // Each case puts one count just past its limit: 9 of 8, 16 of 15 and 6 of 5. The text ends at
    // that line, so the refusal rests on the counts alone.
    const struct {
        const char* counts;
        std::string message;
        const char* refusal;
    } cases[] = {
        {"9 1 1", fio::listed(" MAX.E-GROUPS=", 8), "E-group count 9 is beyond the 8 E-groups"},
        {"1 16 1", fio::listed(" MAX.RC-GROUPS=", 15),
         "RC-group count 16 is beyond the 15 RC-groups"},
        {"1 1 6", fio::listed(" MAX.MP-GROUPS=", 5), "MP-group count 6 is beyond the 5 MP-groups"},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        read_text("B.GRP", std::string(" X\n") + c.counts + "\n", REGROUP);
        EXPECT_EQ(console->lines,
                  (Lines{c.message, " ERROR: line 2 of B.GRP: " + std::string(c.refusal) +
                                        " a model holds; the model is kept as it was."}));
        EXPECT_EQ(NEG(), 2);
        EXPECT_EQ(EGTAB(1, 2), 2);
    }
}

class FilesEpar : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        // Group 1: a pipe kind cut to three parameters; group 2: the heat exchanger, whose
        // slots 14 and 15 hold pipe numbers; group 3: a kind without parameters.
        EGTAB(1, 1) = 1, EGTAB(2, 1) = 11, EGTAB(3, 1) = 12;
        // NEPK sets how many parameters are written for a kind, here 3 for kind 1 and none for
        // kind 12.
        NEPK(1) = 3, NEPK(12) = 0;
        NE = 3;
        IEGE(1) = 1, IEGE(2) = 2, IEGE(3) = 3;
        for (int32_t c = 1; c <= 15; ++c) {
            EPAR(1, c) = 0.5f * float(c);
            EPAR(2, c) = -3.14159f * float(c);
        }
        // The words of EPAR are real numbers, so an integer slot has to be set through its word; a
        // plain assignment would store 12.0 instead.
        seti(EPAR.word(2, 14), 12);
        seti(EPAR.word(2, 15), 0);
    }
};

TEST_F(FilesEpar, IntegerSlotsAndPerKindCounts) {
    const float e2s1 = EPAR(2, 1);
    const Lines text = lines_of(write_file("M.EPA", WREPAR));
    // Four lines of heading and one for each of the three elements.
    ASSERT_EQ(text.size(), 7u);
    EXPECT_EQ(text[0], "");
    EXPECT_EQ(text[1], "      3 -auxilliary parameters of elements");
    EXPECT_EQ(text[3], " Index  ENAlpha     ENBeta      EMAlpha     ");
    EXPECT_EQ(text[4], "     1   0.500E+00   0.100E+01   0.150E+01  ");
    EXPECT_EQ(text[5].size(), 7u + 15u * 12u + 1u);
    // Seven characters of index and 13 columns of 12 come before slot 14, whose 12 is printed as
    // an integer.
    EXPECT_EQ(text[5].substr(7 + 13 * 12), "         12           0  ");
    // An element without parameters still has its line with the index.
    EXPECT_EQ(text[6], "     3  ");
    // The 7 marks what the file does not supply: slots 1 to 3 of element 1 are read back, while
    // slot 4 keeps the mark.
    for (int32_t c = 1; c <= 15; ++c) EPAR(1, c) = EPAR(2, c) = 7.0f;
    read_text("M.EPA", slurp("M.EPA"), RELPAR);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(EPAR(1, 3), 1.5f);
    EXPECT_EQ(EPAR(1, 4), 7.0f); // beyond the kind's count
    EXPECT_EQ(EPAR(2, 1), rounded(e2s1));
    EXPECT_EQ(geti(EPAR.word(2, 14)), 12);
    EXPECT_EQ(geti(EPAR.word(2, 15)), 0);
}

// The file holds the parameters of the model's elements: a count of other elements (which would
// drop elements, or give parameters to elements the model does not have) refuses it whole.
TEST_F(FilesEpar, TheCountIsTheModelsElementCount) {
    read_text("S.EPA", "\n 2 x\n\n head\n 1 1 2 3\n 2 4\n", RELPAR);
    EXPECT_EQ(messages(), Lines{"6: ERROR: line 2 of S.EPA: element count 2 is not the 3 elements "
                                "of the model; the model is kept as it was."});
    EXPECT_EQ(NE(), 3);
    // The file offers 3 for this slot; the fixture's 0.5 * 3 = 1.5 is still there.
    EXPECT_EQ(EPAR(1, 3), 1.5f);
    console->lines.clear();
    // A very large count gets the same message, as it is measured against the elements of the
    // model.
    read_text("B.EPA", "\n 40001 x\n\n head\n", RELPAR);
    EXPECT_EQ(console->lines, Lines{" ERROR: line 2 of B.EPA: element count 40001 is not the 3 "
                                    "elements of the model; the model is kept as it was."});
    EXPECT_EQ(NE(), 3);
}

} // namespace
