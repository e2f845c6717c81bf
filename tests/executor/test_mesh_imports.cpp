// Meshes imported from COSMOS keyword files and PATRAN neutral files.
#include "executor/mesh_imports.hpp"

#include "files_fixture.hpp"

#include "core/command_faults.hpp"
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

// Feeds small COSMOS and PATRAN texts to the two readers and checks the mesh, the groups and the
// console lines that come out. Before each test a one-element mesh with easily recognized values
// is put in the model. A good file replaces that mesh, while a refused one must leave it untouched
// and name the line at fault. The COSMOS reader also carries its active groups from one import to
// the next, so tests that depend on them set them first or import in a fixed order.
class FilesImports : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        // A mesh that a refused import must leave as it was.
        ND = 2, NE = 1;
        XND(1) = 42.0f;
        // The nodes of element e are IUE(LUE(e) + 1) onwards, MUE(e) of them. LUE(2) = 2 marks the
        // end of element 1.
        LUE(1) = 0, MUE(1) = 2, IUE(1) = 1, IUE(2) = 2, LUE(2) = 2, IEGE(1) = 3;
        IMPE(1) = 4, IRCE(1) = 5;
        EGTAB(1, 1) = 14;
    }
    static Ints element(int32_t e) {
        // The order is E-, MP-, RC-group, node count, then the nodes. The mesh of SetUp reads {3,
        // 4, 5, 2, 1, 2}.
        Ints v{IEGE(e), IMPE(e), IRCE(e), MUE(e)};
        for (int32_t k = 1; k <= MUE(e); ++k) v.push_back(IUE(LUE(e) + k));
        return v;
    }
    // Compares the values planted by SetUp, so it holds only while no import in the test has
    // succeeded. The odd coordinate 42 and the entry 14 would show even a partly written import.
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
                  " E,      1,      1,      2,      3,      4\n"
                  " ACTSET,GROUP,2\n ACTSET,REAL,3\n"
                  " E,      2,      2,      5,      6,      3\n",
              READCOSM);
    // The file's six nodes replace the two of SetUp and are not added to them.
    EXPECT_EQ(ND(), 6);
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(XND(3), 1.0f);
    EXPECT_EQ(ZND(4), 0.5f);
    EXPECT_EQ(element(1), (Ints{1, 1, 1, 4, 1, 2, 3, 4}));
    // MAT is given only once, so element 2 still has MP-group 1, while GROUP and REAL were changed
    // to 2 and 3 before it.
    EXPECT_EQ(element(2), (Ints{2, 1, 3, 4, 2, 5, 6, 3}));
    // Two elements of four nodes fill 8 entries, and the offset after the last element must be set
    // as well.
    EXPECT_EQ(LUE(3), 8);
    EXPECT_TRUE(console->lines.empty());

    // The next import starts with the groups this one left.
    read_text("N.MOD", kCosmosNodes + " E, 1, 1, 2, 3\n", READCOSM);
    // This file has no ACTSET lines, so the groups 2, 1, 3 are those left by M.MOD. The line lists
    // three nodes, and the count follows from that.
    EXPECT_EQ(element(1), (Ints{2, 1, 3, 3, 1, 2, 3}));
}

