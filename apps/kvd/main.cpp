// kvd: the interactive program; its main routine runs on the window shell's program thread.
#include "menus/install.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/startup.hpp"

int main(int argc, char** argv) {
    korvid::process::set_arguments(argc, argv);
    return korvid::winshell::run(argc, argv, [] {
        korvid::menus::install_menus();
        return korvid::shell::MAIN_KORVID();
    });
}
