// The default services of kvd's start-up and main loop: plain stand-ins that keep the program
// usable until the menus, the prompter and the plot state are wired in their place.
#include "shell/loop_services.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/setup_file.hpp"
#include "core/model_area.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <string>

namespace korvid::shell {

using namespace korvid::core;

namespace {

uint64_t g_line_serial = 0;
uint64_t g_answered_serial = ~uint64_t(0);

// Without the prompter a command takes the items typed on its line: the first prompt after the
// split gets them; a prompt with nothing typed for it counts as cancelled, unless it has nothing
// to ask (an extra command of the setup file without prompts).
void typed_items_prompter(int32_t, std::string_view command, int32_t& status) {
    status = -1;
    if (g_answered_serial == g_line_serial) return;
    bool answered = ItemCount > 0;
    if (!answered) {
        const int32_t c = cmdline::find_external_command(command);
        answered = c > 0 && EXTITEMS(c) == 0;
    }
    if (!answered) {
        fio::write_line(cmdline::kConsoleUnit,
                        " " + std::string(cmdline::trim_right(command)) +
                            ": no prompter yet; give the parameters on the line");
        return;
    }
    g_answered_serial = g_line_serial;
    status = 0;
}

// Opens an existing file in the current folder, else in FILES; a missing file is reported and
// the unit stays closed (nothing is created for a name that was mistyped).
void open_existing(int32_t unit, std::string_view name) {
    std::string n(cmdline::trim_right(name));
    n.erase(0, std::min(n.size(), n.find_first_not_of(' ')));
    // The name is shown in a field of 20; a longer path is opened and shown whole, not cut.
    const std::string padded = n + std::string(n.size() < 20 ? 20 - n.size() : 0, ' ');
    fio::close_unit(unit);
    if (const fio::FileInquiry f = fio::inquire(n); f.opened) fio::close_unit(f.unit);
    const bool here = fio::find_in_current(n).has_value();
    if (!fio::open_text(unit, n, fio::Status::Old).ok()) {
        fio::write_line(cmdline::kConsoleUnit, " Unable to open file " + n);
        return;
    }
    if (here)
        fio::write_fmt(cmdline::kConsoleUnit, "(' Opening file ',A,' on unit',I3)", padded, unit);
    else
        fio::write_fmt(cmdline::kConsoleUnit, "(' Opening ',A,' (directory /FILES) on unit',I3)",
                       padded, unit);
}

LoopServices defaults() {
    LoopServices s;
    s.KVDENU = [](int32_t) {};
    s.KVDENA = [] {};
    s.DIAP = typed_items_prompter;
    s.FOPEN = open_existing;
    s.GRAPUT = [](int32_t, float, float, float, float) {};
    s.set_plot_view = [](int32_t) {};
    return s;
}

} // namespace

LoopServices& loop_services() {
    static LoopServices services = defaults();
    return services;
}

void reset_loop_services() { loop_services() = defaults(); }

void note_command_line() { ++g_line_serial; }

} // namespace korvid::shell
