// The result histories and model files on the user's road: a read-only file is refused, not
// replaced behind the user's back, and says which file; a run that kvd rejects leaves the
// histories of the run before it, so that they never disagree with the model kvd keeps.
#include "kvd_road.hpp"

#include <algorithm>
#include <sys/stat.h>

namespace korvid::e2e {
namespace {

class ResultFiles : public KvdRoad {
  protected:
    mode_t mode_of(const std::string& name) const {
        struct stat st {};
        return ::stat(path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // A kvd installed in the folder `bin` beside a KALVEN of the test's own: a shell script
    // around the real one. kvd starts its programs from its own folder.
    void install(const std::string& kalven_script) const {
        fs::create_directories(path("bin"));
        std::error_code ec;
        fs::remove(path("bin/kvd"), ec);
        fs::create_hard_link(KVD_PROGRAM, path("bin/kvd"), ec);
        if (ec) fs::copy_file(KVD_PROGRAM, path("bin/kvd"));
        if (!fs::exists(path("bin/FILES")))
            fs::create_directory_symlink(fs::path(KVD_PROGRAM).parent_path() / "FILES",
                                         path("bin/FILES"));
        put("bin/KALVEN", "#!/bin/sh\n" + kalven_script + "\n");
        ::chmod(path("bin/KALVEN").c_str(), 0755);
    }
    // Runs the installed kvd on a command file; its exit status.
    int installed_kvd(const std::string& problem, const std::string& commands) const {
        put("RUN.CMD", commands);
        const std::string line = "cd '" + dir_.string() +
                                 "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                 "KORVID_SNAPSHOTS=snap bin/kvd " +
                                 problem + " RUN.CMD > kvd.log 2>&1";
        const int rc = std::system(line.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

// SOLVE over a read-only history and WRITEB over a read-only model file: refused with the
// file's name on the console and in the listing, the file keeps its content and its mode, and
// the solve's batch ends with status 1 and the model as it was.
TEST_F(ResultFiles, ReadOnlyFilesAreRefusedNotReplaced) {
    const std::string solve = "SOLVE 0,1,1,0,0,0,1\nDISP TIME\n";
    ASSERT_EQ(kvd("PLATE", plate() + solve), 0) << text("kvd.log");
    for (const char* name : {"PLATE.OUT", "PLATE.TEP"}) {
        const std::string out = text("PLATE.OUT"), tep = text("PLATE.TEP");
        ::chmod(path(name).c_str(), 0444);
        fs::remove_all(path("snap"));
        fs::remove(path("PLATE.DBG"));
        EXPECT_EQ(kvd("PLATE", plate("MSF 1,6,2,1,1,3,0") + solve), 1) << name;
        const std::string dbg = text("PLATE.DBG");
        EXPECT_NE(dbg.find("cannot write"), std::string::npos) << name << "\n" << dbg;
        EXPECT_NE(dbg.find(std::string(name) + ": Permission denied (the file is read-only)"),
                  std::string::npos)
            << name << "\n"
            << dbg;
        EXPECT_TRUE(has_line("PLATE.DBG", " ERROR: KALVEN.EXE stopped with exit code 2; the "
                                          "model is kept as it was before the run."))
            << name;
        EXPECT_TRUE(contains("snap/10.txt", "(the file is read-only)")) << name;
        EXPECT_EQ(shown("PLATE.DBG", "TIME"), 0.0) << name;
        EXPECT_TRUE(text("PLATE.OUT") == out) << name;
        EXPECT_TRUE(text("PLATE.TEP") == tep) << name;
        EXPECT_EQ(mode_of(name), 0444u) << name;
        EXPECT_TRUE(hidden_files().empty()) << name;
        ::chmod(path(name).c_str(), 0644);
    }

    ASSERT_EQ(kvd("PLATE", plate() + "WRITEB SNAP,0\n"), 0);
    const std::string model = text(found("SNAP.BIN"));
    ASSERT_FALSE(model.empty());
    ::chmod(path(found("SNAP.BIN")).c_str(), 0444);
    fs::remove_all(path("snap"));
    kvd("PLATE", plate("MSF 1,6,2,1,1,3,0") + "WRITEB SNAP,0\n");
    EXPECT_TRUE(contains("snap/10.txt", "SNAP.BIN: Permission denied (the file is read-only)"))
        << text("snap/10.txt");
    EXPECT_TRUE(text(found("SNAP.BIN")) == model);
    EXPECT_EQ(mode_of(found("SNAP.BIN")), 0444u);
    EXPECT_TRUE(hidden_files().empty());
}

// A run that kvd rejects leaves the histories of the run before it: a model file that cannot be
// written back (a file-size limit on the solver stands in for a full disk; the write then fails
// or the limit's signal kills the solver), and a solver killed after it wrote everything. Where
// there were no histories before, there are none after. KALVEN alone under the limit keeps its
// model file and the histories too.
TEST_F(ResultFiles, RejectedRunLeavesTheHistoriesAsTheyWere) {
    const std::string real = std::string("'") + KALVEN_EXE + "'";
    // 14 KB holds this plate's histories of a few steps, not its model file.
    const std::string limit = "ulimit -f 28; ";
    const struct {
        const char* what;
        std::string script;
        bool earlier; // a good run made histories before
    } cases[] = {
        {"model file over the limit", "trap '' XFSZ; " + limit + "exec " + real, true},
        {"killed by the limit's signal", limit + "exec " + real, true},
        {"killed after writing everything", real + "; kill -9 $$", true},
        {"killed after writing everything, no histories before", real + "; kill -9 $$", false},
    };
    const std::string solve = plate() + "SOLVE 0,3,1,0,0,0,1\nDISP TIME\n";
    for (const auto& c : cases) {
        for (const char* f : {"PLATE.OUT", "PLATE.TEP", "PLATE.DBG", "$KALVEN.BIN"})
            fs::remove(path(f));
        fs::remove_all(path("snap"));
        if (c.earlier) ASSERT_EQ(kvd("PLATE", plate() + "SOLVE 0,1,1,0,0,0,1\n"), 0) << c.what;
        const std::string out = text("PLATE.OUT"), tep = text("PLATE.TEP");
        install(c.script);
        EXPECT_EQ(installed_kvd("PLATE", solve), 1) << c.what << "\n" << text("kvd.log");
        EXPECT_TRUE(contains("PLATE.DBG", "; the model is kept as it was before the run."))
            << c.what << "\n"
            << text("PLATE.DBG");
        EXPECT_EQ(shown("PLATE.DBG", "TIME"), 0.0) << c.what;
        EXPECT_EQ(fs::exists(path("PLATE.OUT")), c.earlier) << c.what;
        EXPECT_EQ(fs::exists(path("PLATE.TEP")), c.earlier) << c.what;
        EXPECT_TRUE(text("PLATE.OUT") == out) << c.what << ": the histories changed";
        EXPECT_TRUE(text("PLATE.TEP") == tep) << c.what << ": the histories changed";
        EXPECT_TRUE(hidden_files().empty()) << c.what;
    }

    // KALVEN alone on the model file of a good run, under the limit.
    ASSERT_EQ(kvd("PLATE", solve), 0);
    const std::string model = text("$KALVEN.BIN"), out = text("PLATE.OUT"), tep = text("PLATE.TEP");
    ASSERT_GT(model.size(), 14u * 1024) << "the limit must stop the model file";
    ASSERT_LT(std::max(out.size(), tep.size()), 14u * 1024)
        << "the limit must let the histories pass";
    const std::string line =
        "cd '" + dir_.string() + "' && trap '' XFSZ && " + limit + real + " > alone.log 2>&1";
    const int rc = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << rc << "\n" << text("alone.log");
    EXPECT_TRUE(contains("alone.log", "$KALVEN.BIN: File too large")) << text("alone.log");
    EXPECT_TRUE(text("$KALVEN.BIN") == model);
    EXPECT_TRUE(text("PLATE.OUT") == out);
    EXPECT_TRUE(text("PLATE.TEP") == tep);
    EXPECT_TRUE(hidden_files().empty());
}

} // namespace
} // namespace korvid::e2e
