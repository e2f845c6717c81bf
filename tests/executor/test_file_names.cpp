// Opening a named file on a unit, numbered file names and lines made readable as numbers.
#include "executor/file_names.hpp"

#include "../other_user.hpp"
#include "files_fixture.hpp"

#include "core/command_faults.hpp"

#include <filesystem>
#include <unistd.h>

using namespace korvid;
using korvid::executor::FILINUM;
using korvid::executor::FOPEN;
using korvid::executor::LINETAB;

namespace {

// Drives FOPEN, FILINUM and LINETAB against real files in a test folder and checks both the result
// and the words put on the console. A test puts files in place, calls FOPEN with a unit and a
// name, then reads the unit back to learn which file was taken, since the contents differ from
// folder to folder. The name goes in by reference, so tests also check when it comes back changed.
// What FOPEN does after a failed open depends on a file chooser shared by the whole program, and
// clearing it after each test keeps one test's answer from reaching the next. FILINUM and LINETAB
// only edit strings and are checked from short examples.
class FilesFopen : public korvid::test::FilesTest {
  protected:
    void TearDown() override {
        // The chooser outlives a test body, so clearing it here also covers a test that an ASSERT
        // ended early, before its own reset.
        executor::set_file_chooser(nullptr);
        FilesTest::TearDown();
    }
    // The first line of what is open on the unit.
    static std::string first_line(int32_t unit) {
        // The read status is dropped: a failed read shows only as text that differs from the
        // expected line.
        std::string line;
        (void)fio::read_line(unit, line);
        return line;
    }
};

TEST_F(FilesFopen, CurrentFolderFirstThenFiles) {
    put("BOTH.NOD", "here\n");
    put("FILES/BOTH.NOD", "files\n");
    put("FILES/ONLY.NOD", "files only\n");
    std::string name = "BOTH.NOD";
    FOPEN(3, name);
    EXPECT_EQ(first_line(3), "here");
    name = "ONLY.NOD";
    FOPEN(3, name);
    EXPECT_EQ(first_line(3), "files only");
    // The file is opened where it lies in FILES; no copy or empty file of that name may appear in
    // the current folder.
    EXPECT_FALSE(exists("ONLY.NOD"));
    // The message shows the name in a field of 20, so an 8-character name gets 12 blanks. The name
    // may not be longer than 20, because the unsigned difference would wrap round.
    const auto field20 = [](std::string n) { return n.append(20 - n.size(), ' '); };
    EXPECT_EQ(console->lines,
              (Lines{" Opening file " + field20("BOTH.NOD") + " on unit  3",
                     " Opening " + field20("ONLY.NOD") + " (directory /FILES) on unit  3"}));
}

TEST_F(FilesFopen, MissingFileIsCreatedEmptyInTheCurrentFolder) {
    std::string name = "  NEW.NOD  ";
    FOPEN(3, name);
    EXPECT_TRUE(fio::is_open(3));
    EXPECT_TRUE(exists("NEW.NOD"));
    std::string line;
    EXPECT_TRUE(fio::read_line(3, line).eof());
    EXPECT_EQ(name, "  NEW.NOD  "); // NAME changes only on the fallback
}

TEST_F(FilesFopen, NameWithAFolderIsNeverLookedUpInFiles) {
    std::filesystem::create_directory("SUB");
    put("FILES/SUB/B.NOD", "files\n");
    // The backslash counts as a folder separator: the file made is SUB/B.NOD, and it is empty
    // although FILES/SUB/B.NOD has a line.
    std::string name = "SUB\\B.NOD";
    FOPEN(3, name);
    EXPECT_TRUE(fio::is_open(3));
    EXPECT_TRUE(exists("SUB/B.NOD"));
    std::string line;
    EXPECT_TRUE(fio::read_line(3, line).eof());
}

TEST_F(FilesFopen, FoundWithoutRegardToCaseAndCutToTwentyCharacters) {
    put("mesh.nod", "lower\n");
    std::string name = "MESH.NOD";
    FOPEN(3, name);
    EXPECT_EQ(first_line(3), "lower");
    EXPECT_FALSE(exists("MESH.NOD"));
    // The name has 30 characters and the cut is made at 20, after the T, so the extension is lost
    // as well.
    name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.NOD";
    FOPEN(4, name);
    EXPECT_TRUE(exists("ABCDEFGHIJKLMNOPQRST"));
    (void)fio::close_unit(4);
}

TEST_F(FilesFopen, AFileIsNeverOnTwoUnits) {
    put("SHARED.TXT", "x\n");
    ASSERT_TRUE(fio::open_text(7, "SHARED.TXT", fio::Status::Old).ok());
    std::string name = "SHARED.TXT";
    FOPEN(3, name);
    // Opening the file on unit 3 takes it away from unit 7.
    EXPECT_FALSE(fio::is_open(7));
    EXPECT_EQ(first_line(3), "x");
}

TEST_F(FilesFopen, FailedOpenLetsTheUserChoose) {
    put("sub/PICKED.NOD", "picked\n");
    // The chooser writes its choice into the name and returns true to say that there is one. FOPEN
    // then hands the name back without its folder.
    executor::set_file_chooser([](std::string& n) {
        n = "sub\\PICKED.NOD";
        return true;
    });
    // A name in a folder that is not there cannot be made.
    std::string name = "NOFOLDER\\X.NOD";
    FOPEN(3, name);
    EXPECT_EQ(name, "PICKED.NOD");
    EXPECT_EQ(first_line(3), "picked");
    EXPECT_TRUE(console->has(" Opening file PICKED.NOD"));

    // The default asks on the console; no answer leaves the unit closed, said as a fault.
    executor::set_file_chooser(nullptr);
    // One answer is queued and unit 4 uses it up, so the open on unit 5 below finds none. The
    // answer is in small letters and still finds sub/PICKED.NOD.
    console->input = {"sub/picked.nod"};
    name = "NOFOLDER\\X.NOD";
    FOPEN(4, name);
    EXPECT_EQ(name, "PICKED.NOD");
    name = "NOFOLDER\\X.NOD";
    const int32_t faults = core::fault_count();
    FOPEN(5, name);
    EXPECT_FALSE(fio::is_open(5));
    EXPECT_EQ(name, "NOFOLDER\\X.NOD");
    EXPECT_EQ(core::fault_count(), faults + 1);
}

// A folder, a file that may not be read and a file kvd keeps on a unit of its own are refused
// by name, no other file chosen in their place and the unit that keeps the file left alone.
TEST_F(FilesFopen, FilesThatCannotBeOpenedAreSaid) {
    std::filesystem::create_directory("ADIR");
    put("LOCKED.TXT", "x\n");
    std::filesystem::permissions("LOCKED.TXT", std::filesystem::perms::none);
    put("P.SES", "C* a session\n");
    ASSERT_TRUE(fio::open_text(1, "P.SES", fio::Status::Old).ok());
    bool asked = false;
    // A lambda without captures cannot reach the local flag, but it can reach a static pointer to
    // it.
    static bool* g_asked = nullptr;
    g_asked = &asked;
    executor::set_file_chooser([](std::string&) { return *g_asked = true; });
    struct Case {
        const char* name;
        const char* said;
    } cases[] = {{"ADIR", " ERROR: ADIR is not opened: it is a folder, not a file"},
                 {"LOCKED.TXT", " ERROR: LOCKED.TXT is not opened: Permission denied"},
                 {"P.SES", " ERROR: P.SES is the session file, open on unit 1: it is not opened "
                           "on unit 3 (the file stays as it is)"}};
    // What went otherwise than said, one bit a check.
    const auto refused = [&](const Case& c) {
        std::string name = c.name;
        const int32_t faults = core::fault_count();
        FOPEN(3, name);
        return int(fio::is_open(3)) | int(core::fault_count() != faults + 1) << 1 |
               int(!console->has(c.said)) << 2 | int(executor::open_input(3, c.name)) << 3 |
               int(asked) << 4;
    };
    for (const Case& c : cases) {
        // Root reads every file: the file that may not be read is opened as nobody, in a child.
        const bool as_nobody = ::geteuid() == 0 && std::string(c.name) == "LOCKED.TXT";
        // Nobody must be able to enter the test folder, so that the refusal comes from the mode of
        // the file itself.
        if (as_nobody) std::filesystem::permissions(".", std::filesystem::perms::all);
        const int wrong =
            as_nobody ? korvid::test::in_child_as(65534, [&] { return refused(c); }) : refused(c);
        EXPECT_NE(wrong, korvid::test::kNotBecome) << "the child did not become nobody";
        EXPECT_EQ(wrong, 0) << c.name << " (1 opened, 2 faults, 4 said, 8 read, 16 asked)";
    }
    EXPECT_FALSE(asked);
    EXPECT_TRUE(fio::is_open(1));
    // A line that can still be written shows that unit 1 kept its file through the refusals.
    EXPECT_TRUE(fio::write_line(1, "C* still the journal").ok());
    fio::close_unit(1);
    std::filesystem::permissions("LOCKED.TXT", std::filesystem::perms::owner_all);
    executor::set_file_chooser(nullptr);
}

using FilesNames = korvid::test::FilesTest;

// The digits overwrite the characters just before the dot, and the length of the name stays the
// same: 12 turns $T0000.OUT into $T0012.OUT. A number with more digits than there are characters
// before the dot is refused, and so is 10000 even where six characters stand there. A negative
// number is not refused but leaves a star. A refused name comes back as it was.
TEST_F(FilesNames, FilinumPutsTheNumberBeforeTheDot) {
    const struct {
        const char* name;
        int32_t n;
        const char* result;
        bool refused;
    } cases[] = {
        {"A.B", 3, "3.B", false},
        {"A.B", 12, "A.B", true},
        {"$T0000.OUT", 12, "$T0012.OUT", false},
        {"Z0000000.RES", 7, "Z0000007.RES", false},
        {"Z0000009.RES", 10, "Z0000010.RES", false},
        {"ABCDE.X", 9999, "A9999.X", false},
        {"ABCDEF.X", 10000, "ABCDEF.X", true},
        {"AB.C", 123, "AB.C", true},
        {"A.B", -3, "*.B", false},
        {"NODOT", 1, "NODOT", true},
        {".X", 1, ".X", true},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        std::string name = c.name;
        FILINUM(name, c.n);
        EXPECT_EQ(name, c.result) << c.name << " " << c.n;
        EXPECT_EQ(console->lines, c.refused ? Lines{" Unable to create filename"} : Lines{})
            << c.name << " " << c.n;
    }
}

TEST_F(FilesNames, LinetabBlanksTabsAndSemicolonsWithinTheCount) {
    std::string line = "1;2\t3   ";
    LINETAB(line, int32_t(line.size()));
    EXPECT_EQ(line, "1 2 3   ");
    line = "1;2;3";
    // A count of 2 covers only "1;", so the second semicolon stays.
    LINETAB(line, 2);
    EXPECT_EQ(line, "1 2;3");
}

} // namespace
