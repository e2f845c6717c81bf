// The mesh programs' failed writes on the batch road: MRG, MCT and MND typed in a command file,
// the program unable to write its log (read-only) or anything past a few kilobytes (a file-size
// limit on the program alone). kvd's batch ends with status 1, the listing names the file, the
// model stays as it was and the old log stays whole with its mode.
#include "tool_run.hpp"

#include <sys/stat.h>

namespace korvid::tools::e2e {
namespace {

class MeshWritesOnKvd : public ToolRun {
  protected:
    // A kvd installed in the folder `bin` beside mesh programs of the test's own: shell scripts
    // that run the real ones after `prelude`. kvd starts its programs from its own folder.
    void install(const std::string& prelude) const {
        fs::create_directories(path("bin"));
        std::error_code ec;
        fs::remove(path("bin/kvd"), ec);
        fs::create_hard_link(KVD_PROGRAM, path("bin/kvd"), ec);
        if (ec) fs::copy_file(KVD_PROGRAM, path("bin/kvd"));
        if (!fs::exists(path("bin/FILES")))
            fs::create_directory_symlink(fs::path(KVD_PROGRAM).parent_path() / "FILES",
                                         path("bin/FILES"));
        for (const char* program : {"VOSKAM", "GRELTAN", "ZENTIK"}) {
            const std::string script = "bin/" + std::string(program);
            put(script, "#!/bin/sh\n" + prelude + " exec '" + std::string(KORVID_BIN_DIR) + "/" +
                            program + "'\n");
            ::chmod(path(script).c_str(), 0755);
        }
    }
    int installed_kvd(const std::string& commands) const {
        put("RUN.CMD", commands);
        const std::string line = "cd '" + dir_.string() +
                                 "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                 "HOME='" +
                                 dir_.string() + "' bin/kvd RUN RUN.CMD > kvd.log 2>&1";
        const int rc = std::system(line.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(MeshWritesOnKvd, FailedWritesFailTheBatchAndKeepModelAndLog) {
    std::string square = "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n";
    for (int32_t i = 1; i <= 4; ++i)
        square += "CR2PT " + std::to_string(i) + "," + std::to_string(i) + "," +
                  std::to_string(i % 4 + 1) + "\n";
    square += "CTR 1,4,1,2,3,4\n";
    std::string nodes;
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i)
            nodes += "ND " + std::to_string(i) + "," + std::to_string(j) + "\n";
    const struct {
        const char* command;
        const char* log;
        const char* before; // the model the command starts from
    } runs[] = {{"MRG 1,12,12,3,0,0,0,2,1", "$MOBREX.OUT", ""},
                {"MCT 1,12,12,6,0", "$MOBREX.OUT", ""},
                {"MND 1,9,1,3,0,0.5", "$ZENTIK.OUT", "nodes"}};
    const struct {
        const char* how;
        const char* prelude;
        bool read_only_log;
    } ways[] = {{"a file-size limit", "trap '' XFSZ; ulimit -f 16;", false},
                {"a read-only log", "", true}};
    const std::string old = " the log of an earlier run\n";
    for (const auto& w : ways) {
        install(w.prelude);
        for (const auto& r : runs) {
            const std::string what = std::string(r.command) + " with " + w.how;
            fs::remove(path("RUN.DBG"));
            put(r.log, old);
            if (w.read_only_log) ::chmod(path(r.log).c_str(), 0444);
            struct stat st {};
            ASSERT_EQ(::stat(path(r.log).c_str(), &st), 0) << what;
            const mode_t mode = st.st_mode & 07777;
            const std::string start = square + (std::string(r.before) == "nodes" ? nodes : "");
            EXPECT_EQ(installed_kvd(start + r.command + "\nDISP ND\nDISP NE\n"), 1)
                << what << "\n"
                << text("kvd.log");
            const std::string dbg = text("RUN.DBG");
            EXPECT_NE(dbg.find(" ERROR: cannot write"), std::string::npos) << what << "\n" << dbg;
            EXPECT_NE(dbg.find("the model is kept as it was before the run"), std::string::npos)
                << what << "\n"
                << dbg;
            const std::string nd = std::string(r.before) == "nodes" ? "ND =   9" : "ND =   0";
            EXPECT_NE(dbg.find(nd), std::string::npos) << what << "\n" << dbg;
            EXPECT_NE(dbg.find("NE =   0"), std::string::npos) << what << "\n" << dbg;
            EXPECT_EQ(text(r.log), old) << what;
            ASSERT_EQ(::stat(path(r.log).c_str(), &st), 0) << what;
            EXPECT_EQ(st.st_mode & 07777, mode) << what;
            ::chmod(path(r.log).c_str(), 0644);
            for (const auto& e : fs::directory_iterator(dir_))
                EXPECT_NE(e.path().filename().string().front(), '.') << what << ": " << e.path();
        }
    }
}

} // namespace
} // namespace korvid::tools::e2e
