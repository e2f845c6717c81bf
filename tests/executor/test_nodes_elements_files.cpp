// The nodes file .NOD and the elements file .ELE: written, read back, and their bad forms.
#include "executor/elements_file.hpp"
#include "executor/nodes_file.hpp"

#include "files_fixture.hpp"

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
    EXPECT_EQ(messages(), Lines{"4:Incompatible format for NODEs."});
}

TEST_F(FilesNodes, ShortFilesKeepWhatWasRead) {
    read_text("S.NOD", "4\n1 2 3 4\n5 6 7 8\n", RENOD);
    EXPECT_EQ(messages(), Lines{"4:Incompatible format for NODEs."});
    EXPECT_EQ(ND(), 4); // as announced
    EXPECT_EQ(XND(2), 5.0f);

    messages().clear();
    read_text("F.NOD", " TEST\n  2 2\n heading\n 1 1 2 3 -1 10 0 20\n 2 4 5 x\n", RENOD);
    EXPECT_EQ(messages(), Lines{"4:Incompatible format for NODEs."});
    EXPECT_EQ(XND(1), 1.0f);
    EXPECT_EQ(IPU(1), -1);
    EXPECT_EQ(V3(1 + kMaxNodes), 20.0f);

    messages().clear();
    read_text("E.NOD", "", RENOD);
    EXPECT_EQ(messages(), Lines{"4:Incompatible format for NODEs."});
}

TEST_F(FilesNodes, CountsOutsideTheCapacity) {
    console->lines.clear();
    read_text("B.NOD", " TEST\n 40001 2\n heading\n", RENOD);
    EXPECT_EQ(ND(), 3);
    EXPECT_EQ(console->lines, Lines{fio::listed(" MAX.NODE=", 40000)});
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

TEST_F(FilesElements, ShortFileKeepsTheElementsReadWhole) {
    read_text("S.ELE", " X\n 4\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 2 7 8\n 3 1 1 1 4 9\n", RELE);
    EXPECT_EQ(messages(), Lines{"4:Incompatible format for ELEMENTs"});
    EXPECT_EQ(NE(), 2);
    EXPECT_EQ(element(2), (std::vector<int32_t>{1, 1, 1, 2, 2, 7, 8}));
}

TEST_F(FilesElements, BeyondTheCapacitiesTheFileIsRefusedWhole) {
    const std::vector<int32_t> before = element(2);
    std::string big = " X\n 8001\n heading\n";
    for (int32_t e = 1; e <= 8001; ++e) {
        big.append(std::to_string(e)).append(" 1 1 1 20");
        for (int32_t k = 1; k <= 20; ++k) big.append(" ").append(std::to_string(k));
        big.append("\n");
    }
    const struct {
        std::string text, message;
    } cases[] = {
        {" X\n 40001\n heading\n", fio::listed(" MAX.ELEMENTS=", 40000)},
        {" X\n 2\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 21 1\n",
         fio::listed(" MAX.NODES IN ELEMENT=", 20)},
        {" X\n 2\n heading\n 1 1 1 1 2 5 6\n 2 1 1 1 2 7 40001\n",
         fio::listed(" MAX.NODE=", 40000)},
        {big, fio::listed(" MAX.CONNECTIVITY=", 160000)},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        read_text("B.ELE", c.text, RELE);
        EXPECT_EQ(console->lines, Lines{c.message});
        EXPECT_EQ(NE(), 3);
        EXPECT_EQ(element(2), before);
        EXPECT_EQ(IUE(1), 1);
    }
}

} // namespace
