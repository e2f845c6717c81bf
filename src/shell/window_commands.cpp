// kvd's windows opened from the window table, and the SETWIN command.
#include "shell/window_commands.hpp"

#include "cmdline/launchers.hpp"
#include "core/model_area.hpp"
#include "graphics/axes.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/help_windows.hpp"
#include "shell/loop_state.hpp"
#include "shell/window_config.hpp"
#include "shell/window_editor.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <string>

namespace korvid::shell {

namespace ws = korvid::winshell;

namespace {
constexpr int32_t kListedWindows = 7;
constexpr int32_t kConfigUnit = 7;

std::string caption(const char (&text)[16], int32_t length) {
    return std::string(text, size_t(std::clamp(length, 0, 16)));
}

// Set-up 1 laid out afresh on the MODEL window as it is now, with the range, captions and font it
// had (the user's zoom stays), its axes drawn and the picture redrawn: the window was reopened
// with a new size, and a set-up kept from the old size would leave part of it unused.
void refit_model_setup() {
    const graphics::GraphicsSetup s = graphics::setup(1);
    if (s.IUNIT != kModelWindow) {
        graphics::GMFSW(1);
        graphics::GMFAXE(1, 7, 15);
        return;
    }
    // The model window's set-ups plot their rounded range, which rounds to itself again; the
    // model's picture is laid out from its own range, at one scale on the new size.
    float r[4] = {float(s.FXMIN), float(s.FXMAX), float(s.FYMIN), float(s.FYMAX)};
    const bool model = graphics::plot_view() == 1;
    if (model) graphics::GRAGET(1, r[0], r[1], r[2], r[3]);
    graphics::GMFSTW(1, 1, kModelWindow, s.IFONT, s.IHEIGHT, caption(s.XCAP, s.LXCAP),
                     caption(s.YCAP, s.LYCAP), 0, 1, 0, 1, r[0], r[1], r[2], r[3]);
    if (model) graphics::one_scale(1);
    graphics::GMFAXE(1, 7, 15);
    graphics::PLOTAL();
}
} // namespace

void open_listed_windows(InfoWindowState& info, bool keep_console) {
    WindowTable& t = window_table();
    for (int32_t k = 0; k < kListedWindows; ++k) {
        const int32_t u = t.list[size_t(k)];
        // An entry left empty by a configuration of fewer windows opens nothing.
        if (u < 1 || u > ws::kMaxUnit || (keep_console && u == kConsole)) continue;
        t.current_unit = u;
        open_table_window(u, t.mode);
        if (u == kListingWindow) info.listing_rows = t.row(u).text_rows;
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
    ws::set_active(kModelWindow);
    refit_model_setup();
    fio::write_line(kConsole, " Continue by a new command");
    core::Keyword.set("");
}

void register_shell_handlers() {
    set_handler("RSETWIN", RSETWIN);
    // The viewers of the observation matrix, typed as from the menu.
    set_handler("MOBXOPED", [](bool&) { cmdline::MOBXOPED(0); });
    set_handler("RUNEXCEL", [](bool&) { cmdline::RUNEXCEL(0); });
}

} // namespace korvid::shell
