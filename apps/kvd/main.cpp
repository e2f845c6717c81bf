// kvd: the interactive program; its main routine runs on the window shell's program thread.
#include "menus/install.hpp"
#include "shell/kvd_start.hpp"

int main(int argc, char** argv) {
    return korvid::shell::run_kvd(argc, argv, {KORVID_VERSION, korvid::menus::install_menus});
}