// A damaged keyword file is refused with its line, and the mesh stays as it was.
TEST_F(FilesImports, CosmosRefusals) {
    // An element line with 21 nodes, one more than an element holds. The nodes from 7 on are not
    // in the file either, but the count is what gets reported.
    std::string many = " E, 1";
    for (int32_t k = 1; k <= 21; ++k) many.append(", ").append(std::to_string(k));
    const std::string groups = " ACTSET,GROUP,1\n ACTSET,MAT,1\n ACTSET,REAL,1\n";
    const std::string two = " N, 2, 1, 0, 0\n";
    // The text is the file, first is the opening console line, or empty where it is not checked,
    // and last is the closing line without its common ending.
    const struct {
        std::string text, first, last;
    } cases[] = {
        // Nodes 1..n each given once, and an element's groups given before it.
        {" N, 1, 0, 0, 0\n" + two + two, "",
         " ERROR: line 3 of B.MOD: node 2 is given again (first on line 2), nothing imported"},
        {" N, 1, 0, 0, 0\n N, 3, 0, 0, 0\n", "",
         " ERROR: line 2 of B.MOD: node 2 is not given, and the file's nodes go to 3, nothing "
         "imported"},
        {kCosmosNodes + " E, 1, 1, 2, 0\n", "", " ERROR: line 7 of B.MOD: node 0 is below 1"},
        {groups + " ACTSET,GROUP,0\n", "", " ERROR: line 4 of B.MOD: E-group 0 is below 1"},
        {kCosmosNodes + " E, 1, 1, 2, 3\n E, 3, 2, 3, 4\n", "",
         " ERROR: line 8 of B.MOD: elements must be numbered 1, 2, 3, ...: element           3 "
         "follows           1, nothing imported: number the file's elements in order"},
        {kCosmosNodes + many + "\n", fio::listed(" MAX.NODES IN ELEMENT=", 20),
         " ERROR: line 7 of B.MOD: element 1: 21 nodes are beyond the 20 nodes an element holds"},
        {kCosmosNodes + " E, 1, 1, 2, 40001\n", fio::listed(" MAX.NODE=", 40000),
         " ERROR: line 7 of B.MOD: node 40001 is beyond the 40000 nodes a model holds"},
        {kCosmosNodes + " E, 1, 1, 2, 7\n", "",
         " ERROR: line 7 of B.MOD: element 1: node 7 is beyond the 6 nodes of the file"},
        {kCosmosNodes + " N,  40001, 9, 9, 9\n", fio::listed(" MAX.NODE=", 40000),
         " ERROR: line 7 of B.MOD: node number 40001 is beyond the 40000 nodes a model holds"},
        {" N, 1, 0.5, NaN, 0\n", "",
         " ERROR: line 1 of B.MOD: y NaN is not a finite number of single precision"},
        {" N, 1, 0.5, 1\n", "", " ERROR: line 1 of B.MOD: it holds no z"},
        {" ACTSET,GROUP,99\n", "",
         " ERROR: line 1 of B.MOD: E-group 99 is beyond the 8 E-groups a model holds"},
        {" C* nothing here\n", "",
         " ERROR: no node or element lines in B.MOD (it ends after line 1), nothing imported"},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        new_command_line();
        // The groups outlive an import, so they are set for each case. Several cases have an
        // element without ACTSET lines, and these must fail for the damage tested and not for a
        // missing group.
        executor::testing::set_cosmos_groups(1, 1, 1);
        read_text("B.MOD", c.text, READCOSM);
        ASSERT_FALSE(console->lines.empty()) << c.last;
        if (!c.first.empty()) {
            EXPECT_EQ(console->lines.front(), c.first);
        }
        EXPECT_EQ(console->lines.back(), c.last + "; the model is kept as it was.");
        // Checked after every case, because a reader that stored the good lines before meeting the
        // bad one would still report the right error.
        unchanged();
    }
    // The first import of a run has no groups before a GROUP, MAT or REAL line gives them.
    console->lines.clear();
    new_command_line();
    executor::testing::set_cosmos_groups(0, 0, 0);
    read_text("B.MOD", kCosmosNodes + " ACTSET,GROUP,2\n E, 1, 1, 2, 3\n", READCOSM);
    ASSERT_FALSE(console->lines.empty());
    EXPECT_EQ(console->lines.back(), " ERROR: line 8 of B.MOD: element 1 has no MP-group (a MAT "
                                     "line) before it, nothing imported; the model is kept as it "
                                     "was.");
    unchanged();
}

