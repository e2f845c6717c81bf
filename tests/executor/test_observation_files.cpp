// The observation matrix as .DAT and .TXT files, and one table column mapped onto its grid.
#include "executor/observation_files.hpp"

#include "files_fixture.hpp"

#include "core/catalogue.hpp"
#include "platform/fio/format.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::READTC;
using korvid::executor::REDAT;
using korvid::executor::WRDAT;
using korvid::executor::WRTC;

namespace {

class FilesObservation : public korvid::test::FilesTest {
  protected:
    // A grid of n rows at times 0, step, 2 step, ...
    static void grid(int32_t n, float step) {
        NTC = n;
        for (int32_t i = 1; i <= n; ++i) MOP(i, 1) = float(i - 1) * step;
    }
};

TEST_F(FilesObservation, DatWrittenAndReadBack) {
    grid(3, 0.5f);
    for (int32_t i = 1; i <= 3; ++i) MOP(i, 2) = 1.23456f * float(i), MOP(i, 10) = -float(i);
    QTC(1) = 1, QTC(2) = 2, QTC(10) = 19;
    const Lines text = lines_of(write_file("M.DAT", WRDAT));
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0].substr(0, 30), "   Row    Time        KVD     ");
    EXPECT_EQ(text[0].size(), 6u + 10u * 12u);
    EXPECT_EQ(text[1].substr(0, 28), "               1           2");
    EXPECT_EQ(text[3].substr(0, 30), "     2  0.5000E+00  0.2469E+01");
    for (int32_t w = MOP.first; w <= MOP.word(3, 10); ++w) setr(w, 7.0f);
    QTC(2) = 0, NTC = 1, DT = 9.0f;
    read_text("M.DAT", slurp("M.DAT"), REDAT);
    EXPECT_EQ(NTC(), 3);
    EXPECT_EQ(QTC(2), 2);
    EXPECT_EQ(QTC(10), 19);
    EXPECT_EQ(MOP(2, 2), 2.469f);
    EXPECT_EQ(MOP(3, 10), -3.0f);
    EXPECT_EQ(DT(), 0.5f);
    EXPECT_EQ(STEP(), 3);
    EXPECT_EQ(plots(), Lines{"GRANGE(2)"});
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines, Lines{" Writing      3-observation points completed"
                                    " Reading     3-rows of observation matrix completed"});
}

TEST_F(FilesObservation, DatWithoutARisingTimeKeepsTheTimeStep) {
    STEP = 10, DT = 0.25f;
    read_text("ONE.DAT", "head\n 1 1 1 1 1 1 1 1 1 1\n 1 5 0 0 0 0 0 0 0 0 0\n", REDAT);
    read_text("FALL.DAT",
              "head\n 1 1 1 1 1 1 1 1 1 1\n 1 5 0 0 0 0 0 0 0 0 0\n 2 4 0 0 0 0 0 0 0 0 0\n",
              REDAT);
    EXPECT_EQ(NTC(), 2);
    EXPECT_EQ(STEP(), 10);
    EXPECT_EQ(DT(), 0.25f);
    EXPECT_TRUE(plots().empty());
}

TEST_F(FilesObservation, DatBadValuesAndLongFiles) {
    grid(5, 1.0f);
    const float first = MOP(1, 1);
    read_text("BAD.DAT", "head\n 1 1 1 1 1 1 1 1 1 1\n 1 9 0 0 0 0 0 0 0 0 0\n 2 x\n", REDAT);
    EXPECT_EQ(messages(), Lines{"6:Incompatible data for OBSERVATION MATRIX Line 4 of BAD.DAT "
                                "cannot be read; the model is kept as it was."});
    EXPECT_EQ(NTC(), 5);
    EXPECT_EQ(MOP(1, 1), first); // nor the rows before

    std::string big = "head\n 1 1 1 1 1 1 1 1 1 1\n";
    for (int32_t i = 1; i <= 8200; ++i)
        big.append(std::to_string(i)).append(" 1 2 3 4 5 6 7 8 9 10\n");
    // More rows than the matrix holds: the file is not one the matrix was written to.
    console->lines.clear();
    read_text("BIG.DAT", big, REDAT);
    EXPECT_EQ(NTC(), 5);
    EXPECT_EQ(console->lines.back(), " ERROR: line 8195 of BIG.DAT: more rows than the 8192 a "
                                     "model holds; the model is kept as it was.");
}

TEST_F(FilesObservation, TimeCurveFile) {
    grid(2, 0.5f);
    MOP(2, 4) = 3.0f;
    EXPECT_EQ(write_file("C.TXT", [](int32_t u) { WRTC(u, 4); }),
              "   2(Number of points)\n  0.0000E+00  0.0000E+00\n  0.5000E+00  0.3000E+01\n");
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines, Lines{" Writing    2 points of TC-curve 4 completed"});
}

