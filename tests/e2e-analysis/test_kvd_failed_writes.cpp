// What a batch shows when a file cannot be written or read whole: a regression program that
// cannot write its report (a read-only report of an earlier fit, as root and as a user who does
// not own it; a full disk), a node or element file that is cut or names a node no model holds,
// and kvd killed half-way through a long batch.
#include "kvd_roads.hpp"

#include "../other_user.hpp"
#include "../own_folder.hpp"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobodyUser = 65534;
const std::string kNobody = korvid::test::as_user_words(kNobodyUser);

class KvdFailedWrites : public KvdRoads {
  protected:
    // kvd as the user and within the limits of `prefix` (a command that runs the rest as its
    // arguments, empty for none), without window snapshots; its console in kvd.log, its standard
    // error in kvd.err. Its exit status.
    int kvd_under(const std::string& prefix, const std::string& args) {
        fs::create_directories(dir_ / "home");
        const std::string program = prefix == kNobody ? nobody_kvd() : std::string(KVD_PROGRAM);
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "HOME=home XDG_CONFIG_HOME=home/.config " +
                                prefix + " '" + program + "' " + args + " > kvd.log 2> kvd.err";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // The users the test runs kvd as: this one, and nobody where this one is root and nobody
    // can start kvd and the programs it starts (see other_user.hpp).
    std::vector<std::string> users() {
        std::vector<std::string> v{""};
        if (::geteuid() == 0 && !nobody_kvd().empty()) v.push_back(kNobody);
        return v;
    }
    // kvd where nobody starts it; empty, with why_ said, where nobody can reach none.
    const std::string& nobody_kvd() {
        if (!asked_) {
            asked_ = true;
            const fs::path bin = korvid::test::programs_for_user(
                kNobodyUser, fs::path(KVD_PROGRAM).parent_path(), copies_.path(),
                {"kvd", "SOLVIK", "MIRTEX", "ZOBRIN", "ZOBRIN2"}, why_);
            if (!bin.empty()) nobody_kvd_ = (bin / fs::path(KVD_PROGRAM).filename()).string();
        }
        return nobody_kvd_;
    }
    // Why the runs as nobody were left out, for the test's skip at its end; empty where they ran.
    const std::string& nobody_left_out() const { return why_; }

    // Lets another user write in the folder and in every file there but `kept`.
    void open_to_all(const std::string& kept) const {
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.path().filename() != kept) fs::permissions(e.path(), fs::perms::all);
        fs::permissions(dir_, fs::perms::all);
    }

  private:
    const korvid::test::OwnFolder copies_{"programs", false};
    bool asked_ = false;
    std::string nobody_kvd_, why_;
};

// Four points whose least-squares line gives 30.5 at x = 1 (C5(2)); the same points over ten
// give 3.05.
constexpr const char* kData = "0 0 1 10\n1 1 1 30\n2 2 1 50\n3 3 1 75\n";
constexpr const char* kTenth = "0 0 1 1\n1 1 1 3\n2 2 1 5\n3 3 1 7.5\n";
constexpr const char* kFit = "ROM DATA.TXT,0,1,4,1,1,2,2,3,3,4,4\nLINREG 1,2,4,5,3\nDISP C5(2)\n";

