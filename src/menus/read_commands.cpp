// READ, READB and REOMAT: the data file chosen, shown and described, then the reading command
// recorded and executed.
#include "core/unit_numbers.hpp"
#include "menus/session_commands.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "executor/file_names.hpp"
#include "menus/handler_frame.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/units.hpp"
#include "shell/help_windows.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using cmdline::kConsoleUnit;

namespace {

using core::units::kDataFile;

int32_t g_read_type = 0; // the type of the last completed READ prompt
int32_t g_status = 0;

// Whether the second prompt of a type lets the READ line be recorded.
bool second_prompt(int32_t type) {
    auto ask = [](std::string_view definition) {
        g_status = -1;
        shell::loop_services().DIAP(1, definition, g_status);
        return g_status == 0;
    };
    switch (type) {
    case 7:
        return ask("READCO");
    case 8:
        return ask("READTC") && ItemInt(3) > 0 && ItemInt(4) > 0 && ItemInt(5) >= 1 &&
               ItemInt(5) <= 10;
    case 11:
        return ask("READOF") && ItemInt(3) > 0;
    default:
        return true;
    }
}

} // namespace

void RREAD(bool&) {
    g_status = -1;
    shell::loop_services().DIAP(g_read_type, "READ", g_status);
    if (g_status != 0) return;
    const int32_t type = ItemInt(1);
    g_read_type = type;
    const std::string name(cmdline::trim_right(ItemText.view(2).substr(0, 20)));
    // A file to read that is not there is said and never made.
    if (!executor::open_input(kDataFile, name)) return;
    char found[20];
    fio::FINQUIRE(kDataFile, found);
    std::string& read_name = handler_state().ReadFileName;
    read_name = cmdline::trim_right(std::string_view(found, sizeof found));
    ItemText.set(read_name, 2);
    shell::SHOWBEG(kDataFile);
    if (second_prompt(type)) cmdline::WRITEL("READ");
    if (type >= 6 && type <= 8) frame_services().matrix_table(1, 0, 0, handler_state().TCFORMAT);
    fio::write_line(kConsoleUnit, ", file [" + read_name + "] is closed.");
    fio::close_unit(kDataFile);
}

void RREADBI(bool&) {
    fio::write_line(kConsoleUnit, " Read database from a binary file.BIN");
    g_status = -1;
    frame_services().choose_file(g_status, "*.BIN", 2);
    if (g_status != 0) return;
    const std::string_view chosen = ItemText.view(2);
    const size_t dot = chosen.find('.');
    ItemText.set(dot == std::string_view::npos ? std::string_view{} : chosen.substr(0, dot), 1);
    cmdline::WRITEL("READB");
}

void reset_session_handlers() { g_read_type = 0; }

void RREOMAT(bool&) {
    g_status = -1;
    frame_services().response_import(g_status);
    if (g_status != 0) return;
    cmdline::WRITEL("REOMAT");
    frame_services().matrix_table(1, 0, 0, handler_state().TCFORMAT);
}

} // namespace korvid::menus
