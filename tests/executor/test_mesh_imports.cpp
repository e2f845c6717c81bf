// Meshes imported from COSMOS keyword files and PATRAN neutral files.
#include "executor/mesh_imports.hpp"

#include "files_fixture.hpp"

#include "platform/fio/format.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::READCOSM;
using korvid::executor::READPATR;

namespace {

using Ints = std::vector<int32_t>;

// Nodes 1..6 of two unit squares side by side.
const std::string kCosmosNodes = " N,      1,  0.000000E+00,  0.000000E+00,  0.000000E+00\n"
                                 " N,      2,  1.000000E+00,  0.000000E+00,  0.000000E+00\n"
                                 " N,      3,  1.000000E+00,  1.000000E+00,  0.000000E+00\n"
                                 " N,      4,  0.000000E+00,  1.000000E+00,  5.000000E-01\n"
                                 " N,      5,  2.0, 0.0, 0.0\n"
                                 " N,      6,  2.0, 1.0, 0.0\n";

class FilesImports : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        // A mesh that a refused import must leave as it was.
        ND = 2, NE = 1;
        XND(1) = 42.0f;
        LUE(1) = 0, MUE(1) = 2, IUE(1) = 1, IUE(2) = 2, LUE(2) = 2, IEGE(1) = 3;
        IMPE(1) = 4, IRCE(1) = 5;
        EGTAB(1, 1) = 14;
    }
    static Ints element(int32_t e) {
        Ints v{IEGE(e), IMPE(e), IRCE(e), MUE(e)};
        for (int32_t k = 1; k <= MUE(e); ++k) v.push_back(IUE(LUE(e) + k));
        return v;
    }
    static void unchanged() {
        EXPECT_EQ(ND(), 2);
        EXPECT_EQ(NE(), 1);
        EXPECT_EQ(XND(1), 42.0f);
        EXPECT_EQ(element(1), (Ints{3, 4, 5, 2, 1, 2}));
        EXPECT_EQ(EGTAB(1, 1), 14);
    }
};

TEST_F(FilesImports, CosmosKeywordFile) {
    read_text("M.MOD",
              " C* mesh of two quadrilaterals\n ACTSET,GROUP,1\n ACTSET,MAT,1\n ACTSET,REAL,1\n" +
                  kCosmosNodes +
                  " N,  40001, 9, 9, 9\n"
                  " E,      1,      1,      2,      3,      4\n"
                  " ACTSET,GROUP,2\n ACTSET,REAL,3\n"
                  " E,      2,      2,      5,      6,      3\n",
              READCOSM);
    EXPECT_EQ(ND(), 6);
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(XND(3), 1.0f);
    EXPECT_EQ(ZND(4), 0.5f);
    EXPECT_EQ(element(1), (Ints{1, 1, 1, 4, 1, 2, 3, 4}));
    EXPECT_EQ(element(2), (Ints{2, 1, 3, 4, 2, 5, 6, 3}));
    EXPECT_EQ(LUE(3), 8);
    EXPECT_TRUE(console->lines.empty());

    // The next import starts with the groups this one left.
    read_text("N.MOD", kCosmosNodes + " E, 1, 1, 2, 3\n", READCOSM);
    EXPECT_EQ(element(1), (Ints{2, 1, 3, 3, 1, 2, 3}));
}

TEST_F(FilesImports, CosmosRefusals) {
    std::string many = " E, 1";
    for (int32_t k = 1; k <= 21; ++k) many.append(", ").append(std::to_string(k));
    const struct {
        std::string text, message;
    } cases[] = {
        {kCosmosNodes + " E, 1, 1, 2, 3\n E, 3, 2, 3, 4\n",
         fio::listed(" ERROR: elements must be numbered 1, 2, 3, ...: element", 3, "follows", 1) +
             ", nothing imported: number the file's elements in order"},
        {kCosmosNodes + many + "\n", fio::listed(" MAX.NODES IN ELEMENT=", 20)},
        {kCosmosNodes + " E, 1, 1, 2, 40001\n", fio::listed(" MAX.NODE=", 40000)},
        {" C* nothing here\n", " ERROR: no nodes or elements in the file, nothing imported"},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        read_text("B.MOD", c.text, READCOSM);
        EXPECT_EQ(console->lines, Lines{c.message});
        unchanged();
    }
}

// A PATRAN neutral file: title, summary, four nodes and n tetrahedra of property `property`.
std::string patran(int32_t elements, int32_t property, bool summary = true) {
    std::string f = "25       0       0       1       0       0       0       0       0\n"
                    "Two tetrahedra\n";
    if (summary)
        f += "26       0       0       1       5       2       0       0       0\n"
             "12-16-2024   12:00:00         3.0\n";
    const float xyz[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (int32_t n = 1; n <= 5; ++n) {
        f += fio::fmt("(I2,8I8)", 1, n, 0, 2, 0, 0, 0, 0, 0) + "\n";
        f += fio::fmt("(3E16.9)", xyz[n - 1][0], -xyz[n - 1][1], xyz[n - 1][2]) + "\n";
        f += "1G       6       0       0  000000\n";
    }
    for (int32_t e = 1; e <= elements; ++e) {
        f += fio::fmt("(I2,8I8)", 2, e, 5, 2, 0, 0, 0, 0, 0) + "\n";
        f += fio::fmt("(4I8,3E16.9)", 4, 0, e == elements ? property : 2, 0, 0.0f, 0.0f, 0.0f) +
             "\n";
        f += fio::fmt("(10I8)", e, e + 1, 3, 4) + "\n";
    }
    return f + "99       0       0       1       0       0       0       0       0\n";
}

TEST_F(FilesImports, PatranNeutralFile) {
    read_text("M.NEU", patran(2, 2), READPATR);
    EXPECT_EQ(ND(), 5);
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(YND(3), -1.0f);
    EXPECT_EQ(element(2), (Ints{1, 1, 1, 4, 2, 3, 3, 4}));
    EXPECT_EQ(EGTAB(1, 1), 17);
    EXPECT_EQ(console->lines, (Lines{" X,Y,Z nodal coordinates read (     5 nodes)",
                                     " Connectivity matrix read (     2 elements)"}));
}

TEST_F(FilesImports, PatranPropertyNotTwoEndsTheElements) {
    read_text("P.NEU", patran(3, 1), READPATR);
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(EGTAB(1, 1), 17);
    EXPECT_EQ(console->lines.back(), " Connectivity matrix read (     2 elements)");
}

TEST_F(FilesImports, PatranWithoutSummaryOrCutShort) {
    read_text("S.NEU", patran(1, 2, false), READPATR);
    EXPECT_EQ(console->lines,
              Lines{" ERROR: no summary packet 26 in the neutral file, nothing imported"});
    unchanged();

    // The end of the file ends the import where it stands, silently.
    console->lines.clear();
    const std::string full = patran(1, 2);
    read_text("C.NEU", full.substr(0, full.find("1G") + 20), READPATR);
    EXPECT_TRUE(console->lines.empty());
    EXPECT_EQ(ND(), 1);
    EXPECT_EQ(NE(), 0);
    EXPECT_EQ(EGTAB(1, 1), 14);
}

} // namespace
