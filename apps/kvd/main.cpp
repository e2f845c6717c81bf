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
#include <string>

int main(int argc, char** argv) {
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
