// Files written whole: the old content stays until the new one is complete and on disk; a
// failed write (a full disk, a file-size limit) or a writer killed half-way leaves it as it was
// and says so; a growing file reports its failed write at once.
#include "temp_folder.hpp"

#include "platform/fio/units.hpp"
#include "platform/fio/whole_file.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace korvid;
namespace fs = std::filesystem;

namespace {

class WholeFiles : public TempFolder {
  protected:
    // Names in the folder: a whole-file write leaves no temporary file behind.
    static std::vector<std::string> names() {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(".")) v.push_back(e.path().filename());
        std::sort(v.begin(), v.end());
        return v;
    }
    // Runs fn in a child process; its exit code (fn returns it), -1 when a signal ended it.
    template <class Fn> static int in_child(Fn fn) {
        const pid_t pid = fork();
        if (pid == 0) _exit(fn());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A line long enough that a few hundred of them pass any small limit.
    static std::string long_line() { return std::string(1000, 'x'); }
};

std::vector<std::string> g_reported;

} // namespace

TEST_F(WholeFiles, OldContentStaysUntilTheNewIsComplete) {
    struct Case {
        const char* what;
        fio::Status status;
        bool closed, dropped;
        const char* after;
    };
    const Case cases[] = {
        {"rewritten and closed", fio::Status::Rewrite, true, false, "new\n"},
        {"extended and closed", fio::Status::Extend, true, false, "old\nnew\n"},
        {"rewritten, dropped", fio::Status::Rewrite, false, true, "old\n"},
        {"extended, dropped", fio::Status::Extend, false, true, "old\n"},
    };
    for (const Case& c : cases) {
        put("DATA.TXT", "old\n");
        chmod("DATA.TXT", 0640);
        ASSERT_TRUE(fio::open_text(5, "data.txt", c.status).ok()) << c.what; // found by its name
        ASSERT_TRUE(fio::write_line(5, "new").ok());
        EXPECT_EQ(slurp("DATA.TXT"), "old\n") << c.what << ": untouched while written";
        if (c.closed) {
            EXPECT_TRUE(fio::close_unit(5).ok()) << c.what;
        }
        if (c.dropped) fio::drop_whole_files();
        EXPECT_FALSE(fio::is_open(5));
        EXPECT_EQ(slurp("DATA.TXT"), c.after) << c.what;
        EXPECT_EQ(names(), std::vector<std::string>{"DATA.TXT"}) << c.what;
        struct stat st {};
        stat("DATA.TXT", &st);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << c.what << ": the file keeps its permissions";
    }
    // A new file appears only when complete; close_unit with delete_file drops it.
    ASSERT_TRUE(fio::open_binary(3, "NEW.BIN", fio::Status::Rewrite).ok());
    const int32_t w[2] = {7, 8};
    ASSERT_TRUE(fio::write_words(3, std::span<const int32_t>(w, 2)).ok());
    EXPECT_FALSE(exists("NEW.BIN"));
    EXPECT_TRUE(fio::close_unit(3, true).ok());
    EXPECT_FALSE(exists("NEW.BIN"));
    ASSERT_TRUE(fio::open_binary(3, "NEW.BIN", fio::Status::Rewrite).ok());
    ASSERT_TRUE(fio::write_words(3, std::span<const int32_t>(w, 2)).ok());
    EXPECT_TRUE(fio::close_unit(3).ok());
    EXPECT_EQ(slurp("NEW.BIN").size(), 8u);
}

// The model handed to a started program is not waited for on the disk, yet takes its place as
// whole as any other file: a writer killed half-way leaves the old one.
TEST_F(WholeFiles, WriterKilledHalfWayLeavesTheOldFile) {
    for (const char* name : {"MODEL.BIN", "$KALVEN.BIN"}) {
        put(name, "the model as it was");
        const int code = in_child([name] {
            if (!fio::open_binary(3, name, fio::Status::Rewrite).ok()) return 1;
            std::vector<int32_t> words(100000, 5);
            (void)fio::write_words(3, std::span<const int32_t>(words));
            fio::flush(3);
            raise(SIGKILL);
            return 0;
        });
        EXPECT_EQ(code, -1) << name;
        EXPECT_EQ(slurp(name), "the model as it was") << name;
        EXPECT_EQ(names(), std::vector<std::string>{name}) << name;
        fs::remove(name);
    }
}

