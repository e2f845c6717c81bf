// The hold of a run on its folder: another process's hold makes a run wait, saying so, or
// refuses it by the holder's name when it is asked not to wait; the hold goes with the process
// that had it however that ends (killed included); programs started under it work under it;
// a hold on one folder never keeps a run out of another.
#include "platform/process/process.hpp"

#include "../fio/temp_folder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korvid;

namespace {

class FolderHold : public TempFolder {
  protected:
    void TearDown() override {
        for (pid_t p : holders_) {
            ::kill(p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
        ::unsetenv(process::kNoWaitVariable);
        process::set_folder_notice(nullptr);
        TempFolder::TearDown();
    }

    // Another process that holds `folder` as a run of `name` until it is killed.
    pid_t holder(const std::filesystem::path& folder, const std::string& name) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(1);
            process::set_folder_holder(name);
            const bool held = process::hold_folder().empty();
            (void)!::write(ready[1], held ? "y" : "n", 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(c, 'y');
        ::close(ready[0]);
        holders_.push_back(pid);
        return pid;
    }

    void end(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::erase(holders_, pid);
    }

    std::vector<pid_t> holders_;
};

} // namespace

TEST_F(FolderHold, ARunWaitsForTheHolderOrIsRefusedByItsName) {
    const pid_t other = holder(dir_, "problem FB");
    const std::string here = std::filesystem::current_path().string();
    ::setenv(process::kNoWaitVariable, "1", 1);
    EXPECT_EQ(process::hold_folder(),
              " ERROR: the folder " + here + " is in use by the run of problem FB (process " +
                  std::to_string(other) +
                  "); this run does not wait for it (KORVID_NO_WAIT is set)");
    EXPECT_FALSE(process::folder_held());
    EXPECT_TRUE(process::folder_refused());
    ::unsetenv(process::kNoWaitVariable);

    // Waiting: said once; the holder is killed, and the folder is this run's.
    std::mutex mu;
    std::vector<std::string> said;
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    process::set_folder_notice([&](std::string_view line) {
        std::lock_guard lock(mu);
        said.emplace_back(line);
        (void)!::write(told[1], "x", 1);
    });
    std::string result = "not yet";
    std::thread waiting([&] { result = process::hold_folder(); });
    char c;
    ASSERT_EQ(::read(told[0], &c, 1), 1); // it says it waits, and waits
    end(other);
    waiting.join();
    ::close(told[0]);
    ::close(told[1]);
    EXPECT_EQ(result, "");
    EXPECT_TRUE(process::folder_held());
    const std::vector<std::string> expected = {
        " The folder is in use by the run of problem FB (process " + std::to_string(other) +
            "): this run waits for it to end (runs in one folder take turns)",
        " The folder is this run's now: it goes on"};
    EXPECT_EQ(said, expected);
}

TEST_F(FolderHold, AHoldOnOneFolderKeepsNoRunOutOfAnother) {
    std::filesystem::create_directories("a");
    std::filesystem::create_directories("b");
    (void)holder(dir_ / "a", "problem A");
    ::setenv(process::kNoWaitVariable, "1", 1);
    std::filesystem::current_path(dir_ / "b");
    EXPECT_EQ(process::hold_folder(), "");
    EXPECT_TRUE(process::folder_held());
    std::filesystem::current_path(dir_);
}

TEST_F(FolderHold, ProgramsStartedUnderTheHoldWorkUnderIt) {
    ASSERT_EQ(process::hold_folder(), "");
    put("show", "#!/bin/sh\necho \"held: $KORVID_FOLDER_HELD\"\n");
    std::filesystem::permissions("show", std::filesystem::perms::owner_all);
    std::vector<std::string> shown;
    const process::ChildEnd end =
        process::run_child("./show", "", [&](const std::vector<std::string>& l) {
            shown.insert(shown.end(), l.begin(), l.end());
        });
    EXPECT_TRUE(end.ok());
    EXPECT_EQ(shown, std::vector<std::string>{"held: " + std::filesystem::current_path().string()});
    // A second hold in this process (another program started) is the same hold.
    ::setenv(process::kNoWaitVariable, "1", 1);
    EXPECT_EQ(process::hold_folder(), "");
}

// A lock file another user's run made (mode 0644, not this user's to write) is locked through a
// descriptor open for reading: that run's hold keeps this run out, and once it has ended this
// run takes the folder. One this run can neither write nor read refuses it by name. This run is
// another user where the test may change user (root); else the file is made read-only.
TEST_F(FolderHold, ALockFileOfAnotherUserHoldsAcrossUsers) {
    const bool root = ::geteuid() == 0;
    const uid_t other_user = 65534;
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    // hold_folder in a child, as the other user where it can be; 'h' held, 'r' refused (with
    // the refusal containing `why`).
    const auto hold_as_other = [&](const char* why) {
        int p[2];
        EXPECT_EQ(::pipe(p), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (root && (::setgid(other_user) != 0 || ::setuid(other_user) != 0)) ::_exit(2);
            ::setenv(process::kNoWaitVariable, "1", 1);
            const std::string r = process::hold_folder();
            const char c = r.empty() ? 'h' : r.find(why) != std::string::npos ? 'r' : '?';
            (void)!::write(p[1], &c, 1);
            ::_exit(0);
        }
        ::close(p[1]);
        char c = 0;
        (void)!::read(p[0], &c, 1);
        ::close(p[0]);
        ::waitpid(pid, nullptr, 0);
        return c;
    };
    if (!root) {
        std::ofstream(dir_ / process::kFolderLock) << "";
        std::filesystem::permissions(dir_ / process::kFolderLock, std::filesystem::perms(0444));
    }
    const pid_t theirs = holder(dir_, "problem FA");
    EXPECT_EQ(hold_as_other("is in use by the run of problem FA"), 'r');
    end(theirs);
    EXPECT_EQ(hold_as_other(""), 'h');
    if (root) {
        std::ofstream(dir_ / process::kFolderLock) << "problem FA (process 1)\n";
        ASSERT_EQ(::chown((dir_ / process::kFolderLock).c_str(), 0, 0), 0);
        std::filesystem::permissions(dir_ / process::kFolderLock, std::filesystem::perms(0600));
        EXPECT_EQ(hold_as_other("cannot be opened (Permission denied)"), 'r');
    }
}
