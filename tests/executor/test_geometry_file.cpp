// The geometry file .PCS: written, read back, the free-form fallbacks and the capacities.
#include "executor/geometry_file.hpp"

#include "files_fixture.hpp"

#include "platform/fio/format.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::RPCS;
using korvid::executor::WPCS;

namespace {

using Ints = std::vector<int32_t>;

// Checks that points, curves, surfaces and volumes survive a trip through the geometry text file,
// and that other input is either read as a free-form list or refused. The fixture puts a small
// model into the shared tables; a test writes it out or reads prepared text over it, then compares
// counts, coordinates and connections. Because the model is there beforehand, a refused file can
// be shown to have changed nothing.
class FilesGeometry : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        // The value 1.23456 has more digits than the file keeps, so it comes back as 1.23.
        const float xyz[4][3] = {{0, 0, 0}, {1.23456f, 0, 0}, {1, -2.5f, 0}, {0, 1, 1e-4f}};
        for (int32_t i = 1; i <= 4; ++i)
            XPT(i) = xyz[i - 1][0], YPT(i) = xyz[i - 1][1], ZPT(i) = xyz[i - 1][2];
        NPT = 4;
        NCRP(1) = 2, ICR(1, 1) = 1, ICR(2, 1) = 2;
        // Three points in the order 2, 4, 3 show that the order is kept and not sorted.
        NCRP(2) = 3, ICR(1, 2) = 2, ICR(2, 2) = 4, ICR(3, 2) = 3;
        NCR = 2;
        NSFP(1) = 4;
        for (int32_t k = 1; k <= 4; ++k) ISF(k, 1) = k;
        NSF = 1;
        NVLP(1) = 8;
        // Eight corners come from four points, since the remainder starts again at point 1 when k
        // is 5.
        for (int32_t k = 1; k <= 8; ++k) IVL(k, 1) = 1 + (k - 1) % 4;
        NVL = 1;
    }
    static Ints curve(int32_t c) {
        // The count goes in front of the points, so comparing two results also compares their
        // lengths.
        Ints v{NCRP(c)};
        for (int32_t k = 1; k <= NCRP(c); ++k) v.push_back(ICR(k, c));
        return v;
    }
    static Ints counts() { return {NPT(), NCR(), NSF(), NVL()}; }
};

