// kvd's view commands on a model the readers accepted: the input's nodes (as a .NOD file) and
// elements (as a .ELE file), then typed lines of the commands that set the MODEL and graph
// windows' ranges, grids and set-ups (ZOOMOUT, MAGNIF, GRIDON, GRIDOF, GRAPH, GE2, GVEL, WS,
// CLS), drawn into real windows on the window shell without a display. The three parts are
// separated by lines "%%"; a missing part is empty. Every number of a line reaches the drawing:
// a conversion that overflows or a loop the numbers make endless is what this looks for.
#include "harness.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/model_reset.hpp"
#include "core/model_area.hpp"
#include "executor/ascii_model_files.hpp"
#include "graphics/child_windows.hpp"
#include "graphics/plot_links.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"
#include "menus/handler_state.hpp"
#include "menus/picking_commands.hpp"
#include "menus/plot_commands.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace korvid;

namespace {

// The commands of the target: the view and range commands of the graph and MODEL windows.
constexpr const char* kCommands[] = {"ZOOMOU", "MAGNIF", "GRIDON", "GRIDOF", "GRAPH",
                                     "GE2",    "GVEL",   "WS",     "CLS"};

bool view_command(std::string_view keyword) {
    for (const char* c : kCommands)
        if (keyword.substr(0, std::strlen(c)) == c) return true;
    return false;
}

// The parts of the input between lines "%%".
std::vector<std::string> parts(std::string_view input) {
    std::vector<std::string> out(1);
    for (const std::string_view line : fuzz::lines(input)) {
        if (line == "%%") {
            out.emplace_back();
            continue;
        }
        out.back().append(line).append("\n");
    }
    out.resize(std::max<size_t>(out.size(), 3));
    return out;
}

// Reads a part with one of the ASCII model readers; what it refuses leaves the model as it was.
void read_part(const std::string& text, void (*reader)(int32_t)) {
    constexpr int32_t kUnit = 3;
    if (text.empty()) return;
    fuzz::put("PART.TXT", text);
    if (!fuzz::open_for_reading(kUnit, "PART.TXT")) return;
    reader(kUnit);
    fio::close_unit(kUnit);
}

void run_line(std::string_view typed) {
    // The line editor hands on 200 characters, blank-padded.
    char line[cmdline::kLineLength];
    std::memset(line, ' ', sizeof line);
    std::memcpy(line, typed.data(), std::min(typed.size(), sizeof line));
    if (cmdline::PROCOM(line, cmdline::kLineLength) < 0) return;
    const std::string keyword(cmdline::trim_right(core::Keyword.view()));
    if (!view_command(keyword)) return;
    const shell::DispatchGroup* g = shell::find_dispatch_group(keyword);
    if (!g) return;
    bool flag = false;
    (void)shell::run_handler(*g, flag);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    static const bool registered =
        menus::register_picking_handlers() && menus::register_plot_handlers();
    (void)registered;
    cmdline::INIT();
    cmdline::ANASET(1);
    const std::vector<std::string> p = parts(fuzz::text(data, size));
    read_part(p[0], executor::RENOD);
    read_part(p[1], executor::RELE);
    menus::reset_handler_state();
    menus::reset_plot_handlers();
    graphics::install_plot_links();
    graphics::plot_state() = graphics::PlotState{};
    graphics::plot_state().view = 1;
    // The prompt takes what the line typed, as when every field was given.
    shell::loop_services().DIAP = [](int32_t, std::string_view, int32_t& status) { status = 0; };
    static char name[] = "fuzz-view-commands";
    static char* argv[] = {name, nullptr};
    winshell::testing::set_script("");
    winshell::run(1, argv, [&] {
        graphics::WOPENH(20, "MODEL", 0, 0, 600, 500, 30, 80, 2, 16, 0, "   ", 0, 0, 0, 255, 255,
                         255, 0);
        graphics::WOPENH(21, "GRAPH", 0, 0, 450, 300, 20, 60, 2, 12, 0, "   ", 0, 0, 0, 255, 255,
                         255, 0);
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        graphics::GRANGE(1, 10, 10, x0, x1, y0, y1);
        graphics::GRAPUT(1, x0, x1, y0, y1);
        graphics::GMFSTW(1, 1, 20, 1, 16, "X", "Y", 0, 1, 0, 1, x0, x1, y0, y1);
        graphics::GMFSW(1);
        for (const std::string_view line : fuzz::lines(p[2])) run_line(line);
        return 0;
    });
    shell::reset_loop_services();
    return 0;
}
