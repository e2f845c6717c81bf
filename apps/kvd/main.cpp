// kvd: the interactive program; its main routine runs on the window shell's program thread.
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "menus/install.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/startup.hpp"

#include <csignal>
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

namespace fio = korvid::fio;

// A journal, listing or log that can no longer be written is reported at once: in the message
// window, on the console and in the listing (where the listing itself is not the file that
// failed), and on standard error, which is all a batch run leaves when nobody watches its
// windows.
void report_write_failure(const std::string& failure) {
    const std::string line = " ERROR: " + failure;
    korvid::core::message(korvid::core::kMsgError, line);
    if (fio::is_sink(korvid::shell::kConsoleUnit))
        (void)fio::write_line(korvid::shell::kConsoleUnit, line);
    if (fio::is_open(korvid::shell::kListingUnit) && !fio::is_sink(korvid::shell::kListingUnit))
        (void)fio::write_line(korvid::shell::kListingUnit, line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = answer_options(argc, argv)) return *answered;
    // A file that grows past the file-size limit fails its write (EFBIG), which is reported like
    // any failed write, instead of ending kvd without a word. The programs kvd starts inherit
    // this: a write of theirs past the limit fails as on a full disk, and they say so.
    std::signal(SIGXFSZ, SIG_IGN);
    korvid::process::set_arguments(argc, argv);
    fio::set_write_failure_hook(report_write_failure);
    // The session file and the listing take a command file's lines by the thousand: they are
    // written behind and written out whenever kvd waits for the user, starts a program (the
    // process layer flushes every unit first) or ends.
    fio::set_write_behind(korvid::shell::kSessionUnit, true);
    fio::set_write_behind(korvid::shell::kListingUnit, true);
    korvid::winshell::set_wait_hook([] { fio::flush_all(); });
    // A key pressed in kvd's windows while a console program runs is that program's.
    korvid::shell::launcher_services().program_keys = {korvid::winshell::take_program_keys,
                                                       korvid::winshell::give_back_program_keys};
    const int code = korvid::winshell::run(argc, argv, [] {
        korvid::menus::install_menus();
        return korvid::shell::MAIN_KORVID();
    });
    fio::close_all_files();
    // A script that runs many cases must tell a session in which a started program failed, a
    // command was given an item that names nothing or a file it could not read or write, or
    // whose journal or listing could not be written.
    const bool failed = korvid::shell::failed_runs() > 0 || korvid::core::fault_count() > 0 ||
                        fio::failed_writes() > 0;
    return code == 0 && failed ? 1 : code;
}
