// kvd: the interactive program; its main routine runs on the window shell's program thread.
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "menus/install.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/startup.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "usage: kvd [problem [command-file]]\n";

void print_help() {
    std::fputs(kUsage, stdout);
    std::fputs("  problem        the problem's name, at most 8 characters and no folder; its\n"
               "                 files (problem.DBG, problem.SES, ...) are made in the current\n"
               "                 folder. Asked for when not given.\n"
               "  command-file   run as a batch; kvd ends when it has run\n"
               "  -h, --help     this text\n"
               "  --version      the version\n",
               stdout);
}

// kvd's own options, answered before any window opens: the usage and the version end the
// program well; an unknown option or a problem name that is not plain is refused (exit code 2),
// since the problem's files would otherwise be named after it. nullopt: kvd starts.
std::optional<int> answer_options(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") {
        print_help();
        return 0;
    }
    if (first == "--version") {
        std::printf("kvd (KORVID) %s\n", KORVID_VERSION);
        return 0;
    }
    const std::string refused = first.size() > 1 && first.front() == '-'
                                    ? " ERROR: unknown option " + std::string(first)
                                    : korvid::shell::refused_problem_name(first);
    if (refused.empty()) return std::nullopt;
    std::fprintf(stderr, "%s\n%s", refused.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = answer_options(argc, argv)) return *answered;
    korvid::process::set_arguments(argc, argv);
    // A journal, listing or log that can no longer be written is reported at once, in the
    // message window and on standard error (a batch run has no one watching its windows).
    korvid::fio::set_write_failure_hook([](const std::string& failure) {
        korvid::core::message(korvid::core::kMsgError, " ERROR: " + failure);
        std::fprintf(stderr, " ERROR: %s\n", failure.c_str());
    });
    const int code = korvid::winshell::run(argc, argv, [] {
        korvid::menus::install_menus();
        return korvid::shell::MAIN_KORVID();
    });
    // A script that runs many cases must tell a session in which a started program failed, or
    // a command was given an item that names nothing or a file it could not read or write.
    const bool failed = korvid::shell::failed_runs() > 0 || korvid::core::fault_count() > 0;
    return code == 0 && failed ? 1 : code;
}