TEST_F(WholeFiles, HandedOverModelArrivesWholeForItsReader) {
    EXPECT_TRUE(fio::is_handed_over("$kalven.bin"));
    EXPECT_TRUE(fio::is_handed_over("./sub/$KALVEN.BIN"));
    EXPECT_FALSE(fio::is_handed_over("$KALVEN.OUT"));
    EXPECT_FALSE(fio::is_handed_over("HEAT.BIN"));
    // Megabytes through a stream that sends what it wrote on its way every so often, and
    // through the unit: what the reader opens after the close is the whole new content.
    put("$KALVEN.BIN", "old");
    fio::WholeFile w;
    ASSERT_TRUE(w.open("$KALVEN.BIN", false, fio::WholeFile::Reach::HandedOver).ok());
    const std::string block(size_t(1) << 20, 'm');
    off_t sent = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), w.stream()), block.size());
        w.wrote(block.size());
        fio::send_to_disk(w.stream(), sent);
    }
    EXPECT_EQ(slurp("$KALVEN.BIN"), "old");
    ASSERT_TRUE(w.commit().ok());
    EXPECT_EQ(fs::file_size("$KALVEN.BIN"), 5 * block.size());
    std::vector<int32_t> words(300000);
    for (size_t i = 0; i < words.size(); ++i) words[i] = int32_t(i);
    ASSERT_TRUE(fio::open_binary(3, "$kalven.bin", fio::Status::Rewrite).ok());
    ASSERT_TRUE(fio::write_words(3, std::span<const int32_t>(words)).ok());
    ASSERT_TRUE(fio::close_unit(3).ok());
    const std::string back = slurp("$KALVEN.BIN");
    ASSERT_EQ(back.size(), words.size() * sizeof(int32_t));
    EXPECT_EQ(std::memcmp(back.data(), words.data(), back.size()), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"$KALVEN.BIN"});
}

// A file-size limit stands in for a full disk: writes beyond it fail with EFBIG.
TEST_F(WholeFiles, FailedWriteKeepsTheOldFileAndSaysSo) {
    put("BIG.OUT", "old results\n");
    put("GROW.LOG", "earlier lines\n");
    const int code = in_child([] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        // A whole file: the writes go on without complaint, the close refuses to put it in place.
        if (!fio::open_text(4, "BIG.OUT", fio::Status::Rewrite).ok()) return 11;
        for (int i = 0; i < 200; ++i) (void)fio::write_line(4, long_line());
        if (!fio::has_failed(4)) return 12;
        const fio::IoStatus st = fio::close_unit(4);
        if (st.ok() || st.message.find("BIG.OUT") == std::string::npos) return 13;
        // A growing file: the first failed write is reported at once, and only once.
        fio::set_write_failure_hook([](const std::string& m) { g_reported.push_back(m); });
        if (!fio::open_text(9, "GROW.LOG", fio::Status::Append).ok()) return 14;
        bool failed = false;
        for (int i = 0; i < 200; ++i) failed = !fio::write_line(9, long_line()).ok() || failed;
        if (!failed || g_reported.size() != 1) return 15;
        if (g_reported[0].find("GROW.LOG") == std::string::npos) return 16;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp("BIG.OUT"), "old results\n");
    EXPECT_EQ(slurp("GROW.LOG").rfind("earlier lines\n", 0), 0u);
    EXPECT_EQ(names(), (std::vector<std::string>{"BIG.OUT", "GROW.LOG"}));
}

// A real full disk where a small file system can be mounted (root); skipped elsewhere.
TEST_F(WholeFiles, FullDiskKeepsTheOldFile) {
    fs::create_directory("small");
    if (geteuid() != 0 || std::system("mount -t tmpfs -o size=64k tmpfs small 2>/dev/null") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Unmount {
        ~Unmount() { (void)std::system("umount small"); }
    } unmount;
    {
        std::ofstream("small/MODEL.BIN") << "old model";
        fio::WholeFile f;
        ASSERT_TRUE(f.open("small/MODEL.BIN", false).ok());
        const std::string block(4096, 'm');
        for (int i = 0; i < 40; ++i) std::fwrite(block.data(), 1, block.size(), f.stream());
        const fio::IoStatus st = f.commit();
        EXPECT_FALSE(st.ok());
        EXPECT_NE(st.message.find("No space left"), std::string::npos) << st.message;
        EXPECT_EQ(slurp("small/MODEL.BIN"), "old model");
        // With the space back, the same write succeeds.
        ASSERT_TRUE(f.open("small/MODEL.BIN", false).ok());
        std::fputs("new model", f.stream());
        EXPECT_TRUE(f.commit().ok());
        EXPECT_EQ(slurp("small/MODEL.BIN"), "new model");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("small"), fs::directory_iterator()), 1);
}

