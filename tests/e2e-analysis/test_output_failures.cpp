// Every analysis program writes its files whole. A write that fails (the file-size limit, as on a
// full disk) or a file the program may not replace (read-only, for root as for a user who does
// not own it) fails the run: an exit code other than 0, the file and the cause on standard error,
// and every file the program writes left either as it was or as a run that could write it leaves
// it, never cut. The model file of the pressure-pulse programs is not written back then, so that
// kvd takes nothing of such a run.
#include "analysis_runs.hpp"
#include "platform/fio/format.hpp"
#include "tube_model.hpp"
#include "../other_user.hpp"
#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using korvid::fio::fmt;

namespace {

// The points of a regression file: y = 2 + 3 exp(-0.5 x), 20 of them.
void regression_data(const char* file, int head) {
    std::string text = fmt("(6I10)", head, 20) + "\n";
    for (int i = 0; i < 20; ++i) {
        const float x = 0.5f * float(i);
        text += fmt("(I6,4E11.3)", i + 1, x, 2.0f + 3.0f * std::exp(-0.5f * x), 1.0f) + "\n";
    }
    std::ofstream(file, std::ios::binary) << text;
}

void plane_data() {
    std::string text = fmt("(6I10)", 1, 20) + "\n";
    for (int i = 0; i < 20; ++i) {
        const float x1 = float(i % 5), x2 = 0.5f * float(i / 5);
        text += fmt("(I6,5E11.3)", i + 1, x1, x2, 1.0f + 2.0f * x1 - 3.0f * x2, 1.0f) + "\n";
    }
    std::ofstream("ZOBRIN2.DAT", std::ios::binary) << text;
}

// A stiff tube for a thousand characteristic steps, or 400 stable upwind steps.
void tube_for(bool upwind) {
    tube::model(1.5f);
    const std::vector<float> rest =
        upwind ? std::vector<float>{1.0f, 1, 21, 0.05f, 400} : std::vector<float>{1, 21, 0.2f};
    for (size_t k = 0; k < rest.size(); ++k) tube::item(int(9 + k), rest[k]);
    tube::write_model();
}

struct Program {
    const char* name;
    std::function<void()> inputs;
    std::vector<std::string> outputs; // every file the program writes
    // What a file holds after a run that failed, besides what it held before (ZOBRIN's report
    // says so until a fit replaces it).
    std::map<std::string, std::string> failed = {};
};

const std::vector<Program>& programs() {
    static const std::vector<Program> p = {
        {"SOLVIK", [] { regression_data("ZOBRIN.DAT", 2); }, {"ZOBRIN.OUT"}},
        {"MIRTEX", [] { regression_data("ZOBRIN.DAT", 3); }, {"ZOBRIN.OUT"}},
        {"ZOBRIN",
         [] { regression_data("ZOBRIN.DAT", 1); },
         {"ZOBRIN.OUT", "$ZOBRIN.DBG"},
         {{"ZOBRIN.OUT", " ERROR IN ZOBRIN PROCESSING\n"}}},
        {"ZOBRIN2", plane_data, {"ZOBRIN2.OUT"}},
        {"pulse",
         [] { tube_for(false); },
         {"$PULSE.OUT", "$T0001.OUT", "$T0002.OUT", "$T0003.OUT", "$KALVEN.BIN"}},
        {"WAVLOR",
         [] { tube_for(true); },
         {"$WAVLOR.OUT", "$T0001.OUT", "$T0002.OUT", "$T0003.OUT", "$KALVEN.BIN"}},
        {"foam", [] {}, {"foam.out"}},
        {"foamfd", [] {}, {"foamfd.out", "foamfdt.out", "foamfde.out"}},
    };
    return p;
}

constexpr uid_t kNobody = 65534;

} // namespace

class OutputFailures : public AnalysisRun {
  protected:
    void TearDown() override {
        AnalysisRun::TearDown();
        korvid::core::clear_area();
    }