TEST_F(FilesGeometry, WrittenAndReadBack) {
    const Lines text = lines_of(write_file("M.PCS", WPCS));
    EXPECT_EQ(text[2], "     4 NPT (No. of points)");
    EXPECT_EQ(text[4], "     1  0.000E+00  0.000E+00  0.000E+00");
    // The fields are the curve number, its point count and then the points themselves.
    EXPECT_EQ(text[12], "    2    3     2     4     3");
    EXPECT_EQ(text[16], "    1    4     1     2     3     4");
    EXPECT_EQ(text.back(), "    1    8     1     2     3     4     1     2     3     4");
    EXPECT_TRUE(console->lines.empty());

    // The words of the tables are overwritten and the counts set to 0, so what is checked after
    // the read can only have come from the file.
    for (int32_t w = XPT.first; w <= NVLP.last; ++w) seti(w, 3);
    NPT = NCR = NSF = NVL = 0;
    read_text("M.PCS", slurp("M.PCS"), RPCS);
    EXPECT_EQ(counts(), (Ints{4, 2, 1, 1}));
    EXPECT_EQ(XPT(2), 1.23f);
    EXPECT_EQ(YPT(3), -2.5f);
    EXPECT_EQ(ZPT(4), 1e-4f);
    EXPECT_EQ(curve(1), (Ints{2, 1, 2}));
    EXPECT_EQ(curve(2), (Ints{3, 2, 4, 3}));
    EXPECT_EQ(ISF(4, 1), 4);
    EXPECT_EQ(IVL(8, 1), 4);
    EXPECT_EQ(listing->lines[0], " Read x,y,z of     4 points");
    EXPECT_EQ(listing->lines[2], "     2  0.1230E+01  0.0000E+00  0.0000E+00");
    EXPECT_EQ(listing->lines[6], "     2     3     2     4     3");
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines,
              (Lines{" read      4 X,Y,Z points correctly", " read    2 curves correctly",
                     " Reading geometry completed"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(FilesGeometry, NumbersIgnoredEntitiesInFileOrder) {
    // Entities are numbered by their place in the file: points 9 and 3 become 1 and 2, and curve 7
    // becomes curve 1. Empty surface and volume sections still have their count and heading.
    read_text("O.PCS",
              " X\n\n 2 NPT\n Index\n 9 1 1 1\n 3 2 2 2\n\n 1 NCR\n head\n 7 2 2 1\n\n 0\n "
              "head\n\n 0\n head\n",
              RPCS);
    EXPECT_EQ(counts(), (Ints{2, 1, 0, 0}));
    EXPECT_EQ(XPT(1), 1.0f);
    EXPECT_EQ(XPT(2), 2.0f);
    EXPECT_EQ(curve(1), (Ints{2, 2, 1}));
}

TEST_F(FilesGeometry, FreeFormPoints) {
    // The answer 1 picks a list of points once the text has not been recognised as a geometry
    // file.
    console->input = {"1"};
    read_text("P.TXT", "1 0.5 0.5 0\n2 1 1 1\n5 2 2 2\n0 9 9 9\n7 1 1 1\n", RPCS);
    EXPECT_EQ(messages(), (Lines{"4:Incompatible format for Point_Curve_Surfaces",
                                 "4:Read coordinates of selected POINTs I,X,Y,Z in free format"}));
    // NPT rises from 4 to the highest point number read. The line with point 0 ends the list, so
    // point 7 is not reached.
    EXPECT_EQ(NPT(), 5);
    EXPECT_EQ(XPT(1), 0.5f);
    EXPECT_EQ(ZPT(5), 2.0f);
    EXPECT_EQ(XPT(7), 0.0f); // after the line with point 0
    EXPECT_TRUE(
        console->has(" Any other number quits the operation. Please, specify number 0,1, or 2..."));
    EXPECT_TRUE(console->has(" Reading points from unit  3"));
    EXPECT_TRUE(console->has("  reading key-point    5"));
}

TEST_F(FilesGeometry, FreeFormLinesAndOtherKeys) {
    console->input = {"2"};
    read_text("L.TXT", "2 3 1\n4 1 3\n301 1 2\n", RPCS);
    // The count rises from 2 to 4 through the line for curve 4; the line for 301, beyond the 300
    // curves, does not raise it.
    EXPECT_EQ(NCR(), 4);
    EXPECT_EQ(curve(2), (Ints{2, 3, 1})); // it had three points
    EXPECT_EQ(curve(4), (Ints{2, 1, 3}));
    EXPECT_TRUE(console->has("  reading line CR    4"));

    // The answer 0 quits before the list is read, so point 1 keeps its old x of 0 and does not get
    // 5.
    console->input = {"0"};
    const Ints before = counts();
    read_text("Q.TXT", "1 5 5 5\n", RPCS);
    EXPECT_EQ(XPT(1), 0.0f);
    EXPECT_EQ(counts(), before);
}

TEST_F(FilesGeometry, CapacitiesRefuseTheFileAndKeepTheGeometry) {
    // In the later cases the sections before the bad one are sound, so the refusal comes after
    // points, and in the last case more counts, have already been read.
    const struct {
        std::string text, message, refusal;
    } cases[] = {
        {" X\n\n 301\n Index\n", fio::listed(" MAX.POINT=", 300),
         "line 3 of B.PCS: point count 301 is beyond the 300 points a model holds"},
        {" X\n\n 1\n Index\n 1 9 9 9\n\n 301\n head\n", fio::listed(" MAX.CURVE=", 300),
         "line 7 of B.PCS: curve count 301 is beyond the 300 curves a model holds"},
        {" X\n\n 1\n Index\n 1 9 9 9\n\n 1\n head\n 1 4 1 2 3 4\n",
         fio::listed(" MAX.POINTS IN CURVE=", 3),
         "line 9 of B.PCS: curve 1: point count 4 is beyond the 3 points of a curve"},
        {" X\n\n 1\n Index\n 1 9 9 9\n\n 0\n head\n\n 0\n head\n\n 11\n head\n",
         fio::listed(" MAX.VOLUME=", 10),
         "line 13 of B.PCS: volume count 11 is beyond the 10 volumes a model holds"},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        messages().clear();
        read_text("B.PCS", c.text, RPCS);
        ASSERT_EQ(console->lines.size(), 2u) << c.text;
        EXPECT_EQ(console->lines[0], c.message);
        EXPECT_EQ(console->lines[1], " ERROR: " + c.refusal + "; the model is kept as it was.");
        EXPECT_EQ(counts(), (Ints{4, 2, 1, 1}));
        // Three of the files give point 1 an x of 9. Finding 0 here shows that coordinates read
        // before the refusal did not reach the model.
        EXPECT_EQ(XPT(1), 0.0f);
        EXPECT_EQ(curve(2), (Ints{3, 2, 4, 3}));
        EXPECT_EQ(messages().size(), 1u);
    }
    // A free-form list whose second line starts with a number beyond the points.
    console->input = {"0"};
    read_text("F.TXT", "1 0 0 0\n301 1 1 1\n", RPCS);
    EXPECT_EQ(NPT(), 4);
}

} // namespace
