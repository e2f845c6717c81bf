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
#include <string>

namespace {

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
    int code = korvid::winshell::run(argc, argv, [] {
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
