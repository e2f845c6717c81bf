// Operations on the time curves of the observation matrix whose shift, time, row range or tail
// start is taken with the mouse from the time-curve graph; each recorded line carries the
// values found, so that a replay needs no mouse.
#include "cmdline/command_files.hpp"
#include "core/model_area.hpp"
#include "executor/item_checks.hpp"
#include "graphics/axes.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "menus/picking_commands.hpp"
#include "menus/picking_commands_support.hpp"
#include "platform/fio/format.hpp"
#include "rtd/mop.hpp"
#include "rtd/responses.hpp"
#include "shell/loop_services.hpp"

#include <string_view>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::mouse;

namespace {

// A shift command: its prompt (also its journal keyword), the item naming the column it
// changes (0: none), and the SHMOUSE mode used when its values were left for the mouse.
struct ShiftCommand {
    std::string_view prompt;
    int32_t column_item;
    int32_t mode;
    bool (*wants_mouse)();
};

int32_t g_status = 0;

void run_shift(const ShiftCommand& cmd) {
    shell::loop_services().DIAP(-1, cmd.prompt, g_status);
    if (g_status != 0 || executor::refuse_prompted_items(cmd.prompt)) return;
    const int32_t c = cmd.column_item > 0 ? ItemInt(cmd.column_item) : 0;
    if (cmd.column_item > 0 && !rtd::valid_column(c)) return;
    if (cmd.wants_mouse()) mouse_services().shift_mouse(cmd.mode);
    if (c > 0) draw_column(c, 15);
    cmdline::WRITEL(cmd.prompt);
    if (c > 0) {
        draw_column(c, c);
        column_graph(c);
    }
}

// A row-range command: its prompt and journal keyword, the typed item count that skips the
// mouse, the first of the two items that take the rows, and whether item 2's graph follows.
struct RangeCommand {
    std::string_view prompt;
    int32_t typed_items;
    int32_t row_item;
    bool graph;
};

// Two rows of column c picked with the mouse; false when either click is not a left click.
bool pick_range(int32_t c, int32_t& r1, int32_t& r2, std::string_view first,
                std::string_view last) {
    int32_t key = 0;
    console(first);
    mouse_services().pick_row(r1, c, key);
    if (key != 1) return false;
    console(last);
    mouse_services().pick_row(r2, c, key);
    return key == 1;
}

void record_range(const RangeCommand& cmd, int32_t r1, int32_t r2) {
    item_int(cmd.row_item, r1);
    item_int(cmd.row_item + 1, r2);
    item_blank(cmd.row_item + 2);
    cmdline::WRITEL(cmd.prompt);
}

void run_range(const RangeCommand& cmd) {
    shell::loop_services().DIAP(-1, cmd.prompt, g_status);
    if (g_status != 0 || executor::refuse_prompted_items(cmd.prompt) ||
        !rtd::valid_column(ItemInt(1)))
        return;
    if (ItemCount() >= cmd.typed_items) {
        cmdline::WRITEL(cmd.prompt);
    } else {
        int32_t r1 = 0, r2 = 0;
        if (pick_range(ItemInt(1), r1, r2,
                       " Identify FIRST point by mouse (L-click confirms, R-click quit)",
                       " Identify END point by mouse (L-click confirms, R-click quit)"))
            record_range(cmd, r1, r2);
    }
    if (cmd.graph) column_graph(ItemInt(2));
}

// Markers on the points of column c from row r1 to r2.
void mark_rows(int32_t c, int32_t r1, int32_t r2, int32_t kind) {
    for (int32_t r = r1; r <= r2; ++r)
        if (valid_row(r)) graphics::GMFMRKS(time_at(r), value_at(r, c), kind);
}

constexpr std::string_view kFirstRegression =
    " Identify regression range: Pick FIRST point by mouse (L-click confirms, R-click quit)";
constexpr std::string_view kEndRegression =
    " Pick END point by mouse (L-click confirms, R-click quit)";

void selected(int32_t r1, int32_t r2) {
    console(fio::fmt("(' Selected',I6,'-points for regression analysis.')", r2 - r1 + 1));
}

// The fit range and tail start of the last TAIL run, kept for the whole run.
struct TailMemory {
    int32_t r1 = 0, r2 = 0, j = 0;
};
TailMemory g_tail;

} // namespace

namespace mouse {
void reset_curve_edits() { g_tail = TailMemory{}; }
} // namespace mouse

void RTSHIFT(bool&) {
    run_shift({"TCXSHF", 2, 2, [] { return ItemReal(3) == 0; }});
}
void RTCOSHF(bool&) {
    run_shift({"TCOSHF", 2, 3, [] { return ItemReal(3) == 0 || ItemReal(4) == 0; }});
}
void RTCZERI(bool&) {
    run_shift({"TCZERI", 1, 5, [] { return ItemReal(2) == 0; }});
}
void RTCRANGE(bool&) {
    run_shift({"TCEND", 0, 4, [] { return ItemReal(1) == ItemReal(2); }});
}
void RTCSHIFT(bool&) {
    run_shift({"TCYSHF", 2, 1, [] { return ItemReal(3) == 0; }});
}

