// The roads that replace or cut a user's file keep what it held: the start question answered
// other than Y, again and again; NEW; a batch run twice in a folder holding a typed session; a
// command file that is the session file or its copy; a read-only copy; a replay stopped
// half-way by a file-size limit; UNDO; SAVE over another file and while RECORD runs; RECORD over
// a file. The copies are <file>.BAK, .BAK2, ...: none is written over while it holds work no
// other file holds.
#include "kvd_folder.hpp"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class KvdFileRoads : public korvid::e2e::KvdFolder {
  protected:
    static constexpr const char* kDay = "C* the day's work\nA:=5\nB:=A*2\n";
    // The work of a session file: its lines that are not comments.
    std::string work(const std::string& name) const {
        std::string w;
        for (const std::string& l : lines(name))
            if (!l.starts_with("C*")) w += l + "\n";
        return w;
    }
    int status(const std::string& args, const std::string& script = "") {
        const int rc = kvd(args, script);
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

// The start question answered N, Enter and Esc, and NEW twice: the typed session's work stays in
// P.SES.BAK through them all.
TEST_F(KvdFileRoads, TheStartQuestionAndNewKeepTheSession) {
    put("P.SES", kDay);
    for (const char* answer : {"n", "ENTER", "ESC"}) {
        ASSERT_EQ(status("P", std::string("key f\nkey ") + answer + "\nline Q\nkey y\n"), 0)
            << text("kvd.log");
        EXPECT_EQ(work("P.SES.BAK"), "A:=5\nB:=A*2\n") << answer;
    }
    ASSERT_EQ(status("P", "key f\nkey n\nline NEW\nline P\nline 1\nkey n\nline NEW\nline P\nline "
                          "1\nkey n\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(work("P.SES.BAK"), "A:=5\nB:=A*2\n") << text("snap/10.txt");
}

// A batch run twice in a folder holding a typed session: the session is in one copy, the first
// batch's in the next.
TEST_F(KvdFileRoads, ABatchRunTwiceKeepsTheTypedSession) {
    put("P.SES", kDay);
    put("run.cmd", "X:=1\n");
    for (int run = 0; run < 3; ++run) ASSERT_EQ(status("P run.cmd"), 0) << text("kvd.log");
    EXPECT_EQ(work("P.SES.BAK"), "A:=5\nB:=A*2\n");
    EXPECT_EQ(work("P.SES.BAK2"), "X:=1\n");
    EXPECT_FALSE(exists("P.SES.BAK3"));
    EXPECT_EQ(work("P.SES"), "X:=1\n");
}

// The copy named as the command file runs as it was; the session file named so runs from a
// copy of itself, whole.
TEST_F(KvdFileRoads, ACommandFileThatIsTheSessionOrItsCopyRunsWhole) {
    put("P.SES", "C* new work\nX:=1\n");
    put("P.SES.BAK", kDay);
    ASSERT_EQ(status("P P.SES.BAK"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " End of P.SES.BAK: 3 lines run")) << text("kvd.log");
    EXPECT_EQ(work("P.SES.BAK"), "A:=5\nB:=A*2\n");
    EXPECT_EQ(work("P.SES.BAK2"), "X:=1\n");
    EXPECT_EQ(work("P.SES"), "A:=5\nB:=A*2\n");

    ASSERT_EQ(status("P P.SES"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " The command file P.SES is the session file: it runs from "
                                 "P.SES.BAK"))
        << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " End of P.SES.BAK: 4 lines run")) << text("kvd.log");
    EXPECT_EQ(work("P.SES"), "A:=5\nB:=A*2\n");
}

// A read-only copy keeps what it held, and its mode: the next copy takes the session.
TEST_F(KvdFileRoads, AReadOnlyCopyIsLeftAlone) {
    put("P.SES", "C* today\nY:=2\n");
    put("P.SES.BAK", kDay);
    fs::permissions(dir_ / "P.SES.BAK", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_EQ(status("P", "key f\nkey n\nline Q\nkey y\n"), 0) << text("kvd.log");
    EXPECT_EQ(text("P.SES.BAK"), kDay);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "P.SES.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0440u);
    EXPECT_EQ(work("P.SES.BAK2"), "Y:=2\n");
    fs::permissions(dir_ / "P.SES.BAK", fs::perms::owner_all);
}

// A replay that a file-size limit stops half-way: the whole session is kept in a copy, and the
// session file goes on after the last line that ran (the line the stop names).
TEST_F(KvdFileRoads, AReplayStoppedHalfWayLosesNoLine) {
    std::string session = "C* a long session\n";
    for (int k = 0; k < 3000; ++k) session += "DISP " + std::to_string(100000 + k) + "\n";
    put("P.SES", session);
    put("input.txt", "key f\nkey y\nline Q\nkey y\n");
    // 80 blocks of 512 bytes: the copy of the session fits, the listing of its DISP lines not.
    const std::string cmd = "cd '" + dir_.string() +
                            "' && trap '' XFSZ; ulimit -f 80 && env -u DISPLAY -u WAYLAND_DISPLAY "
                            "QT_QPA_PLATFORM=offscreen HOME=home KORVID_INPUT=input.txt '" KVD_PROGRAM
                            "' P > /dev/null 2> err.log";
    fs::create_directories(dir_ / "home");
    (void)std::system(("sh -c \"" + cmd + "\"").c_str());
    const std::string err = text("err.log");
    const std::string said = "P.SES stops after its line ";
    const size_t at = err.find(said);
    ASSERT_NE(at, std::string::npos) << err;
    const size_t ran = std::stoul(err.substr(at + said.size()));
    EXPECT_EQ(lines("P.SES.BAK").size(), 3001u) << err;
    const std::vector<std::string> journal = lines("P.SES");
    ASSERT_EQ(journal.size(), ran + 1) << err;
    EXPECT_EQ(journal[ran - 1], "DISP " + std::to_string(100000 + ran - 2));
    EXPECT_TRUE(journal[ran].starts_with("C* Opening P"));
}

// UNDO keeps the lines it cuts; SAVE keeps the file it writes over and, while RECORD runs,
// leaves the record file recording.
TEST_F(KvdFileRoads, UndoAndSaveKeepWhatTheyReplace) {
    put("Q.SES", "C* another problem\nX:=9\n");
    ASSERT_EQ(status("P", "key f\nline A:=1\nline B:=2\nline C:=3\nline UNDO 2\nline SAVE Q.SES\n"
                          "line RECORD R.CMD\nline D:=4\nline SAVE Q2.SES\nline E:=5\n"
                          "line ENDREC\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(work("P.SES.BAK"), "A:=1\nB:=2\nC:=3\n");
    EXPECT_EQ(work("P.SES"), "A:=1\nD:=4\nE:=5\n");
    EXPECT_EQ(text("Q.SES.BAK"), "C* another problem\nX:=9\n");
    EXPECT_EQ(work("Q.SES"), "A:=1\n");
    EXPECT_EQ(text("R.CMD"), "D:=4\nE:=5\n");
    EXPECT_TRUE(holds("snap/10.txt", " Recording [E:=5] into file R.CMD")) << text("snap/10.txt");
}

// CLOSE of the unit that holds the journal, the listing or the command file that runs is
// refused by name, typed or in a batch: the journal, the listing and the batch go on.
TEST_F(KvdFileRoads, TheUnitsOfTheJournalTheListingAndTheBatchAreNotClosed) {
    ASSERT_EQ(status("P", "key f\nline A:=1\nline CLOSE 1;\nline CLOSE 9;\nline B:=2\n"
                          "line DISP B\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    for (const char* said : {" Closing this unit is not allowed: it holds the session file",
                             " Closing this unit is not allowed: it holds the listing file"})
        EXPECT_TRUE(holds("snap/10.txt", said)) << said << "\n" << text("snap/10.txt");
    EXPECT_EQ(work("P.SES"), "A:=1\nB:=2\nDISP B\n");
    EXPECT_TRUE(holds("P.DBG", " B =   2\n")) << text("P.DBG");

    put("run.cmd", "CLOSE 1\nCLOSE 9\nCLOSE 2\nX:=3\nDISP X\n");
    EXPECT_EQ(status("P run.cmd"), 1) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " Closing this unit is not allowed: it holds the command file "
                                 "that runs (line 3 of run.cmd)"))
        << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " End of run.cmd: 5 lines run, 3 refused")) << text("kvd.log");
    EXPECT_EQ(work("P.SES"), "X:=3\nDISP X\n");
    EXPECT_TRUE(holds("P.DBG", " X =   3\n")) << text("P.DBG");
}

