// The nodes file .NOD and the elements file .ELE: written, read back, and their bad forms.
#include "executor/elements_file.hpp"
#include "executor/nodes_file.hpp"

#include "files_fixture.hpp"

#include "core/command_faults.hpp"
#include "platform/fio/format.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::RELE;
using korvid::executor::RENOD;
using korvid::executor::WRELE;
using korvid::executor::WRNOD;

namespace {

// The value as a field of the format gives it back.
float rounded(const char* format, float v) { return std::stof(fio::fmt(format, v)); }

class FilesNodes : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        active_dofs({1, 12}); // TEMP, PRES
        const float xyz[3][3] = {
            {0.0f, 1.5f, -2.25e-3f}, {1234.5678f, -7.0f, 0.1f}, {3.0f, 4.0f, 5.0f}};
        for (int32_t i = 1; i <= 3; ++i) {
            XND(i) = xyz[i - 1][0], YND(i) = xyz[i - 1][1], ZND(i) = xyz[i - 1][2];
            IPU(i) = i == 1 ? -1 : 0;
            IPU(i + kMaxNodes) = i == 2 ? 5 : 0;
            V3(i) = 20.0f + float(i) / 3.0f;
            V3(i + kMaxNodes) = -1.0e5f * float(i);
        }
        ND = 3;
        NJPHASE = 2;
    }
    void scramble() {
        for (int32_t i = 1; i <= 3; ++i) {
            XND(i) = YND(i) = ZND(i) = V3(i) = V3(i + kMaxNodes) = 999.0f;
            IPU(i) = IPU(i + kMaxNodes) = 77;
        }
        ND = 1;
    }
};

TEST_F(FilesNodes, WrittenAndReadBackToThreeDigits) {
    struct Node {
        float x, y, z, t, p;
        int32_t st, sp;
    } before[3];
    for (int32_t i = 1; i <= 3; ++i)
        before[i - 1] = {
            XND(i), YND(i), ZND(i), V3(i), V3(i + kMaxNodes), IPU(i), IPU(i + kMaxNodes)};
    const Lines text = lines_of(write_file("M.NOD", WRNOD));
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text[0], " TEST    ");
    EXPECT_EQ(text[1], "      3      2 (Number of nodes, DOF-active)");
    EXPECT_EQ(text[2],
              " Node      X          Y          Z        IPU_____TEMP  IPU_____PRES  IPU_____");
    EXPECT_EQ(text[4], "     2  0.123E+04 -0.700E+01  0.100E+00    0  0.207E+02  5 -0.200E+06");
    scramble();
    console->lines.clear();
    read_text("M.NOD", slurp("M.NOD"), RENOD);
    EXPECT_EQ(ND(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
        const Node& b = before[i - 1];
        EXPECT_EQ(XND(i), rounded("(E11.3)", b.x)) << i;
        EXPECT_EQ(YND(i), rounded("(E11.3)", b.y)) << i;
        EXPECT_EQ(ZND(i), rounded("(E11.3)", b.z)) << i;
        EXPECT_EQ(V3(i), rounded("(E11.3)", b.t)) << i;
        EXPECT_EQ(V3(i + kMaxNodes), rounded("(E11.3)", b.p)) << i;
        EXPECT_EQ(IPU(i), b.st) << i;
        EXPECT_EQ(IPU(i + kMaxNodes), b.sp) << i;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(FilesNodes, ConsoleLinesStayOpen) {
    (void)write_file("M.NOD", WRNOD);
    read_text("M.NOD", slurp("M.NOD"), RENOD);
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines,
              Lines{" Writing      3 nodes completed Reading      3 nodes completed"});
}

TEST_F(FilesNodes, WithoutActiveKindsOnlyCoordinates) {
    active_dofs({});
    const Lines text = lines_of(write_file("M.NOD", WRNOD));
    EXPECT_EQ(text[2], " Node      X          Y          Z        IPU_____");
    EXPECT_EQ(text[3], "     1  0.000E+00  0.150E+01 -0.225E-02");
}

TEST_F(FilesNodes, SimplifiedFormat) {
    // A count on line 1 (here as a job name made of digits would give it) starts the simplified
    // layout: x, y, z and the first slot's value, free-form.
    read_text("S.NOD", "2\n1.5, 2.5 3.5 40\n-1 -2\n-3 -4\n", RENOD);
    EXPECT_EQ(ND(), 2);
    EXPECT_EQ(XND(1), 1.5f);
    EXPECT_EQ(V3(1), 40.0f);
    EXPECT_EQ(ZND(2), -3.0f); // the record went on to the next line
    EXPECT_EQ(V3(2), -4.0f);
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines, Lines{" Reading      2 nodes in simplified format completed"});

    ProblemName.set("123");
    (void)write_file("D.NOD", WRNOD);
    scramble();
    read_text("D.NOD", slurp("D.NOD"), RENOD);
    EXPECT_EQ(messages(), Lines{"6:Incompatible format for NODEs. Line 2 of D.NOD cannot be "
                                "read; the model is kept as it was."});
    EXPECT_EQ(ND(), 1);
    EXPECT_EQ(XND(1), 999.0f);
}

