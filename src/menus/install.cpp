// Installation of the menus and handlers into the running shell.
#include "menus/install.hpp"

#include "menus/handler_frame.hpp"
#include "menus/menu_bar.hpp"
#include "menus/session_commands.hpp"
#include "shell/loop_services.hpp"

namespace korvid::menus {

void install_menus() {
    shell::LoopServices& s = shell::loop_services();
    s.KVDENU = [](int32_t mode) { KVDENU(mode); };
    s.KVDENA = [] { KVDENA(); };
    register_prompted_handlers();
    register_session_handlers();
}

} // namespace korvid::menus