TEST_F(FilesObservation, TableAveragedWhenDense) {
    grid(100, 1.0f);
    MOP(100, 3) = -5.0f;
    FileMask.set("DENSE.TXT");
    std::string table = "x y\n";
    for (int32_t k = 0; k < 1000; ++k) {
        const float x = 0.05f + 0.1f * float(k);
        table += fio::fmt("(F9.3,';',F9.3)", x, 2.0f * x + 1.0f) + "\n";
    }
    read_text("DENSE.TXT", table, [](int32_t u) { READTC(u, 1, 2, 3, 2); });
    // Row J: the mean of the lines with J - 1 <= x < J, the line that closes a row (the first
    // past it) added to no row: ten lines in row 1, nine in the others.
    EXPECT_NEAR(MOP(1, 3), 2.0f, 1e-4f);
    EXPECT_NEAR(MOP(2, 3), 2.0f * 1.55f + 1.0f, 1e-4f);
    EXPECT_NEAR(MOP(99, 3), 2.0f * 98.55f + 1.0f, 1e-3f);
    EXPECT_EQ(MOP(100, 3), -5.0f);
    EXPECT_EQ(QTC(3), 3);
    EXPECT_EQ(ColumnHeader.trimmed(3), "DENSE.TXT");
    EXPECT_EQ(console->lines[0],
              " N-data rows=  1001 is greater than  100, therefore summing algorithm");
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines[1], " Reading   991-rows into 3 curve done");
}

// Dense tables whose x runs on the grid's own times, from its first time on, with gaps and
// lines before the grid: every row is the mean of its own lines but the one that closed the row
// before (on the row's own time), a row without lines keeps its value.
TEST_F(FilesObservation, DenseTableOnTheGridTimes) {
    struct Case {
        const char* what;
        float x0, dx;
        int32_t count;
        float gap_from, gap_to; // lines with x in [from, to) are left out
    };
    const Case cases[] = {
        {"from the first grid time", 0.0f, 0.25f, 400, 0, 0},
        {"lines before the grid", -2.0f, 0.25f, 408, 0, 0},
        {"a gap of three rows", 0.0f, 0.25f, 400, 40.0f, 43.0f},
    };
    for (const Case& c : cases) {
        grid(100, 1.0f);
        for (int32_t j = 1; j <= 100; ++j) MOP(j, 4) = -7.0f;
        std::string table;
        for (int32_t k = 0; k < c.count; ++k) {
            const float x = c.x0 + c.dx * float(k);
            if (x >= c.gap_from && x < c.gap_to) continue;
            table += fio::fmt("(2F10.3)", x, 3.0f * x) + "\n";
        }
        read_text("ONGRID.TXT", table, [](int32_t u) { READTC(u, 1, 2, 4, 1); });
        for (int32_t j = 1; j <= 99; ++j) {
            const float t = float(j - 1);
            // Row 1 has its 4 lines; each later row the 3 after the one on its time.
            const float expected = t >= c.gap_from && t < c.gap_to ? -7.0f
                                   : j == 1                        ? 3.0f * 0.375f
                                                                   : 3.0f * (t + 0.5f);
            EXPECT_NEAR(MOP(j, 4), expected, 1e-3f) << c.what << ", row " << j;
        }
        EXPECT_EQ(MOP(100, 4), -7.0f) << c.what;
        console->lines.clear();
    }
}

TEST_F(FilesObservation, TableInterpolatedWhenSparse) {
    grid(100, 1.0f);
    std::string table;
    for (int32_t k = 0; k < 150; ++k) {
        const float x = 0.66f * float(k);
        table += fio::fmt("(2E16.8)", x, 0.5f * x * x - x + 2.0f) + "\n";
    }
    read_text("SPARSE.TXT", table, [](int32_t u) { READTC(u, 1, 2, 5, 1); });
    EXPECT_EQ(console->lines[0],
              " N-data rows=   150 is not so big, therefore regression interpolation is activated");
    for (int32_t j : {1, 2, 37, 99}) {
        const float t = float(j - 1);
        EXPECT_NEAR(MOP(j, 5), 0.5f * t * t - t + 2.0f, 2e-3f * (1.0f + t * t)) << j;
    }
}

TEST_F(FilesObservation, FirstRowsFromTheZeroStartPoints) {
    grid(10, 1.0f);
    for (int32_t i = 1; i <= 10; ++i) MOP(i, 2) = 9.0f;
    read_text("TWO.TXT", "0.5 1\n1.5 2\n", [](int32_t u) { READTC(u, 1, 2, 2, 1); });
    EXPECT_EQ(MOP(1, 2), 0.0f);
    EXPECT_NEAR(MOP(2, 2), 5.0f / 3.0f, 1e-5f);
    EXPECT_EQ(MOP(3, 2), 9.0f); // beyond the last x
}

TEST_F(FilesObservation, TableRefusals) {
    const std::string refused =
        " Unable interpolate data into observation matrix having    1-rows.";
    grid(1, 1.0f);
    read_text("T.TXT", "1 2\n", [](int32_t u) { READTC(u, 1, 2, 2, 1); });
    EXPECT_EQ(console->lines, Lines{refused});
    grid(10, 1.0f);
    console->lines.clear();
    for (auto args : {std::array{1, 2, 11, 1}, std::array{0, 2, 2, 1}, std::array{1, 2, 2, 5}}) {
        read_text("T.TXT", "1 2\n2 3\n",
                  [&](int32_t u) { READTC(u, args[0], args[1], args[2], args[3]); });
    }
    EXPECT_EQ(console->lines.size(), 3u);
    EXPECT_EQ(console->lines[0].substr(0, 50), refused.substr(0, 50));
    console->lines.clear();
    MOP(1, 2) = 4.0f;
    read_text("T.TXT", "0 1\n1 x\n", [](int32_t u) { READTC(u, 1, 2, 2, 1); });
    EXPECT_EQ(console->lines.back(),
              " ERROR: line 2 of T.TXT: row 2: it holds 1 number, fewer than the 2 numbers that x "
              "at position 1 and y at position 2 need; the model is kept as it was.");
    EXPECT_EQ(MOP(1, 2), 4.0f);
}

} // namespace
