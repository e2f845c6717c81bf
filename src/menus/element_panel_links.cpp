// The identification's element panels linked to their dialogs. The identification hands each
// panel its arguments by position (the status first, then the element's values); the dialogs
// take named values. The panels' argument tables (graphics/panel_arguments.hpp) bind each
// position to its value and mark the values the panel returns: those go back into their words
// after the panel closes, the others stay as handed over.
#include "menus/element_panel_links.hpp"

#include "cmdline/command_files.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "dialogs/element_panels.hpp"
#include "graphics/panel_arguments.hpp"
#include "graphics/picking_links.hpp"
#include "menus/picking_commands_support.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace korvid::menus {

namespace {

using core::Word;
namespace dlg = korvid::dialogs;

void record_group_move(int32_t element, int32_t eg, int32_t rc, int32_t mp) {
    mouse::item_int(1, element);
    mouse::item_int(2, eg);
    mouse::item_int(3, rc);
    mouse::item_int(4, mp);
    core::ItemCount = 4;
    cmdline::WRITEL("ERMEL");
}

GroupMoveRecorder g_record_move = record_group_move;

// The hook of one panel. The exchanger panels report -1 unless their dialog ran (they set 0
// on every close), so a dialog that cannot open stores nothing; the others leave the status
// as it came in that case.
template <class V>
graphics::PanelHook link(void (*panel)(int32_t&, V&), const graphics::PanelArguments<V>& table,
                         bool minus_one_unless_run, bool needs_mp = false) {
    int32_t last = 0;
    for (const graphics::PanelArgument<V>& a : table.rows) last = std::max(last, a.k);
    last = std::max(last, 5); // the element and its groups are read for a move
    return
        [panel, table, last, minus_one_unless_run, needs_mp](int32_t& ISTAT, std::span<Word> args) {
            // Fewer words than the panel has arguments: the panel is not opened.
            if (args.size() <= size_t(last)) return;
            V v;
            graphics::take_over(table, std::span<const Word>(args), v);
            if (minus_one_unless_run) ISTAT = -1;
            const int32_t rc_before = args[4].i;
            panel(ISTAT, v);
            graphics::hand_over(table, v, args, true);
            bool rc_returned = false;
            for (const graphics::PanelArgument<V>& a : table.rows)
                rc_returned = rc_returned || (a.returned && a.k == 4);
            // The identification moves the element to a returned group of 1..15 (the tank's only
            // when it has an MP group).
            const int32_t rc = args[4].i, mp = args[5].i;
            if (ISTAT == 0 && rc_returned && rc != rc_before && rc >= 1 &&
                rc <= core::kMaxRcGroups && (!needs_mp || mp > 0))
                g_record_move(args[2].i, args[3].i, rc, mp);
        };
}

} // namespace

void install_element_panel_links() {
    graphics::PanelLinks& l = graphics::panel_links();
    l.DIAPUMC = link(&dlg::DIAPUMC, graphics::kCentrifugalArguments, false);
    l.DIAPUMD = link(&dlg::DIAPUMD, graphics::kDisplacementArguments, false);
    l.DIAPIPE = link(&dlg::DIAPIPE, graphics::kPipeArguments, false);
    l.DCHEV = link(&dlg::DCHEV, graphics::kChevronArguments, true);
    l.DSTUB = link(&dlg::DSTUB, graphics::kShellTubeArguments, true);
    l.DEPIPE = link(&dlg::DEPIPE, graphics::kDoublePipeArguments, true);
    l.DIACSTR = link(&dlg::DIACSTR, graphics::kStirredTankArguments, false, true);
}

void set_group_move_recorder(GroupMoveRecorder recorder) {
    g_record_move = recorder ? recorder : record_group_move;
}

} // namespace korvid::menus