// A file that ends before its last node, or has a line that cannot be read, is refused whole: the
// message says where, and the model keeps every node as it was (not the nodes read before, nor
// the count the file announced).
TEST_F(FilesNodes, ShortFilesLeaveTheModelAsItWas) {
    const struct {
        const char* name;
        const char* text;
        const char* said;
    } cases[] = {
        {"S.NOD", "4\n1 2 3 4\n5 6 7 8\n", " S.NOD ends after line 3"},
        {"F.NOD", " TEST\n  2 2\n heading\n 1 1 2 3 -1 10 0 20\n 2 4 5 x\n",
         " Line 5 of F.NOD cannot be read"},
        {"E.NOD", "", " E.NOD ends after line 0"},
    };
    for (const auto& c : cases) {
        scramble();
        messages().clear();
        listing->lines.clear();
        core::new_command_line();
        read_text(c.name, c.text, RENOD);
        const std::string said = "Incompatible format for NODEs." + std::string(c.said) +
                                 "; the model is kept as it was.";
        EXPECT_EQ(messages(), Lines{"6:" + said}) << c.name;
        EXPECT_TRUE(listing->has(said)) << c.name;
        EXPECT_EQ(ND(), 1) << c.name;
        EXPECT_EQ(XND(1), 999.0f) << c.name;
        EXPECT_EQ(XND(2), 999.0f) << c.name;
        EXPECT_EQ(IPU(1), 77) << c.name;
        EXPECT_EQ(V3(1 + kMaxNodes), 999.0f) << c.name;
    }
}

// The file WRNOD writes, cut after every one of its bytes up to the last value of its last
// line: each cut file is refused and leaves the model as it was; the file without its last line
// end is read whole. (A cut inside the last value of the last line leaves a shorter number that
// cannot be told from a file whose last line has no line end.)
TEST_F(FilesNodes, EveryCutOfAWrittenFileIsRefused) {
    const std::string whole = write_file("M.NOD", WRNOD);
    const size_t last_value = whole.find_last_of(' ', whole.size() - 2) + 1;
    const int32_t faults = core::fault_count();
    int32_t refused = 0;
    for (size_t cut = 0; cut <= last_value; ++cut) {
        scramble();
        core::new_command_line();
        read_text("CUT.NOD", whole.substr(0, cut), RENOD);
        ++refused;
        ASSERT_EQ(core::fault_count(), faults + refused) << "cut after " << cut << " bytes";
        EXPECT_EQ(ND(), 1) << cut;
        for (int32_t i = 1; i <= 3; ++i) {
            EXPECT_EQ(XND(i), 999.0f) << cut;
            EXPECT_EQ(IPU(i + kMaxNodes), 77) << cut;
            EXPECT_EQ(V3(i + kMaxNodes), 999.0f) << cut;
        }
    }
    scramble();
    read_text("CUT.NOD", whole.substr(0, whole.size() - 1), RENOD);
    EXPECT_EQ(core::fault_count(), faults + refused);
    EXPECT_EQ(ND(), 3);
    EXPECT_EQ(V3(3 + kMaxNodes), rounded("(E11.3)", -3.0e5f));
}