void RTCEDIT(bool&) {
    shell::loop_services().DIAP(-1, "TCEDIT", g_status);
    const int32_t c = ItemInt(1);
    if (g_status == 0 && rtd::valid_column(c)) mouse_services().edit_curve(ItemInt(2), c);
}

void RSMOOTH(bool&) { run_range({"SMOOTH", 5, 4, true}); }
void RJOIN(bool&) { run_range({"TCJOIN", 5, 4, true}); }
void RWMODIF(bool&) { run_range({"WMODIF", 4, 3, false}); }

void RTCREG(bool&) {
    activate_model();
    graphics::GMFSW(1);
    graphics::GMFAXE(1, 7, 15);
    graphics::PLOTAL();
    shell::loop_services().DIAP(-1, "TCREG", g_status);
    const int32_t s = ItemInt(1);
    if (g_status != 0 || !rtd::valid_column(s)) return;
    if (ItemCount() >= 5) {
        cmdline::WRITEL("TCREG");
    } else {
        int32_t r1 = 0, r2 = 0, key = 0;
        console(kFirstRegression);
        graphics::GMFSW(1);
        mouse_services().pick_row(r1, s, key);
        if (key == 1) {
            if (valid_row(r1)) graphics::GMFMRK(time_at(r1), value_at(r1, s), 10);
            console(kEndRegression);
            mouse_services().pick_row(r2, s, key);
            if (key == 1) {
                mark_rows(s, r1, r2, 43);
                selected(r1, r2);
                record_range({"TCREG", 5, 4, true}, r1, r2);
            }
        }
    }
    column_graph(ItemInt(2));
    draw_column(s, 13);
}

void RTCDEV(bool&) {
    cmdline::WRITEL("TCDEV");
    console(fio::fmt("(' Deviation of columns of MOP selected by COMPARaccording to norm CRITER[',"
                     "I2,']')",
                     rtd::KCOMP()));
    console(fio::fmt("(' Calculated deviation Rows(',2I5,')=',E12.5)", rtd::IROW1(), rtd::IROW2(),
                     rtd::SCOMP()));
}

void RTAIL(bool&) {
    shell::loop_services().DIAP(-1, "TAIL", g_status);
    if (g_status != 0 || executor::refuse_prompted_items("TAIL")) return;
    const int32_t s = ItemInt(1), t = ItemInt(2), m = ItemInt(3);
    if (s < 2 || s > 10 || t < 2 || t > 10) return;
    TailMemory& tm = g_tail;
    if (ItemCount() >= 6) {
        cmdline::WRITEL("TAIL");
    } else {
        int32_t key = 0;
        console(kFirstRegression);
        graphics::GMFSW(1);
        mouse_services().pick_row(tm.r1, s, key);
        if (key == 1) {
            console(kEndRegression);
            mouse_services().pick_row(tm.r2, s, key);
        }
        if (key == 1) {
            mark_rows(s, tm.r1, tm.r2, 43);
            selected(tm.r1, tm.r2);
            console(
                " Pick a point where the tail BEGINS by mouse (L-click confirms, R-click quit)");
            do {
                mouse_services().pick_row(tm.j, s, key);
                if (key == 1 || key == 5 || key == 9) {
                    if (key == 1) {
                        mark_rows(s, tm.r1, tm.r2, -43);
                        draw_column(s, s);
                    }
                    item_int(1, s);
                    item_int(2, t);
                    item_int(3, m);
                    if (key == 1)
                        item_int(4, tm.r1);
                    else
                        item_text(4, "0", 0);
                    item_int(5, tm.r2);
                    item_int(6, tm.j);
                    item_blank(7);
                    cmdline::WRITEL("TAIL");
                    if (key == 1) {
                        console(" Ctr+L click to repeat selection of start point of tail, R-click "
                                "quit");
                        activate_model();
                    } else {
                        draw_column(t, 0);
                    }
                }
                float area = 0, mean = 0;
                rtd::RSMOM(&MOP(1, 1), &MOP(1, t), rows(), area, mean);
                if (valid_row(tm.j))
                    graphics::GMFTXTT(time_at(tm.j), value_at(tm.j, s), 12, 10,
                                      fio::fmt("(F10.6)", mean));
            } while (key != 2);
        }
    }
    column_graph(t);
    if (tm.j > 0 && tm.j <= rows())
        graphics::GMFPL(rows() - tm.j, &MOP(tm.j, 1), &MOP(tm.j, s), 13);
}

} // namespace korvid::menus