// A macro's line longer than a line holds is refused whole, as a command file's is: cut to
// 200 characters it would run as another line (here X:=22 for the X:=222… written). A typed
// session's status stays 0 for a mistake that is said.
TEST_F(KvdFileRoads, AMacroLineLongerThanALineHoldsIsRefusedWhole) {
    put("LONG.MAC", "X:=2" + std::string(198, '2') + "\nY:=5\n");
    EXPECT_EQ(status("P", "key f\nline X:=1\nline MACRO LONG.MAC\nline DISP X,Y\nline Q\nkey y\n"), 0)
        << text("kvd.log");
    EXPECT_TRUE(holds("P.DBG", " ERROR: the line is longer than 200 characters; it is not executed"))
        << text("P.DBG");
    EXPECT_TRUE(holds("P.DBG", " X =   1\n")) << text("P.DBG");
    EXPECT_TRUE(holds("P.DBG", " Y =   5\n")) << text("P.DBG");
}

// WRITEB over a model file keeps the old file first, a copy per model it held, but not a file
// the same run wrote; READB takes the name of the file WRITEB wrote, its extension given or not.
TEST_F(KvdFileRoads, WritebKeepsTheModelItWritesOverAndReadbReadsTheFileByItsName) {
    const std::string mesh = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.75\n"
                             "PT 4,0,0.75\nSF4PT 1,1,2,3,4\n";
    put("nine.cmd", mesh + "MSF 1,2,2,1,1,4,0\nWRITEB M,0\n");
    put("many.cmd", mesh + "MSF 1,4,4,1,1,4,0\nWRITEB M,0\n");
    ASSERT_EQ(status("P nine.cmd"), 0) << text("kvd.log");
    const std::string nine = text("M.BIN");
    ASSERT_EQ(status("P many.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " The old M.BIN is kept in M.BIN.BAK")) << text("kvd.log");
    EXPECT_TRUE(text("M.BIN.BAK") == nine);
    const std::string many = text("M.BIN");
    ASSERT_NE(many, nine);
    // The copy that holds the nine nodes is never written over.
    ASSERT_EQ(status("P nine.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(text("M.BIN.BAK") == nine);
    EXPECT_TRUE(text("M.BIN.BAK2") == many);
    EXPECT_FALSE(exists("M.BIN.BAK3"));
    // A file this run wrote is what its journal makes again: written over, it is not kept.
    put("twice.cmd", mesh + "MSF 1,3,3,1,1,4,0\nWRITEB M,0\nPT 5,2,0\nWRITEB M,0\n");
    ASSERT_EQ(status("P twice.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " The old M.BIN is kept in M.BIN.BAK\n")) << text("kvd.log");
    EXPECT_FALSE(exists("M.BIN.BAK3"));
    ASSERT_EQ(status("P nine.cmd"), 0) << text("kvd.log");

    put("read.cmd", "READB M.BIN\nDISP ND\nREADB m\nDISP NE\n");
    EXPECT_EQ(status("P read.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("P.DBG", " ND =   9\n")) << text("P.DBG");
    EXPECT_TRUE(holds("P.DBG", " NE =   4\n")) << text("P.DBG");
    EXPECT_TRUE(holds("kvd.log", " Reading [M.bin] completed.")) << text("kvd.log");
}

// A program kvd starts holds none of kvd's files open (the journal, the listing, the command
// file that runs, the model file of the optimisers), so it cannot write into them; the folder's
// lock it holds on purpose, so that the folder stays the run's until it ends. A stand-in of
// KALVEN beside a copy of kvd lists its descriptors and runs the real one.
TEST_F(KvdFileRoads, AProgramKvdStartsHoldsNoneOfKvdsFiles) {
    const fs::path real = fs::path(KVD_PROGRAM).parent_path();
    const fs::path inst = dir_ / "inst";
    fs::create_directories(inst);
    std::error_code ec;
    fs::create_hard_link(KVD_PROGRAM, inst / "kvd", ec);
    if (ec) fs::copy_file(KVD_PROGRAM, inst / "kvd");
    fs::create_directory_symlink(real / "FILES", inst / "FILES");
    put("inst/KALVEN", "#!/bin/sh\nfor f in /proc/$$/fd/*; do echo \"${f##*/} $(readlink $f)\"; "
                       "done > '" +
                           (dir_ / "held").string() +
                           "'\n"
                           "echo \"lock $KORVID_FOLDER_LOCK_FD\" >> '" +
                           (dir_ / "held").string() + "'\nexec '" + (real / "KALVEN").string() +
                           "' \"$@\"\n");
    fs::permissions(inst / "KALVEN", fs::perms::owner_all);
    put("OPT.GEO", "PT 1,0,0\n");
    put("run.cmd", "ANALYS 1\nEGROUP 1,12,1,2,0,0,0\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
                   "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
                   "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,1,1,1\nNFCR 3,1,-1,0,0,0\nMOP OPT.GEO\n"
                   "SOLVE 0,1,0,0,0,0,1\nDISP TIME\n");
    const int rc = kvd_as("", (inst / "kvd").string(), "P run.cmd");
    ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << text("kvd.log");
    const std::vector<std::string> held = lines("held");
    ASSERT_FALSE(held.empty()) << text("kvd.log");
    std::string lock;
    for (const std::string& l : held) {
        for (const char* file : {"P.SES", "P.DBG", "run.cmd", "OPT.GEO"})
            EXPECT_FALSE(l.ends_with(std::string("/") + file)) << l << "\n" << text("held");
        if (l.starts_with("lock ")) lock = l.substr(5);
    }
    ASSERT_FALSE(lock.empty()) << text("held");
    EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                            [&](const std::string& l) { return l.starts_with(lock + " /"); }))
        << "the folder's lock " << lock << " is not held\n"
        << text("held");
    EXPECT_TRUE(holds("P.DBG", " TIME = ")) << text("P.DBG");
}

} // namespace

namespace {

// The problem's name names its files: Esc at the name prompt opens TEST and says so; NEW given
// a name no file of a problem should carry is refused, and the problem stays open.
TEST_F(KvdFileRoads, AProblemNameIsSaidAndMadeOfNameCharacters) {
    ASSERT_EQ(status("", "key f\nkey ESC\nline NEW\nline YDISP A,\nline A:=1\nline Q\nkey y\n"), 0)
        << text("kvd.log");
    EXPECT_TRUE(holds("snap/10.txt", " No problem name was given: the problem TEST is opened"))
        << text("snap/10.txt");
    EXPECT_TRUE(holds("snap/10.txt", " ERROR: YDISP A, is not a problem name: it holds ' '"))
        << text("snap/10.txt");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("YDISP"), std::string::npos)
            << e.path().filename();
    EXPECT_TRUE(holds("TEST.SES", "A:=1")) << text("TEST.SES");
}

} // namespace

namespace {

// The file-name prompt offers the last file named; a macro named on a line of one item runs
// without steps, whatever item 2 of the line before it held.
TEST_F(KvdFileRoads, FileNamePromptsOfferTheLastNameAndAMacroTakesOnlyItsOwnItems) {
    put("LOOP.CMD", "A:=2\nB:=3\n");
    ASSERT_EQ(status("P", "key f\nline A:=1\nline SAVE SV1.TXT\nline SAVE\nline\n"
                          "line TSTEP 5,1\nline MACRO LOOP.CMD\nline C:=4\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    EXPECT_TRUE(holds("snap/10.txt", " File name (max.12 characters) [SV1.TXT] >"))
        << text("snap/10.txt");
    EXPECT_FALSE(exists("DEFAULT"));
    EXPECT_EQ(work("P.SES"), "A:=1\nTSTEP 5,1;\nA:=2\nB:=3\nC:=4\n") << text("P.SES");
}

} // namespace
