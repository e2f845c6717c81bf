// Response input, definition and listing: values of a column typed row by row (one recorded
// TCINP line per row), a column or a range of rows defined by an expression (TCFUN, TCFR), and
// the observation matrix shown as a table (TCLIST).
#include "cmdline/command_files.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/tokeniser.hpp"
#include "core/unit_numbers.hpp"
#include "executor/item_checks.hpp"
#include "graphics/axes.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands.hpp"
#include "menus/list_commands_support.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;
using core::words::GraphUnit;

namespace {

using core::units::kStatusWindow;

int32_t g_input_status = 0, g_fun_status = 0, g_funr_status = 0, g_list_status = 0;

// The table's number format; the program starts with the format chosen by size.
int32_t table_format() {
    int32_t& f = handler_state().TCFORMAT;
    if (f == 0) f = 1;
    return f;
}

void table(int32_t first, int32_t row, int32_t column, int32_t format) {
    list_services().matrix_table(first, row, column, format);
}

// The typed values of rows r0..rl of column ic against time in the graph set-up.
void input_graph(int32_t ic, int32_t r0, int32_t rl, float ymin, float ymax) {
    winshell::set_focus(kStatusWindow);
    const std::string label = "Column " + fio::fmt("(I2)", ic);
    graphics::GMFSTW(2, 1, GraphUnit, 0, 0, "t-first column", label, 0, 1, 0, 1, MOP(r0, 1),
                     MOP(rl, 1), ymin, ymax);
    graphics::GMFAXE(2, 3, 15);
    graphics::GMFPL(rl - r0 + 1, &MOP(r0, 1), &MOP(r0, ic), 12);
    graphics::GMFSW(1);
}

void define_by_expression(std::string_view key, int32_t& status, bool range) {
    if (prompt(-1, key, status) != 0) return;
    const int32_t first = range ? ItemInt(1) : 1;
    table(first, 0, 0, table_format());
    cmdline::WRITEL(key);
    table(first, 0, 0, table_format());
}

} // namespace

void RTCINPUT(bool&) {
    if (prompt(1, "TCINP", g_input_status) != 0 || executor::refuse_prompted_items("TCINP")) return;
    const int32_t ic = ItemInt(1);
    int32_t ir = ItemInt(2);
    const int32_t r0 = ir;
    int32_t rl = r0, mode = table_format();
    float ymin = 1e20f, ymax = -1e20f;
    std::array<char, 200> line{};
    while (ir >= 1 && ir <= rtd::mop_rows() && rtd::valid_column(ic)) {
        table(std::max(1, ir - 22), ir, ic, mode);
        mode = -table_format();
        fio::write_fmt(kConsoleUnit, "(' Point',I4,' in column',I3)", ir, ic);
        line.fill(' ');
        int32_t status = -1;
        list_services().read_console_line(line, status);
        if (status != 0) return;
        const std::string_view text(line.data(), line.size());
        float value = 0.0f;
        int32_t position = 0;
        TAKERD(text, 40, 0, value, position);
        ItemReal(3) = value;
        MOP(ir, ic) = value;
        ItemText.set(fio::fmt("(I6)", ir), 2);
        const size_t end = text.find_last_not_of(' ');
        ItemText.set(text.substr(0, end == std::string_view::npos ? 0 : end + 1), 3);
        cmdline::WRITEL("TCINP");
        // The executor converted the items again; its value is the one the row holds.
        ymin = std::min(ymin, ItemReal(3));
        ymax = std::max(ymax, ItemReal(3));
        rl = ir;
        ++ir;
    }
    table(std::max(1, ir - 23), 0, 0, table_format());
    if (ymax > ymin && ic > 1 && rl > r0) input_graph(ic, r0, rl, ymin, ymax);
}

void RTCFUN(bool&) { define_by_expression("TCFUN", g_fun_status, false); }
void RTCFUNR(bool&) { define_by_expression("TCFR", g_funr_status, true); }

void RTCLIST(bool&) {
    if (prompt(-1, "TCLIST", g_list_status) != 0) return;
    handler_state().TCFORMAT = ItemInt(2);
    table(ItemInt(1), 0, 0, handler_state().TCFORMAT);
}

void reset_response_commands() {
    g_input_status = g_fun_status = g_funr_status = g_list_status = 0;
    reset_response_graphs();
}

} // namespace korvid::menus
