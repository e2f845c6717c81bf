// Text files that grow line by line: written behind for a journal, and what a file that cannot
// take a write (a full disk, a file-size limit) keeps.
#include "temp_folder.hpp"

#include "platform/fio/units.hpp"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvid::fio;

using WrittenBehind = TempFolder;

namespace {

std::string numbered(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "line %04d", i);
    return b;
}

// Runs f in a child process whose files may grow to limit bytes at the most (the signal of the
// limit ignored, as kvd does, so that the write fails and says so); its exit status.
template <class F> int limited(rlim_t limit, F f) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        std::_Exit(f());
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST_F(WrittenBehind, ItsLinesReachTheFileAtAFlushAPositioningAndAClose) {
    set_write_behind(1, true);
    ASSERT_TRUE(open_text(1, "J.SES", Status::Replace).ok());
    std::string all;
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(write_line(1, numbered(i)).ok());
        all += numbered(i) + "\n";
    }
    flush_all();
    EXPECT_EQ(slurp("J.SES"), all);
    // Read back on its own unit (the session file's replay and UNDO do so): every line.
    ASSERT_TRUE(write_line(1, "after the flush").ok());
    ASSERT_TRUE(rewind(1).ok());
    std::string line, read;
    while (read_line(1, line).ok()) read += line + "\n";
    EXPECT_EQ(read, all + "after the flush\n");
    ASSERT_TRUE(backspace(1).ok());
    ASSERT_TRUE(write_line(1, "last").ok());
    ASSERT_TRUE(close_unit(1).ok());
    EXPECT_EQ(slurp("J.SES"), all + "after the flush\nlast\n");
    set_write_behind(1, false);
}

// A journal that hits the limit keeps the whole lines before the failure, in order and without a
// gap, and nothing after: the half line that reached the disk is cut off, later writes are
// refused, and the failure is reported once. Written through or behind alike (behind, the lines
// still in the buffer are lost with the failure: the disk took no more).
TEST_F(WrittenBehind, AFileThatCannotTakeAWriteEndsAtItsLastWholeLineAndTakesNoMore) {
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "written behind" : "written through");
        std::remove("J.SES");
        // Ten bytes a line: the limit falls five bytes into line 100.
        constexpr rlim_t kLimit = 1005;
        const int status = limited(kLimit, [&] {
            set_write_failure_hook([](const std::string&) {});
            set_write_behind(1, behind);
            if (!open_text(1, "J.SES", Status::Replace).ok()) return 10;
            bool all_ok = true;
            for (int i = 0; i < 300; ++i) all_ok = write_line(1, numbered(i)).ok() && all_ok;
            flush(1);
            const bool failed = has_failed(1);
            const bool refused = !write_line(1, "more").ok();
            close_unit(1);
            if (!failed) return 11;
            if (!refused) return 12;
            if (!behind && all_ok) return 13; // the write that failed said so
            return failed_writes() == 1 ? 0 : 14;
        });
        EXPECT_EQ(status, 0);
        std::string hundred;
        for (int i = 0; i < 100; ++i) hundred += numbered(i) + "\n";
        EXPECT_EQ(slurp("J.SES"), hundred);
    }
}

// A journal written behind ends at the end of a line whenever its program dies, wherever the
// buffer stood: the program is killed after each of a sweep of line counts, with lines of
// generated lengths (short, long, and longer than a page) and a line written in pieces that is
// still open when the kill comes. The file then holds the first whole lines written, in order,
// and nothing of a line whose end it did not get; a flush while a line is open writes the lines
// before it only.
TEST_F(WrittenBehind, AKilledProgramLeavesWholeLinesOnly) {
    auto line_of = [](int i) {
        const int length = (i * 37) % 23 == 0 ? 5000 + i % 7 : 1 + (i * 131) % 300;
        std::string s = "L" + std::to_string(i) + ":";
        s.resize(size_t(length), char('a' + i % 26));
        return s;
    };
    std::string all;
    for (int i = 0; i < 3000; ++i) all += line_of(i) + "\n";
    for (int lines = 0; lines < 3000; lines += 97) {
        for (const bool open_piece : {false, true}) {
            SCOPED_TRACE(std::to_string(lines) +
                         (open_piece ? " lines and an open one" : " lines"));
            std::remove("J.SES");
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                set_write_behind(1, true);
                if (!open_text(1, "J.SES", Status::Replace).ok()) std::_Exit(10);
                for (int i = 0; i < lines; ++i) (void)write_line(1, line_of(i));
                if (open_piece) {
                    (void)write_text(1, "half of a line ");
                    flush_all(); // as kvd does before it waits
                    (void)write_text(1, std::string(6000, 'x'));
                }
                raise(SIGKILL);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));
            const std::string file = slurp("J.SES");
            ASSERT_LE(file.size(), all.size());
            EXPECT_EQ(file, all.substr(0, file.size()));
            if (!file.empty()) EXPECT_EQ(file.back(), '\n');
            if (open_piece) {
                // The open line waited: everything before it had been flushed.
                std::string before;
                for (int i = 0; i < lines; ++i) before += line_of(i) + "\n";
                EXPECT_EQ(file, before);
            }
        }
    }
}
