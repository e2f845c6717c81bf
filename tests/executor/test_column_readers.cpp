// Columns of a text table read row by row into the observation matrix.
#include "executor/column_readers.hpp"

#include "files_fixture.hpp"

#include "core/catalogue.hpp"
#include "core/command_faults.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::READCO;
using korvid::executor::REOMAT;

namespace {

using FilesColumns = korvid::test::FilesTest;

TEST_F(FilesColumns, DecimalCommasAndSeparators) {
    FileMask.set("T.TXT");
    read_text("T.TXT", "0,5 1,25\n", [](int32_t u) { READCO(u, 1, 1, 2, 0, 1); });
    EXPECT_EQ(MOP(1, 1), 0.5f);
    EXPECT_EQ(MOP(1, 2), 1.25f);
    EXPECT_EQ(QTC(2), 3);
    EXPECT_EQ(ColumnHeader.trimmed(2), "T.TXT");

    const int32_t lf[] = {1, 2}, lm[] = {3, 4};
    read_text("R.TXT", "0,5;1,25\n2\t3\n", [&](int32_t u) { REOMAT(u, lf, lm, 2, 0, 1); });
    EXPECT_EQ(MOP(1, 3), 0.5f);
    EXPECT_EQ(MOP(1, 4), 1.25f);
    EXPECT_EQ(MOP(2, 4), 3.0f);

    // READCO separates numbers as the number scanner does: a tab ends the line, which then
    // holds fewer numbers than asked for; its row fills the columns it has, the others keep
    // their values, and the warning says which lines.
    MOP(1, 1) = 5.0f;
    MOP(2, 2) = 7.0f;
    console->lines.clear();
    const int32_t warnings = core::warning_count();
    read_text("C.TXT", "0 0\n2\t3\n", [](int32_t u) { READCO(u, 1, 1, 2, 0, 1); });
    EXPECT_EQ(MOP(1, 1), 0.0f);
    EXPECT_EQ(MOP(2, 1), 2.0f);
    EXPECT_EQ(MOP(2, 2), 7.0f);
    EXPECT_EQ(core::warning_count(), warnings + 1);
    EXPECT_TRUE(console->has(" WARNING READ 7: line 2 of C.TXT holds fewer numbers than the "
                             "columns asked for: the other columns of its row keep what they "
                             "held"));

    // A comma-separated export (a word with a point and a comma, or two commas) takes its commas
    // as separators; blank lines are passed over.
    const int32_t lf3[] = {1, 2, 3}, lm3[] = {1, 2, 3};
    read_text("E.CSV", "0.0,0.3503,-0.6522\n\n1.5,2,3e-2\n0,0,0\n",
              [&](int32_t u) { REOMAT(u, lf3, lm3, 3, 0, 1); });
    EXPECT_EQ(NTC(), 3);
    EXPECT_EQ(MOP(1, 2), 0.3503f);
    EXPECT_EQ(MOP(1, 3), -0.6522f);
    EXPECT_EQ(MOP(2, 1), 1.5f);
    EXPECT_EQ(MOP(2, 3), 0.03f);
    EXPECT_EQ(MOP(3, 2), 0.0f);
    // Decimal points and decimal commas in one file that is not comma-separated: every comma is
    // a point.
    read_text("M.TXT", "1.0 0,25 3\n2.0 0,5 4\n", [&](int32_t u) { REOMAT(u, lf3, lm3, 3, 0, 1); });
    EXPECT_EQ(NTC(), 2);
    EXPECT_EQ(MOP(1, 2), 0.25f);
    EXPECT_EQ(MOP(1, 3), 3.0f);
    EXPECT_EQ(MOP(2, 2), 0.5f);
}

// Logs that cannot fill the columns asked for, read after a file that did: every one is refused
// whole, and no column keeps a mixture of the two files.
TEST_F(FilesColumns, ALogThatCannotFillItsColumnsIsRefusedWhole) {
    const int32_t lf[] = {1, 2, 3}, lm[] = {1, 2, 3};
    std::string good;
    for (int i = 0; i < 20; ++i)
        good += fio::fmt("(3F8.3)", float(i), 0.5f * float(i), 1.0f) + "\n";
    struct Case {
        const char* what;
        std::string text;
        int32_t first;
    };
    const Case cases[] = {
        {"a header line read as data", "time;inlet;outlet\n1;2;3\n", 1},
        {"a line without a number", "1 2 3\nx\n", 1},
        {"two decimal points in a word", "0.1.2 3 4\n", 1},
        {"a unit glued to a number", "1 2s 3\n", 1},
    };
    for (const Case& c : cases) {
        read_text("GOOD.TXT", good, [&](int32_t u) { REOMAT(u, lf, lm, 3, 0, 1); });
        ASSERT_EQ(NTC(), 20);
        console->lines.clear();
        new_command_line(); // a fault is said once for its line
        read_text("BAD.TXT", c.text, [&](int32_t u) { REOMAT(u, lf, lm, 3, 0, c.first); });
        EXPECT_EQ(NTC(), 20) << c.what;
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(MOP(i, 1), float(i - 1)) << c.what;
            EXPECT_EQ(MOP(i, 2), 0.5f * float(i - 1)) << c.what;
        }
        ASSERT_FALSE(console->lines.empty()) << c.what;
        EXPECT_NE(console->lines[0].find(" ERROR: line "), std::string::npos) << c.what;
        EXPECT_NE(console->lines[0].find("the model is kept as it was"), std::string::npos)
            << c.what;
    }
}

