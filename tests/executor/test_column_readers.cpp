// Columns of a text table read row by row into the observation matrix.
#include "executor/column_readers.hpp"

#include "files_fixture.hpp"

#include "core/catalogue.hpp"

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

    // READCO separates numbers as the number scanner does: a tab ends the line.
    MOP(2, 2) = 7.0f;
    read_text("C.TXT", "0 0\n2\t3\n", [](int32_t u) { READCO(u, 1, 1, 2, 0, 1); });
    EXPECT_EQ(MOP(2, 1), 2.0f);
    EXPECT_EQ(MOP(2, 2), 7.0f);
}

TEST_F(FilesColumns, HeaderWordsBecomeColumnKinds) {
    read_text("H.TXT", "run 7\nTime Temperature1 Pressure Extra\n0 20 1 9\n1 21\n",
              [](int32_t u) { READCO(u, 1, 1, 3, 2, 3); });
    EXPECT_EQ(QTC(1), 10);
    EXPECT_EQ(QTC(2), 11);
    EXPECT_EQ(QTC(3), 12);
    EXPECT_EQ(column_kind_name(10), "Time    ");
    EXPECT_EQ(column_kind_name(11), "Tempera1");
    EXPECT_EQ(column_kind_name(12), "Pressure");
    EXPECT_EQ(MOP(2, 2), 21.0f);
    EXPECT_EQ(MOP(2, 3), 0.0f); // the short line left it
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
              (Lines{" Unable read data, point:    3", " Unable read data, point:    1",
                     " Unable read data, point:    2"}));
    EXPECT_EQ(NTC(), 5);
    EXPECT_EQ(MOP(1, 1), 0.0f);
}

} // namespace