TEST_F(FilesNodes, CountsOutsideTheCapacity) {
    console->lines.clear();
    read_text("B.NOD", " TEST\n 40001 2\n heading\n", RENOD);
    EXPECT_EQ(ND(), 3);
    EXPECT_EQ(console->lines,
              (Lines{fio::listed(" MAX.NODE=", 40000),
                     " ERROR: line 2 of B.NOD: node count 40001 is beyond the 40000 nodes a model "
                     "holds; the model is kept as it was."}));
    messages().clear();
    console->lines.clear();
    read_text("Z.NOD", " TEST\n 0 2\n heading\n", RENOD);
    EXPECT_EQ(ND(), 0);
    EXPECT_TRUE(console->lines.empty());
    EXPECT_TRUE(messages().empty());
}

class FilesElements : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        // A quadrilateral, a 20-node brick and an element whose count is stored negative.
        add({1, 2, 3, 4}, 1, 2, 3);
        std::vector<int32_t> brick;
        for (int32_t k = 1; k <= 20; ++k) brick.push_back(100 + k);
        add(brick, 2, 1, 15);
        add({7, 8, 9}, 1, 1, 1);
        MUE(3) = -3;
        ND = 120;
    }
    static void add(std::vector<int32_t> nodes, int32_t eg, int32_t mp, int32_t rc) {
        const int32_t e = NE + 1;
        if (e == 1) LUE(1) = 0;
        for (size_t k = 0; k < nodes.size(); ++k) IUE(LUE(e) + int32_t(k) + 1) = nodes[k];
        MUE(e) = int32_t(nodes.size());
        LUE(e + 1) = LUE(e) + MUE(e);
        IEGE(e) = eg, IMPE(e) = mp, IRCE(e) = rc;
        NE = e;
    }
    static std::vector<int32_t> element(int32_t e) {
        std::vector<int32_t> v{IEGE(e), IMPE(e), IRCE(e), MUE(e), LUE(e)};
        for (int32_t k = 1; k <= std::abs(MUE(e)); ++k) v.push_back(IUE(LUE(e) + k));
        return v;
    }
    static void scramble() {
        for (int32_t w = IUE.first; w <= IMPE.last; ++w)
            if (w < EPAR.first || w > EPAR.last) seti(w, 55);
        NE = 1;
    }
};

TEST_F(FilesElements, WrittenAndReadBackUnchanged) {
    const std::vector<int32_t> before[3] = {element(1), element(2), element(3)};
    const Lines text = lines_of(write_file("M.ELE", WRELE));
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text[1], "    3 (Number of elements)");
    EXPECT_EQ(text[3], "    1   1   2   3   4     1     2     3     4");
    EXPECT_EQ(text[4].size(), 141u);
    EXPECT_EQ(text[5], "    3   1   1   1  -3     7     8     9");
    scramble();
    read_text("M.ELE", slurp("M.ELE"), RELE);
    EXPECT_EQ(NE(), 3);
    for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(element(e), before[e - 1]) << e;
    EXPECT_EQ(LUE(4), 27);
    (void)fio::write_line(10, "");
    EXPECT_EQ(console->lines,
              Lines{" Writing      3 elements completed Reading      3 elements completed"});
}

TEST_F(FilesElements, NumbersIgnoredAndNodeListsContinued) {
    read_text("X.ELE", " X\n 2\n heading\n  9 1 1 1 3 5 6\n 7\n  4 2 2 2 2 8 9\n", RELE);
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(element(1), (std::vector<int32_t>{1, 1, 1, 3, 0, 5, 6, 7}));
    EXPECT_EQ(element(2), (std::vector<int32_t>{2, 2, 2, 2, 3, 8, 9}));
}

// A file that ends before its last element is refused whole: the elements read before it do not
// reach the model either.
TEST_F(FilesElements, ShortFileLeavesTheElementsAsTheyWere) {
    const std::vector<int32_t> before = element(2);
    read_text("S.ELE", " X\n 4\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 2 7 8\n 3 1 1 1 4 9\n", RELE);
    EXPECT_EQ(messages(), Lines{"6:Incompatible format for ELEMENTs S.ELE ends after line 6; the "
                                "model is kept as it was."});
    EXPECT_EQ(NE(), 3);
    EXPECT_EQ(element(2), before);
}