TEST_F(FilesColumns, HeaderWordsBecomeColumnKinds) {
    MOP(2, 3) = 0.0f;
    read_text("H.TXT", "run 7\nTime Temperature1 Pressure Extra\n0 20 1 9\n1 21 0\n",
              [](int32_t u) { READCO(u, 1, 1, 3, 2, 3); });
    EXPECT_EQ(QTC(1), 10);
    EXPECT_EQ(QTC(2), 11);
    EXPECT_EQ(QTC(3), 12);
    EXPECT_EQ(column_kind_name(10), "Time    ");
    EXPECT_EQ(column_kind_name(11), "Tempera1");
    EXPECT_EQ(column_kind_name(12), "Pressure");
    EXPECT_EQ(MOP(2, 2), 21.0f);
    EXPECT_EQ(MOP(2, 3), 0.0f);
    EXPECT_EQ(MOP(1, 4), 0.0f); // table column 4 is not requested
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines, Lines{" Reading   2 points into 1 curve done"});

    // With the data from line 1 the header line is never read.
    QTC(1) = 1;
    read_text("H.TXT", "Time Temperature1\n", [](int32_t u) { READCO(u, 1, 1, 2, 1, 1); });
    EXPECT_EQ(QTC(1), 1);
}

TEST_F(FilesColumns, RowCountsOfTheTwoReaders) {
    NTC = 200;
    std::string table;
    for (int32_t r = 1; r <= 50; ++r)
        table += std::to_string(2 * r) + " " + std::to_string(r) + "\n";
    read_text("L.TXT", table, [](int32_t u) { READCO(u, 1, 1, 2, 0, 1); });
    EXPECT_EQ(NTC(), 200);

    const int32_t lf[] = {2, 1, 1}, lm[] = {2, 1, 11};
    read_text("L.TXT", "head\n" + table, [&](int32_t u) { REOMAT(u, lf, lm, 3, 0, 2); });
    EXPECT_EQ(NTC(), 50);
    EXPECT_EQ(STEP(), 50);
    EXPECT_EQ(DT(), 2.0f);
    EXPECT_EQ(MOP(50, 2), 50.0f);
    EXPECT_EQ(console->lines.back(),
              " Reading  50 points into 1 curve done Reading  50 points done.");
}

TEST_F(FilesColumns, FailuresKeepTheRowCount) {
    NTC = 5;
    read_text("S.TXT", "1\n2\n", [](int32_t u) { READCO(u, 1, 1, 1, 0, 5); });
    read_text("S.TXT", "1\n2\n", [](int32_t u) { READCO(u, 1, 11, 1, 0, 1); });
    const int32_t lf[] = {1}, lm[] = {1};
    read_text("S.TXT", "1\n", [&](int32_t u) { REOMAT(u, lf, lm, 1, 0, 3); });
    EXPECT_EQ(console->lines,
              (Lines{" Unable read data, point:    3 (S.TXT ends after line 2)",
                     " Unable read data, point:    1 (column 11 is beyond the 10 of the matrix)",
                     " Unable read data, point:    2 (S.TXT ends after line 1)"}));
    EXPECT_EQ(NTC(), 5);
    EXPECT_EQ(MOP(1, 1), 0.0f);
}

} // namespace
