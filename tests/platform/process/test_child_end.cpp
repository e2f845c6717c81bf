// How a started program ended (exit code, signal, its own error lines), and that it never
// outlives the program that started it.
#include "platform/process/process.hpp"

#include "../fio/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace korvid;

namespace {

class ChildEnd : public TempFolder {
  protected:
    static void script(const std::string& name, const std::string& body) {
        std::ofstream(name) << "#!/bin/sh\n" << body << "\n";
        chmod(name.c_str(), 0755);
    }
};

// True while the process exists and is not a zombie waiting to be reaped.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

TEST_F(ChildEnd, ExitSignalAndErrorLinesAreTold) {
    script("ok", "echo fine");
    script("stops", "echo ' a line on the console'\n"
                    "echo ' ERROR: element 4 has no stiffness' >&2\nexit 2");
    script("killed", "kill -9 $$");
    const struct {
        const char* program;
        bool started, exited;
        int code, signal;
        const char* errors;
    } cases[] = {
        {"./ok", true, true, 0, 0, ""},
        {"./stops", true, true, 2, 0, " ERROR: element 4 has no stiffness\n"},
        {"./killed", true, false, 128 + SIGKILL, SIGKILL, ""},
        {"./missing", false, false, -1, 0, ""},
    };
    for (const auto& c : cases) {
        const process::ChildEnd end = process::run_child(c.program, "");
        EXPECT_EQ(end.started, c.started) << c.program;
        EXPECT_EQ(end.exited, c.exited) << c.program;
        EXPECT_EQ(end.code, c.code) << c.program;
        EXPECT_EQ(end.signal, c.signal) << c.program;
        EXPECT_EQ(end.errors, c.errors) << c.program;
        EXPECT_EQ(end.ok(), c.code == 0) << c.program;
    }
}

// The starter is killed while its program runs: the program ends with it.
TEST_F(ChildEnd, ProgramDoesNotOutliveItsStarter) {
    script("long", "echo $$ > long.pid\nexec sleep 30");
    const pid_t starter = fork();
    if (starter == 0) _exit(process::run_program("./long", ""));
    pid_t program = 0;
    for (int i = 0; i < 500 && program == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in("long.pid");
        in >> program;
    }
    ASSERT_GT(program, 0) << "the program did not start";
    ASSERT_TRUE(running(program));
    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = !running(program);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "the program outlived its starter";
    if (!ended) kill(program, SIGKILL);
}
