// WRITEB, READB, NAME, WRITE, READ, RTS, ROM, OPEN, MOP and CLOSE through the executor.
#include "runs_fixture.hpp"
#include "runs_link_stubs.hpp"

#include "platform/fio/file_lookup.hpp"

#include <algorithm>

using namespace korvid;
using namespace korvid::core;
using Lines = std::vector<std::string>;

namespace {

// File names typed as items keep the case the expression translator leaves them in (upper case
// up to where it stopped reading); names are compared without regard to case.
class ModelFiles : public korvid::test::RunsTest {
  protected:
    static std::string up(std::string s) {
        for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    static std::string file(const std::string& name) {
        return fio::find_in_current(name).value_or("");
    }
    void SetUp() override {
        RunsTest::SetUp();
        test::stub_calls().clear();
    }
    // The noted call of a stand-in; empty when the real routine ran instead.
    static std::string called(std::string_view routine) {
        for (const std::string& c : test::stub_calls())
            if (c.rfind(std::string(routine) + " ", 0) == 0) return c;
        return {};
    }
};

TEST_F(ModelFiles, BinaryModelUnderANameRoundTrips) {
    NE = 5;
    exec("WRITEB meshnamelong,0");
    EXPECT_EQ(up(ProblemName.trimmed()), "MESHNAME") << "the first 8 characters";
    EXPECT_EQ(up(console->lines.back()), " WRITING DATABASE TO MESHNAME.BIN");
    ASSERT_FALSE(file("MESHNAME.BIN").empty());
    NE = 9;
    ProblemName.set("OTHER");
    exec("READB MESHNAME");
    EXPECT_EQ(NE(), 5);
    EXPECT_EQ(up(console->lines.back()), " READING [MESHNAME.BIN] COMPLETED.");
    EXPECT_FALSE(fio::is_open(3));
    // The whole database is a larger file than the compact form.
    exec("WRITEB WHOLE,1");
    EXPECT_GT(std::filesystem::file_size(file("WHOLE.BIN")),
              std::filesystem::file_size(file("MESHNAME.BIN")));
}

TEST_F(ModelFiles, ForeignOrMissingBinaryModelChangesNothing) {
    const int32_t header[2] = {0, 12345};
    put("ALIEN.BIN", std::string(reinterpret_cast<const char*>(header), sizeof header));
    NE = 4;
    ProblemName.set("KEPT");
    exec("READB ALIEN");
    EXPECT_EQ(console->lines.back(), " Failed. Inconsistent database       12345");
    EXPECT_EQ(NE(), 4);
    // Neither a refused nor a missing file renames the problem; the missing one is said.
    console->lines.clear();
    exec("READB NOSUCH");
    EXPECT_EQ(console->lines, Lines{" ERROR: NOSUCH.BIN is not read: there is no such file; the "
                                    "model is kept as it was."});
    EXPECT_EQ(ProblemName.trimmed(), "KEPT");
    EXPECT_FALSE(exists("NOSUCH.BIN"));
    EXPECT_FALSE(fio::is_open(3));
}

TEST_F(ModelFiles, WriteNamesTheProblemAndReportsTheFile) {
    exec("WRITE 1,MESH");
    EXPECT_EQ(up(ProblemName.trimmed()), "MESH");
    EXPECT_FALSE(file("MESH.NOD").empty());
    EXPECT_EQ(up(console->lines.back()), ", FILE [MESH.NOD] IS CLOSED.");
    EXPECT_EQ(up(StartFile.trimmed()), "MESH.NOD");
    exec("WRITE 7,CURVE,1");
    EXPECT_EQ(slurp(file("CURVE.TXT")), "") << "the time column writes nothing";
    EXPECT_EQ(up(console->lines.back()), ", FILE [CURVE.TXT] IS CLOSED.");
    exec("WRITE 7,CURVE2,3");
    EXPECT_EQ(slurp(file("CURVE2.TXT")).substr(0, 13), " t[s]     C2\n");
    if (std::string c = called("WRTC"); !c.empty()) {
        EXPECT_EQ(c, "WRTC 3 3");
    }
    // A kind without a file is refused whole: the problem keeps its name.
    exec("WRITE 8,OTHER");
    EXPECT_EQ(up(ProblemName.trimmed()), "CURVE2");
    EXPECT_EQ(console->lines.back(),
              " WRITE: item 1 (8) names no file kind; file kinds are 1 to 7: nothing is written");
    EXPECT_FALSE(fio::is_open(3));
}

TEST_F(ModelFiles, ReadOpensTheDataFileAndDispatchesOnType) {
    put("DATA.TXT", "1 2\n");
    // A kind of file no reader takes is said, and nothing is opened.
    exec("READ 12,data.txt");
    EXPECT_EQ(console->lines.back(),
              " READ: item 1 (12) names no file kind; file kinds are 1 to 11: nothing is read");
    exec("READ 6,data.txt");
    EXPECT_EQ(up(FileMask.trimmed()), "DATA.TXT");
    EXPECT_FALSE(fio::is_open(3));
    exec("READ 7,DATA.TXT,2,3,4,1,5");
    if (std::string c = called("READCO"); !c.empty()) {
        EXPECT_EQ(c, "READCO 3 2 3 4 1 5");
    }
    exec("R 11,DATA.TXT,9,2");
    if (std::string c = called("READCONC"); !c.empty()) {
        EXPECT_EQ(c, "READCONC 3 9 2");
    }
    EXPECT_FALSE(fio::is_open(3));
}

TEST_F(ModelFiles, TimeStepImportNumbersTheFile) {
    put("Z0000007.RES", "title\n0\n\n\n");
    exec("RTS Z0000000.RES,7,0,2");
    EXPECT_EQ(up(FileMask.trimmed()), "Z0000007.RES");
    EXPECT_EQ(up(console->lines.back()), " OPENING FILE [Z0000007.RES] AND IMPORTING TEMP")
        << "the DOF kind is at least 1";
    if (std::string c = called("READCONC"); !c.empty()) {
        EXPECT_EQ(c, "READCONC 3 1 2");
    }
    EXPECT_FALSE(fio::is_open(3));
}

TEST_F(ModelFiles, ColumnsOfATable) {
    put("T.TXT", "1 2\n");
    for (const char* line : {"ROM T.TXT,0,1,11", "ROM T.TXT,0,0,2", "ROM T.TXT,0,1,0"}) {
        console->lines.clear();
        exec(line);
        EXPECT_EQ(console->lines, Lines{" Wrong no of columns or first row index"}) << line;
    }
    exec("ROM MISSING.TXT,0,1,1,1,2");
    EXPECT_TRUE(called("REOMAT").empty());
    EXPECT_FALSE(exists("MISSING.TXT")) << "a missing table is not created";
    put("T.TXT", "a b\n1 2\n");
    exec("REOMAT T.TXT,1,3,2,2,4,5,6");
    EXPECT_EQ(up(FileMask.trimmed()), "T.TXT");
    if (std::string c = called("REOMAT"); !c.empty()) {
        EXPECT_EQ(c, "REOMAT 3 2>4;5>6; 2 1 3");
    }
    EXPECT_FALSE(fio::is_open(3));
}

TEST_F(ModelFiles, BatchUnitsOpenAndClose) {
    for (const char* line : {"OPEN 10,B.TXT", "OPEN 0,B.TXT"}) {
        exec(line);
        EXPECT_EQ(console->lines.back(), " This unit cannot be opened as a batch");
    }
    put("B.TXT", "PT 1,2\nPT 3,4\n");
    exec("OPEN 12,B.TXT");
    EXPECT_TRUE(plotted("SHOWBEG 12 0"));
    std::string line;
    ASSERT_TRUE(fio::read_line(12, line).ok());
    EXPECT_EQ(line, "PT 1,2") << "shown, then read from its start";
    exec("MOP B.TXT");
    EXPECT_TRUE(fio::is_open(7));
    EXPECT_FALSE(fio::is_open(12)) << "a file is never open on two units";
    for (const char* l : {"CLOSE 10", "CLOSE -1"}) {
        exec(l);
        EXPECT_EQ(console->lines.back(), " Closing this unit is not allowed");
    }
    exec("CLOSE 7");
    EXPECT_FALSE(fio::is_open(7));
    EXPECT_TRUE(plotted("SHOWUNIT 10 0"));
}

// A unit that is one of kvd's windows (here the information window, unit 11) keeps writing its
// lines there: a file opened on it would receive them in place of its own text.
TEST_F(ModelFiles, WindowUnitsAreNoBatchUnits) {
    auto window = std::make_shared<test::Console>();
    fio::bind(11, window);
    put("FIT.CMD", "IDMSER 4,N,M\n");
    console->lines.clear();
    exec("OPEN 11,FIT.CMD");
    EXPECT_EQ(console->lines,
              Lines{" This unit cannot be opened as a batch: it holds the information window"});
    EXPECT_FALSE(plotted("SHOWBEG 11 0"));
    (void)fio::write_line(11, " No. of steps= 400");
    EXPECT_EQ(window->lines, Lines{" No. of steps= 400"});
    EXPECT_EQ(slurp("FIT.CMD"), "IDMSER 4,N,M\n");
    fio::bind(11, nullptr);
}

TEST_F(ModelFiles, NameTakesEightCharacters) {
    exec("NAME ABCDEFGHIJ");
    EXPECT_EQ(up(ProblemName.trimmed()), "ABCDEFGH");
    exec("NAMEPR P2");
    EXPECT_EQ(up(ProblemName.trimmed()), "P2");
}

} // namespace