    // Runs the program here with its console to /dev/null and its standard error to errors.txt:
    // its files may grow to `limit` bytes (0: no limit; the signal of the limit ignored, so that
    // the write fails as on a full disk), as `user` (0: this test's own). Its exit code.
    int run_as(const std::string& program, rlim_t limit, uid_t user) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            if (limit > 0) {
                const rlimit r{limit, limit};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
                std::_Exit(120);
            const std::string cmd = "'" + (user != 0 ? users_bin_ : std::string(ANALYSIS_BIN)) +
                                    "/" + program + "' </dev/null >/dev/null 2>errors.txt";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            std::_Exit(121);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Where another user starts the programs (see other_user.hpp); empty, with why, where that
    // user can reach none.
    std::string users_bin_;
    std::string users_bin_refused_;

    // The files of a whole run of the program in a folder of its own, by name.
    std::map<std::string, std::string> reference(const Program& p) {
        const fs::path here = fs::current_path();
        const fs::path ref = here / "reference";
        fs::create_directory(ref);
        fs::current_path(ref);
        p.inputs();
        const int code = run_as(p.name, 0, 0);
        std::map<std::string, std::string> files;
        for (const std::string& f : p.outputs) files[f] = slurp(f);
        fs::current_path(here);
        fs::remove_all(ref);
        EXPECT_EQ(code, 0) << p.name;
        return files;
    }

    // Each file the program writes is as it was or as a whole run writes it; the failing one as
    // it was; no temporary file is left; the model file as it was given.
    void check_files(const Program& p, const std::map<std::string, std::string>& whole,
                     const std::map<std::string, std::string>& before, const std::string& failing,
                     const std::string& what) {
        for (const std::string& f : p.outputs) {
            const std::string now = exists(f) ? slurp(f) : std::string("(none)");
            std::string old = before.count(f) ? before.at(f) : std::string("(none)");
            if (p.failed.count(f) && now == p.failed.at(f)) old = now;
            EXPECT_TRUE(now == old || now == whole.at(f)) << what << ": " << f << " is cut";
            if (f == failing || f == "$KALVEN.BIN") EXPECT_EQ(now, old) << what << ": " << f;
        }
        for (const auto& e : fs::directory_iterator(fs::current_path()))
            EXPECT_NE(e.path().filename().string().front(), '.')
                << what << ": " << e.path().filename() << " left behind";
    }

    // The failure said on standard error: the file and the cause.
    std::string said_failure(const std::string& cause) {
        const std::string errors = slurp("errors.txt");
        const size_t at = errors.find(" ERROR: cannot write ");
        if (at == std::string::npos) return {};
        const size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end - at);
        return line.find(cause) == std::string::npos ? std::string() : line;
    }
};

// Under a file-size limit smaller than a file each program writes, with and without files of
// an earlier run in place.
TEST_F(OutputFailures, AWriteThatFailsFailsTheRunAndCutsNoFile) {
    for (const Program& p : programs()) {
        const auto whole = reference(p);
        for (const bool earlier : {true, false}) {
            const std::string what = std::string(p.name) + (earlier ? " over earlier files" : "");
            for (const std::string& f : p.outputs) std::remove(f.c_str());
            p.inputs();
            std::map<std::string, std::string> before;
            for (const std::string& f : p.outputs) {
                if (earlier && f != "$KALVEN.BIN") put(f, "an earlier " + f + "\n");
                if (exists(f)) before[f] = slurp(f);
            }
            EXPECT_EQ(run_as(p.name, 4096, 0), 2) << what << "\n" << slurp("errors.txt");
            const std::string line = said_failure(": File too large");
            ASSERT_FALSE(line.empty()) << what << "\n" << slurp("errors.txt");
            std::string failing;
            for (const std::string& f : p.outputs)
                if (line.find(" " + f + ":") != std::string::npos) failing = f;
            EXPECT_FALSE(failing.empty()) << what << ": " << line;
            check_files(p, whole, before, failing, what);
        }
    }
}

// A file of an earlier run that may not be written, each of every program's files in turn: as
// root, who may write any file but is held to the file's mode, and as a user who does not own
// it (when the test runs as root; else the test's own user, who is such a user).
TEST_F(OutputFailures, AReadOnlyFileIsRefusedWithItsNameAndKeptAsItWas) {
    std::vector<uid_t> users{0};
    const korvid::test::OwnFolder copies("programs", false);
    if (geteuid() == 0) {
        std::vector<std::string> names;
        for (const Program& p : programs()) names.emplace_back(p.name);
        users_bin_ = korvid::test::programs_for_user(kNobody, ANALYSIS_BIN, copies.path(), names,
                                                     users_bin_refused_)
                         .string();
        if (!users_bin_.empty()) users.push_back(kNobody);
        // The user writes in this folder, files beside the read-only one included.
        fs::permissions(fs::current_path(), fs::perms::all);
    }
    for (const Program& p : programs()) {
        const auto whole = reference(p);
        for (const std::string& locked : p.outputs) {
            for (const uid_t user : users) {
                const std::string what = std::string(p.name) + " with " + locked + " read-only" +
                                         (user ? " as nobody" : "");
                for (const std::string& f : p.outputs)
                    if (exists(f)) {
                        fs::permissions(f, fs::perms::owner_all);
                        std::remove(f.c_str());
                    }
                p.inputs();
                std::map<std::string, std::string> before;
                for (const std::string& f : p.outputs) {
                    if (f != "$KALVEN.BIN") put(f, "an earlier " + f + "\n");
                    before[f] = slurp(f);
                    // Every other file the user may replace.
                    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read |
                                           (user ? fs::perms::others_write : fs::perms::none));
                }
                fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read |
                                            fs::perms::others_read);
                EXPECT_EQ(run_as(p.name, 0, user), 2) << what << "\n" << slurp("errors.txt");
                const std::string line = said_failure(" " + locked + ": Permission denied");
                EXPECT_FALSE(line.empty()) << what << "\n" << slurp("errors.txt");
                check_files(p, whole, before, locked, what);
            }
        }
        for (const std::string& f : p.outputs)
            if (exists(f)) fs::permissions(f, fs::perms::owner_all);
    }
    if (!users_bin_refused_.empty()) GTEST_SKIP() << "not run as nobody: " << users_bin_refused_;
}
