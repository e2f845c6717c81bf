// Helpers of the mouse handlers.
#include "menus/picking_commands_support.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/primitives.hpp"
#include "menus/handler_frame.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/mop.hpp"
#include "shell/dispatch_table.hpp"

#include <cmath>
#include <string>

namespace korvid::menus {

namespace mouse {

using namespace korvid::core;

// Sets the three parallel forms of item k: its text, its real and its integer. The text is not
// parsed, so the caller must pass one that agrees with value. The integer is rounded to nearest
// with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
void item_text(int32_t k, std::string_view text, float value) {
    ItemText.set(text, k);
    ItemReal(k) = value;
    ItemInt(k) = static_cast<int32_t>(std::lround(value));
}
void item_int(int32_t k, int32_t value) {
    ItemText.set(fio::fmt("(I4)", value), k);
    ItemReal(k) = static_cast<float>(value);
    ItemInt(k) = value;
}
void item_real(int32_t k, float value) { item_text(k, fio::fmt("(E10.3)", value), value); }
// Writes the text alone; no number is assigned to ItemReal(k) or ItemInt(k) here.
void item_blank(int32_t k) { ItemText.set("", k); }

void snap(float& x, float& y) {
    const HandlerState& h = handler_state();
    // With origin 0 and spacing 2, x = 3.2 gives trunc(1.6 + 0.5) = 2 and so 4. The spacings are
    // divisors and must be nonzero while the grid is on.
    if (!h.GridOn) return;
    // INT truncates toward zero: left of or below the origin a click goes one line nearer it.
    x = h.GridX0 + h.GridDX * std::trunc((x - h.GridX0) / h.GridDX + 0.5f);
    y = h.GridY0 + h.GridDY * std::trunc((y - h.GridY0) / h.GridDY + 0.5f);
}

void switch_view(int32_t view) {
    auto& g = handler_state().GWIN;
    graphics::GMFSWC(1, view, g[0], g[1], g[2], g[3]);
}

void activate_model() { winshell::set_active(kModelWindow); }
void focus_model() { winshell::set_focus(kModelWindow); }
void focus_console() { winshell::set_focus(cmdline::kConsoleUnit); }

void console(std::string_view line) { fio::write_line(cmdline::kConsoleUnit, line); }
void hint(std::string_view text) { frame_services().message(4, text); }
void column_graph(int32_t column) { frame_services().column_graph(1, column); }

int32_t rows() { return rtd::mop_rows(); }
bool valid_row(int32_t r) { return r >= 1 && r <= rows(); }
// The addresses of the first row are handed over with the row count, so each column of MOP must
// lie contiguous in memory. Column 1 supplies the abscissa.
void draw_column(int32_t c, int32_t colour) {
    if (!rtd::valid_column(c)) return;
    graphics::GMFPL(rows(), &MOP(1, 1), &MOP(1, c), colour);
}
// Neither this nor value_at checks its indices; test the row with valid_row first.
float time_at(int32_t r) { return MOP(r, 1); }
float value_at(int32_t r, int32_t c) { return MOP(r, c); }

} // namespace mouse

} // namespace korvid::menus