// The report of an earlier fit is read-only: SOLVIK cannot replace it and fails, saying which
// file and why; kvd copies nothing of the old report into the column and ends with status 1.
// Root is held to the file's mode as a user who does not own the file is held to it.
TEST_F(KvdFailedWrites, ARegressionReportThatCannotBeReplacedIsNeverReadAsTheNewFit) {
    put("DATA.TXT", kTenth);
    put("run.cmd", kFit);
    ASSERT_EQ(kvd_under("", "T run.cmd"), 0) << text("kvd.err");
    ASSERT_NEAR(shown("C5(2)"), 3.05, 1e-4) << text("T.DBG");
    const std::string earlier = text("ZOBRIN.OUT");
    fs::permissions(dir_ / "ZOBRIN.OUT",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    put("DATA.TXT", kData);
    for (const std::string& user : users()) {
        SCOPED_TRACE(user.empty() ? "as this user" : "as nobody");
        fresh();
        if (!user.empty()) open_to_all("ZOBRIN.OUT");
        EXPECT_EQ(kvd_under(user, "T run.cmd"), 1) << text("kvd.err");
        EXPECT_EQ(shown("C5(2)"), 0.0) << text("T.DBG");
        EXPECT_EQ(text("ZOBRIN.OUT"), earlier);
        for (const char* where : {"T.DBG", "kvd.err"}) {
            EXPECT_TRUE(holds(where, " ERROR: SOLVIK.EXE stopped with exit code 2")) << where;
            EXPECT_TRUE(holds(where, " ERROR: cannot write ZOBRIN.OUT: Permission denied (the "
                                     "file is read-only)"))
                << where << "\n"
                << text(where);
        }
    }
    // The same run once the report may be replaced: the new fit.
    fs::permissions(dir_ / "ZOBRIN.OUT", fs::perms::owner_all);
    fresh();
    EXPECT_EQ(kvd_under("", "T run.cmd"), 0) << text("kvd.err");
    EXPECT_NEAR(shown("C5(2)"), 30.5, 1e-3) << text("T.DBG");
    if (!nobody_left_out().empty()) GTEST_SKIP() << "not run as nobody: " << nobody_left_out();
}

// Every regression command alike: a read-only report of an earlier run in place (root is held to
// the file's mode as a user who does not own it is held to it), the program says which file and
// why, kvd fails the batch and the prediction column keeps what it held.
TEST_F(KvdFailedWrites, EveryRegressionRefusesAReadOnlyReport) {
    // x1, x2, sigma and y of a plane y = 1 + 2 x1 - 3 x2.
    std::string data;
    for (int i = 0; i < 8; ++i) {
        const double x1 = i % 4, x2 = 0.5 * (i / 4);
        data += std::to_string(x1) + " " + std::to_string(x2) + " 1 " +
                std::to_string(1 + 2 * x1 - 3 * x2) + "\n";
    }
    put("DATA.TXT", data);
    const struct {
        const char* line;
        const char* program;
        const char* report;
    } cases[] = {{"LINREG 1,2,4,5,3", "SOLVIK", "ZOBRIN.OUT"},
                 {"LAGREG 1,2,4,5,3", "MIRTEX", "ZOBRIN.OUT"},
                 {"NELREG 1,2,4,5,3", "ZOBRIN", "ZOBRIN.OUT"},
                 {"NLR2 1,1,2,4,5,3", "ZOBRIN2", "ZOBRIN2.OUT"}};
    const std::vector<std::string> as = users();
    for (const auto& c : cases) {
        put(c.report, "an earlier fit\n");
        fs::permissions(dir_ / c.report,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        put("run.cmd",
            std::string("ROM DATA.TXT,0,1,4,1,1,2,2,3,3,4,4\n") + c.line + "\nDISP C5(2)\n");
        for (const std::string& user : as) {
            SCOPED_TRACE(std::string(c.line) + (user.empty() ? "" : " as nobody"));
            fresh();
            if (!user.empty()) open_to_all(c.report);
            EXPECT_EQ(kvd_under(user, "T run.cmd"), 1) << text("kvd.err");
            EXPECT_EQ(shown("C5(2)"), 0.0) << text("T.DBG");
            EXPECT_EQ(text(c.report), "an earlier fit\n");
            for (const char* where : {"T.DBG", "kvd.err"}) {
                EXPECT_TRUE(holds(where, std::string(" ERROR: ") + c.program +
                                             ".EXE stopped with exit code 2"))
                    << where << "\n"
                    << text(where);
                EXPECT_TRUE(holds(where, std::string(" ERROR: cannot write ") + c.report +
                                             ": Permission denied (the file is read-only)"))
                    << where;
            }
        }
        fs::permissions(dir_ / c.report, fs::perms::owner_all);
    }
    if (!nobody_left_out().empty()) GTEST_SKIP() << "not run as nobody: " << nobody_left_out();
}

// A disk that takes kvd's few lines but not the regression's report (a file-size limit stands in
// for it): the report is not made, kvd says so in the listing and on standard error, the
// column keeps what it held and the batch ends with status 1.
TEST_F(KvdFailedWrites, ARegressionOnAFullDiskFailsTheBatchAndLeavesTheColumn) {
    constexpr int kLimit = 3000;
    put("DATA.TXT", kData);
    put("run.cmd", kFit);
    EXPECT_EQ(kvd_under("prlimit --fsize=" + std::to_string(kLimit) + ":" + std::to_string(kLimit) +
                            " --",
                        "T run.cmd"),
              1)
        << text("kvd.err");
    // kvd's own files stayed within the limit: the report alone did not fit.
    ASSERT_LT(text("T.DBG").size(), size_t(kLimit));
    EXPECT_EQ(shown("C5(2)"), 0.0) << text("T.DBG");
    EXPECT_FALSE(exists("ZOBRIN.OUT"));
    for (const char* where : {"T.DBG", "kvd.err"}) {
        EXPECT_TRUE(holds(where, " ERROR: SOLVIK.EXE stopped with exit code 2")) << where;
        EXPECT_TRUE(holds(where, " ERROR: cannot write ZOBRIN.OUT: File too large"))
            << where << "\n"
            << text(where);
    }
}

// The 5 x 5 nodes of a meshed square, written as a node and an element file.
constexpr const char* kMesh = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.75\n"
                              "PT 4,0,0.75\nSF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,4,0\n";

// A node file cut anywhere, or an element file with a line that names a node no model holds:
// READ says so on the console and in the listing and ends the batch with status 1, and the model
// (a coarser mesh of the same square) is as it was before the READ.
TEST_F(KvdFailedWrites, AFileReadOnlyInPartLeavesTheModelAndFailsTheBatch) {
    put("write.cmd", std::string(kMesh) + "WRITE 1,M\nWRITE 2,M\n");
    ASSERT_EQ(status("T write.cmd"), 0) << text("kvd.log");
    const std::string nodes = text("M.NOD"), elements = text("M.ELE");
    ASSERT_GT(nodes.size(), 1500u);
    std::string coarse(kMesh);
    coarse.replace(coarse.find("MSF 1,4,4"), 9, "MSF 1,2,2");
    const std::string disp = "DISP ND,NE,XND(9),YND(9)\n";
    const char* shows[] = {"ND", "NE", "XND(9)", "YND(9)"};
    put("before.cmd", coarse + disp);
    fresh();
    ASSERT_EQ(status("T before.cmd"), 0) << text("kvd.log");
    std::vector<double> before;
    for (const char* name : shows) before.push_back(shown(name));
    ASSERT_EQ(before[0], 9.0) << text("T.DBG");
    struct Case {
        std::string file, text, said;
    };
    std::vector<Case> cases;
    for (size_t cut : {nodes.size() / 2, nodes.size() - 20, size_t(120)})
        cases.push_back({"CUT.NOD", nodes.substr(0, cut), "Incompatible format for NODEs."});
    // Element 7's fourth node becomes 99999 (the finer mesh's elements name nodes the coarse
    // model has not: the first of them refuses the file).
    std::vector<std::string> rows;
    for (size_t a = 0, b; a < elements.size(); a = b + 1) {
        b = elements.find('\n', a);
        rows.push_back(elements.substr(a, b - a));
    }
    ASSERT_GT(rows.size(), 10u);
    std::string& seventh = rows[2 + 7];
    seventh.replace(seventh.size() - 6, 6, " 99999");
    std::string bad;
    for (const std::string& r : rows) bad += r + "\n";
    cases.push_back({"BAD.ELE", bad,
                     " ERROR: line 7 of BAD.ELE: element 4: node 10 is beyond the 9 nodes of the "
                     "model (read its nodes file first); the model is kept as it was."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " of " + std::to_string(c.text.size()) + " bytes");
        fresh();
        put(c.file, c.text);
        const char* type = c.file == "BAD.ELE" ? "2" : "1";
        put("read.cmd", coarse + "READ " + type + "," + c.file + "\n" + disp);
        EXPECT_EQ(status("T read.cmd"), 1) << text("kvd.log");
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(shown(shows[k]), before[k]) << shows[k] << "\n" << text("T.DBG");
        EXPECT_TRUE(holds("T.DBG", c.said)) << text("T.DBG");
        // The console window wraps its lines at its width.
        EXPECT_TRUE(holds("snap/10.txt", c.said.substr(0, 60))) << text("snap/10.txt");
    }
}

// kvd killed at any moment of a long batch leaves its session file and its listing ending at
// the end of a line, each line whole.
TEST_F(KvdFailedWrites, KvdKilledInABatchLeavesWholeLines) {
    put("loop.cmd", "I:=0\n#LOOP L 900000\nI:=I+1\nDISP I\n#LABEL L\n");
    for (const int ms : {300, 500, 700, 900, 1200, 1600, 2100}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        fresh();
        fs::create_directories(dir_ / "home");
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir_.c_str()) != 0) std::_Exit(120);
            const int out = ::open("kvd.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("HOME", "home", 1);
            setenv("XDG_CONFIG_HOME", "home/.config", 1);
            execl(KVD_PROGRAM, "kvd", "T", "loop.cmd", static_cast<char*>(nullptr));
            std::_Exit(121);
        }
        usleep(useconds_t(ms) * 1000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << text("kvd.log");
        for (const char* file : {"T.SES", "T.DBG"}) {
            const std::string t = text(file);
            if (t.empty()) continue;
            EXPECT_EQ(t.back(), '\n') << file << " ends with \"" << t.substr(t.size() - 20) << "\"";
        }
        // Every line of the session is a line of the command file, every DISP line whole.
        for (const std::string& l : lines("T.SES"))
            if (l.rfind("I:=", 0) == 0) EXPECT_TRUE(l == "I:=0" || l == "I:=I+1") << l;
        for (const std::string& l : lines_with("T.DBG", " I ="))
            EXPECT_NE(l.find_first_of("0123456789"), std::string::npos) << l;
    }
}

} // namespace