// A PATRAN neutral file: title, summary, four nodes and n tetrahedra of property `property`.
std::string patran(int32_t elements, int32_t property, bool summary = true) {
    std::string f = "25       0       0       1       0       0       0       0       0\n"
                    "Two tetrahedra\n";
    // The summary gives 5 nodes and 2 elements whatever number of elements is asked for. Without
    // it the later packets start two lines earlier.
    if (summary)
        f += "26       0       0       1       5       2       0       0       0\n"
             "12-16-2024   12:00:00         3.0\n";
    const float xyz[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (int32_t n = 1; n <= 5; ++n) {
        f += fio::fmt("(I2,8I8)", 1, n, 0, 2, 0, 0, 0, 0, 0) + "\n";
        // The sign of y is turned, so node 3 is written with y = -1. That lets a test see that the
        // sign is read.
        f += fio::fmt("(3E16.9)", xyz[n - 1][0], -xyz[n - 1][1], xyz[n - 1][2]) + "\n";
        f += "1G       6       0       0  000000\n";
    }
    for (int32_t e = 1; e <= elements; ++e) {
        f += fio::fmt("(I2,8I8)", 2, e, 5, 2, 0, 0, 0, 0, 0) + "\n";
        // Only the last element gets the property asked for, the others get 2. With patran(3, 1)
        // the first two elements are good and the third is not.
        f += fio::fmt("(4I8,3E16.9)", 4, 0, e == elements ? property : 2, 0, 0.0f, 0.0f, 0.0f) +
             "\n";
        // Element e has nodes e, e + 1, 3, 4, so element 2 is {2, 3, 3, 4}. The repeated node is
        // accepted.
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
    // SetUp left 14 here, so 17 shows that the import set the entry.
    EXPECT_EQ(EGTAB(1, 1), 17);
    EXPECT_EQ(console->lines, (Lines{" X,Y,Z nodal coordinates read (     5 nodes)",
                                     " Connectivity matrix read (     2 elements)"}));
}

TEST_F(FilesImports, PatranPropertyNotTwoEndsTheElements) {
    read_text("P.NEU", patran(3, 1), READPATR);
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(EGTAB(1, 1), 17);
    ASSERT_GE(console->lines.size(), 2u);
    EXPECT_EQ(console->lines[console->lines.size() - 2],
              " Connectivity matrix read (     2 elements)");
    // What the section's early end leaves out is said.
    EXPECT_EQ(console->lines.back(), " WARNING READ 10: the elements end at line 27 (element 3 "
                                     "has the property word 1, not 2) of P.NEU: 0 node and 1 "
                                     "element packets from there on are not imported");

    // A node whose second card is not 1G ends the nodes: the packets after it are said.
    console->lines.clear();
    std::string text = patran(2, 2);
    // The nested searches find the 1G of nodes 1, 2 and 3 in turn, each starting one character
    // after the last hit.
    const size_t third = text.find("1G", text.find("1G", text.find("1G") + 1) + 1);
    text.replace(third, 2, "2G");
    read_text("N.NEU", text, READPATR);
    // Node 3 itself is kept, since its coordinates come before the bad card. Nodes 4 and 5 and
    // both elements are left out.
    EXPECT_EQ(ND(), 3);
    EXPECT_EQ(NE(), 0);
    EXPECT_EQ(console->lines.back(), " WARNING READ 10: the nodes end at line 13 (the second card "
                                     "of node 3 does not start with 1G) of N.NEU: 2 node and 2 "
                                     "element packets from there on are not imported");
}

TEST_F(FilesImports, PatranWithoutSummaryOrCutShort) {
    // Two title lines, 15 node lines, three element lines and the end packet make the 21 lines of
    // the message.
    read_text("S.NEU", patran(1, 2, false), READPATR);
    EXPECT_EQ(console->lines, Lines{" ERROR: no summary packet 26 in S.NEU (it ends after line "
                                    "21), nothing imported; the model is kept as it was."});
    unchanged();

    // A file cut short is refused where it ends, and nothing of it is imported.
    console->lines.clear();
    new_command_line();
    const std::string full = patran(1, 2);
    read_text("C.NEU", full.substr(0, full.find("1G") + 20), READPATR);
    EXPECT_EQ(console->lines, Lines{" ERROR: line 7 of C.NEU: the file ends here, before its end "
                                    "packet 99; the model is kept as it was."});
    unchanged();
    EXPECT_EQ(EGTAB(1, 1), 14);
}

// A damaged neutral file is refused with its line, and nothing of it is imported.
TEST_F(FilesImports, PatranDamageIsRefusedWithItsLine) {
    const std::string full = patran(2, 2);
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = full;
        // Only the first match is replaced. A text that does not occur makes replace throw, so an
        // edit cannot silently do nothing. The cards have fixed columns, so a replacement keeps
        // the width of the number it stands in for.
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        std::string text, said;
    } cases[] = {
        {edited(" 0.100000000E+01", "             NaN"),
         "line 9 of D.NEU: node 2: a coordinate is not a finite number of single precision"},
        {edited(" 1       2", " 1   50000"),
         "line 8 of D.NEU: node number 50000 is beyond the 40000 nodes a model holds"},
        {edited("       2       3       4\n", "       2       3       9\n"),
         "line 22 of D.NEU: element 1: node 9 is beyond the 5 nodes of the file"},
        {edited("Two tetrahedra", std::string("Two\0tetrahedra", 14)),
         "line 2 of D.NEU: it holds bytes that are no text"},
        {edited("       4       0       2       0 0.0", "       X       0       2       0 0.0"),
         "line 21 of D.NEU: element 1: its node count is no number"},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        new_command_line();
        read_text("D.NEU", c.text, READPATR);
        ASSERT_FALSE(console->lines.empty()) << c.said;
        // The last console line must match in full, with the line number and the element or node
        // where the message names one.
        EXPECT_EQ(console->lines.back(), " ERROR: " + c.said + "; the model is kept as it was.");
        unchanged();
    }
}

} // namespace
