// kvd's windows opened from the window table, and the SETWIN command.
#include "shell/window_commands.hpp"

#include "cmdline/launchers.hpp"
#include "core/model_area.hpp"
#include "graphics/axes.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/help_windows.hpp"
#include "shell/loop_state.hpp"
#include "shell/startup.hpp"
#include "shell/window_config.hpp"
#include "shell/window_editor.hpp"
#include "shell/window_table.hpp"

namespace korvid::shell {

namespace ws = korvid::winshell;

namespace {
constexpr int32_t kListedWindows = 7;
constexpr int32_t kConfigUnit = 7;
} // namespace

void open_listed_windows(InfoWindowState& info, bool keep_console) {
    WindowTable& t = window_table();
    for (int32_t k = 0; k < kListedWindows; ++k) {
        const int32_t u = t.list[size_t(k)];
        // An entry left empty by a configuration of fewer windows opens nothing.
        if (u < 1 || u > ws::kMaxUnit || (keep_console && u == kUnitConsole)) continue;
        t.current_unit = u;
        open_table_window(u, t.mode);
        if (u == kUnitListing) info.listing_rows = t.row(u).text_rows;
        ws::set_active(u);
        ws::clear_screen();
    }
}

void RSETWIN(bool&) {
    SETUP();
    READWIN(kConfigUnit);
    InfoWindowState& info = loop_state().info;
    open_listed_windows(info, true);
    // The information window was reopened under its table title: the next pass titles it with
    // the session file again and colours it for the menu mode.
    info.last_session_name.clear();
    HELP();
    // Set-up 1 is made current again as it stands: the MODEL window keeps the user's zoom.
    ws::set_active(kUnitModel);
    graphics::GMFSW(1);
    graphics::GMFAXE(1, 7, 15);
    fio::write_line(kUnitConsole, " Continue by a new command");
    core::Keyword.set("");
}

void register_shell_handlers() {
    set_handler("RSETWIN", RSETWIN);
    // The viewers of the observation matrix, typed as from the menu.
    set_handler("MOBXOPED", [](bool&) { MOBXOPED(0); });
    set_handler("RUNEXCEL", [](bool&) { RUNEXCEL(0); });
}

} // namespace korvid::shell
