// kvd: the interactive program; its main routine runs on the window shell's program thread.
#include "calculators/calculators.hpp"
#include "cmdline/launchers.hpp"
#include "menus/install.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/startup.hpp"

int main(int argc, char** argv) {
    korvid::process::set_arguments(argc, argv);
    const int code = korvid::winshell::run(argc, argv, [] {
        korvid::calculators::register_calculator_dialogs();
        korvid::menus::install_menus();
        return korvid::shell::MAIN_KORVID();
    });
    // A script that runs many cases must tell a session in which a started program failed.
    return code == 0 && korvid::shell::failed_runs() > 0 ? 1 : code;
}