// A file nobody may write is refused by both whole forms, as the shell's `>` refuses it, with
// the file's name; it keeps its content and mode, and nothing is left beside it. The mode bits
// decide, not access(2), which lets root through. A writable file in the same folder is
// replaced as before.
TEST_F(WholeFiles, ReadOnlyFileIsRefusedAndKept) {
    const struct {
        fio::Status status;
        mode_t mode;
        bool refused;
    } cases[] = {
        {fio::Status::Rewrite, 0444, true}, {fio::Status::Extend, 0444, true},
        {fio::Status::Rewrite, 0400, true}, {fio::Status::Rewrite, 0644, false},
        {fio::Status::Extend, 0600, false},
    };
    for (const auto& c : cases) {
        put("P.OUT", "old\n");
        chmod("P.OUT", c.mode);
        const fio::IoStatus st = fio::open_text(3, "P.OUT", c.status);
        const std::string what = "mode " + std::to_string(c.mode);
        if (c.refused) {
            EXPECT_FALSE(st.ok()) << what;
            EXPECT_NE(st.message.find("P.OUT"), std::string::npos) << st.message;
            EXPECT_NE(st.message.find("read-only"), std::string::npos) << st.message;
            EXPECT_FALSE(fio::is_open(3)) << what;
        } else {
            ASSERT_TRUE(st.ok()) << what << ": " << st.message;
            EXPECT_TRUE(fio::write_line(3, "new").ok());
            EXPECT_TRUE(fio::close_unit(3).ok());
        }
        EXPECT_EQ(slurp("P.OUT"),
                  c.refused ? "old\n" : (c.status == fio::Status::Extend ? "old\nnew\n" : "new\n"))
            << what;
        struct stat st_after {};
        stat("P.OUT", &st_after);
        EXPECT_EQ(st_after.st_mode & 0777, c.mode) << what;
        EXPECT_EQ(names(), std::vector<std::string>{"P.OUT"}) << what;
        chmod("P.OUT", 0644);
        fs::remove("P.OUT");
    }
}

// Kept files are put back exactly as they were after a writer replaced them, and one that did
// not exist goes again; released, the new files stay. No second name is left either way.
TEST_F(WholeFiles, KeptFilesArePutBackOrReleased) {
    for (const bool reject : {true, false}) {
        put("RUN.OUT", "old history\n");
        chmod("RUN.OUT", 0640);
        fs::remove("RUN.TEP");
        {
            fio::KeptFiles kept;
            ASSERT_TRUE(kept.keep("run.out").ok()); // found by its name whatever the case
            ASSERT_TRUE(kept.keep("RUN.TEP").ok());
            // A run replaces one and makes the other.
            for (const char* name : {"RUN.OUT", "RUN.TEP"}) {
                ASSERT_TRUE(fio::open_text(3, name, fio::Status::Rewrite).ok());
                ASSERT_TRUE(fio::write_line(3, "new").ok());
                ASSERT_TRUE(fio::close_unit(3).ok());
            }
            if (reject) {
                EXPECT_TRUE(kept.put_back().ok());
            }
        }
        if (reject) {
            EXPECT_EQ(slurp("RUN.OUT"), "old history\n");
            EXPECT_FALSE(exists("RUN.TEP"));
            struct stat st {};
            stat("RUN.OUT", &st);
            EXPECT_EQ(st.st_mode & 0777, 0640u);
            EXPECT_EQ(names(), std::vector<std::string>{"RUN.OUT"});
        } else {
            EXPECT_EQ(slurp("RUN.OUT"), "new\n");
            EXPECT_EQ(slurp("RUN.TEP"), "new\n");
            EXPECT_EQ(names(), (std::vector<std::string>{"RUN.OUT", "RUN.TEP"}));
        }
    }
}