// The file WRELE writes, cut after every one of its bytes up to the last node of its last line:
// each cut is refused and the elements stay as they were.
TEST_F(FilesElements, EveryCutOfAWrittenFileIsRefused) {
    const std::string whole = write_file("M.ELE", WRELE);
    const std::vector<int32_t> before[3] = {element(1), element(2), element(3)};
    const size_t last_value = whole.find_last_of(' ', whole.size() - 2) + 1;
    const int32_t faults = core::fault_count();
    int32_t refused = 0;
    for (size_t cut = 0; cut <= last_value; ++cut) {
        core::new_command_line();
        read_text("CUT.ELE", whole.substr(0, cut), RELE);
        ++refused;
        ASSERT_EQ(core::fault_count(), faults + refused) << "cut after " << cut << " bytes";
        EXPECT_EQ(NE(), 3) << cut;
        for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(element(e), before[e - 1]) << cut;
    }
}

TEST_F(FilesElements, BeyondTheCapacitiesTheFileIsRefusedWhole) {
    const std::vector<int32_t> before = element(2);
    std::string big = " X\n 8001\n heading\n";
    for (int32_t e = 1; e <= 8001; ++e) {
        big.append(std::to_string(e)).append(" 1 1 1 20");
        for (int32_t k = 1; k <= 20; ++k) big.append(" ").append(std::to_string(k));
        big.append("\n");
    }
    const std::string kept = "; the model is kept as it was.";
    const struct {
        std::string text, message, refusal;
    } cases[] = {
        {" X\n 40001\n heading\n", fio::listed(" MAX.ELEMENTS=", 40000),
         " ERROR: line 2 of B.ELE: element count 40001 is beyond the 40000 elements a model holds" +
             kept},
        {" X\n 2\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 21 1\n",
         fio::listed(" MAX.NODES IN ELEMENT=", 20),
         " ERROR: line 5 of B.ELE: element 2: node count 21 is beyond the 20 nodes an element "
         "holds" +
             kept},
        {big, fio::listed(" MAX.CONNECTIVITY=", 160000),
         " ERROR: line 8004 of B.ELE: the node lists pass the 160000 entries a model holds" + kept},
        // The nodes are the model's, the groups those of their tables.
        {" X\n 2\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 2 7 121\n", "",
         " ERROR: line 5 of B.ELE: element 2: node 121 is beyond the 120 nodes of the model (read "
         "its nodes file first)" +
             kept},
        {" X\n 2\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 2 7 -121\n", "",
         " ERROR: line 5 of B.ELE: element 2: node -121 (121 marked) is beyond the 120 nodes of "
         "the model (read its nodes file first)" +
             kept},
        {" X\n 1\n heading\n 1 1 1 1 2 0 6\n", "",
         " ERROR: line 4 of B.ELE: element 1: node 0 is below 1" + kept},
        {" X\n 1\n heading\n 1 0 1 1 2 5 6\n", "",
         " ERROR: line 4 of B.ELE: element 1: E-group 0 is below 1" + kept},
        {" X\n 1\n heading\n 1 9 1 1 2 5 6\n", "",
         " ERROR: line 4 of B.ELE: element 1: E-group 9 is beyond the 8 E-groups a model holds" +
             kept},
        {" X\n 1\n heading\n 1 1 6 1 2 5 6\n", "",
         " ERROR: line 4 of B.ELE: element 1: MP-group 6 is beyond the 5 MP-groups a model holds" +
             kept},
        {" X\n 1\n heading\n 1 1 1 16 2 5 6\n", "",
         " ERROR: line 4 of B.ELE: element 1: RC-group 16 is beyond the 15 RC-groups a model "
         "holds" +
             kept},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        core::new_command_line();
        read_text("B.ELE", c.text, RELE);
        const size_t said = c.message.empty() ? 1u : 2u;
        ASSERT_EQ(console->lines.size(), said) << c.refusal;
        if (said == 2) EXPECT_EQ(console->lines[0], c.message);
        EXPECT_EQ(console->lines.back(), c.refusal);
        EXPECT_EQ(NE(), 3);
        EXPECT_EQ(element(2), before);
        EXPECT_EQ(IUE(1), 1);
    }
}

} // namespace