// A file that may not be written is refused with the reason before anything is written: one whose
// mode lets no one write it (root included, whom the system would let through), and one that
// another user owns (as such a user, when the test runs as root). The file and the folder stay
// as they were.
TEST_F(WholeFiles, FilesThatMayNotBeWrittenAreRefusedWithTheReason) {
    put("LOCKED.OUT", "kept\n");
    put("THEIRS.OUT", "theirs\n");
    ::chmod("LOCKED.OUT", 0444);
    ::chmod("THEIRS.OUT", 0644);
    ::chmod(".", 0777);
    const bool root = geteuid() == 0;
    const int code = in_child([root] {
        fio::WholeFile w;
        const fio::IoStatus locked = w.open("LOCKED.OUT", false);
        if (locked.ok() || locked.message != "cannot write LOCKED.OUT: Permission denied (the "
                                              "file is read-only)")
            return 10;
        if (!root) return 0;
        if (setgid(65534) != 0 || setuid(65534) != 0) return 11;
        const fio::IoStatus theirs = w.open("THEIRS.OUT", false);
        if (theirs.ok() || theirs.message != "cannot write THEIRS.OUT: Permission denied (this "
                                             "user may not write the file)")
            return 12;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp("LOCKED.OUT"), "kept\n");
    EXPECT_EQ(slurp("THEIRS.OUT"), "theirs\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"LOCKED.OUT", "THEIRS.OUT"}));
}

// The files a folder's runs hand each other ($KALVEN.BIN, ZOBRIN.DAT) that another user's run
// left, its mode letting only that user write them, are made anew by a run of this user where
// the folder lets it rename them; a folder with the sticky bit keeps them to their owner, and a
// read-only one is refused all the same. Any other file of that user stays refused.
TEST_F(WholeFiles, AnotherUsersExchangeFilesAreReplacedWhereTheFolderLetsThem) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to be another user";
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "sticky folder" : "folder open to all");
        for (const char* f : {"$KALVEN.BIN", "ZOBRIN.DAT", "LOCKED.DAT", "THEIRS.OUT"}) {
            ::chmod(f, 0644);
            put(f, "theirs\n");
        }
        ::chmod("$KALVEN.BIN", 0644);
        ::chmod("ZOBRIN.DAT", 0644);
        ::chmod("THEIRS.OUT", 0644);
        ::chmod("LOCKED.DAT", 0444);
        ::chmod(".", sticky ? 01777 : 0777);
        const int code = in_child([sticky] {
            if (setgid(65534) != 0 || setuid(65534) != 0) return 11;
            for (const char* f : {"$KALVEN.BIN", "ZOBRIN.DAT"}) {
                fio::WholeFile w;
                const fio::IoStatus st = w.open(f, false);
                if (st.ok() == sticky) return 12;
                if (sticky) continue;
                std::fputs("ours\n", w.stream());
                if (!w.commit().ok()) return 13;
            }
            fio::WholeFile w;
            if (w.open("THEIRS.OUT", false).ok()) return 14;
            if (w.open("LOCKED.DAT", false).ok()) return 15;
            return 0;
        });
        EXPECT_EQ(code, 0);
        for (const char* f : {"$KALVEN.BIN", "ZOBRIN.DAT"})
            EXPECT_EQ(slurp(f), sticky ? "theirs\n" : "ours\n") << f;
        EXPECT_EQ(slurp("THEIRS.OUT"), "theirs\n");
        EXPECT_EQ(slurp("LOCKED.DAT"), "theirs\n");
        for (const char* f : {"$KALVEN.BIN", "ZOBRIN.DAT"}) std::remove(f);
    }
    ::chmod(".", 0700);
}

// Megabytes of lines of any length, sent to the disk as they are written: until the close the
// file is the old one, after it the new content byte for byte (after the old, when extended);
// a writer killed after sending megabytes leaves the old file.
TEST_F(WholeFiles, MegabytesSentAsTheyAreWrittenAreTheFileOnlyOnceClosed) {
    std::mt19937 rng(5);
    for (fio::Status status : {fio::Status::Rewrite, fio::Status::Extend}) {
        put("HIST.OUT", "old\n");
        std::string want = status == fio::Status::Extend ? "old\n" : "";
        ASSERT_TRUE(fio::open_text(5, "HIST.OUT", status).ok());
        while (want.size() < (size_t(3) << 20)) {
            const size_t n = rng() % 4 == 0 ? rng() % 300000 : rng() % 200;
            std::string line(n, char('a' + rng() % 26));
            ASSERT_TRUE(fio::write_line(5, line).ok());
            want += line + "\n";
        }
        EXPECT_EQ(slurp("HIST.OUT"), "old\n");
        ASSERT_TRUE(fio::close_unit(5).ok());
        EXPECT_TRUE(slurp("HIST.OUT") == want) << slurp("HIST.OUT").size() << " " << want.size();
        EXPECT_EQ(names(), std::vector<std::string>{"HIST.OUT"});
    }
    put("HIST.OUT", "old\n");
    const int code = in_child([] {
        if (!fio::open_text(5, "HIST.OUT", fio::Status::Rewrite).ok()) return 1;
        for (int i = 0; i < 3000; ++i) (void)fio::write_line(5, long_line());
        raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(slurp("HIST.OUT"), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"HIST.OUT"});
}
