// DRCONS and RMCON: the real constants of one group for a chosen element kind, with the ALPHA
// and ZETA calculators feeding their rows; the registration of all three group editors.
#include "calculators/calc_exchange.hpp"
#include "calculators/dialog_layout.hpp"
#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/group_editor_common.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>

namespace korvid::dialogs {

// Edits the real constants of one group by supplying kRconstTable, a table of settings and hooks,
// to the shared group editor. DRCONS opens the editor with that table and RMCON passes control
// events on with the same one. For a chosen element kind, rows_of says which constants have rows,
// and find_calculated_rows notes which of these are ALPHA and ZETA so that calculator can put its
// results in the right boxes. The state kept between calls is rc, alpha_row and zeta_row;
// reset_rconst clears it.
const std::array<EditorRow, kRconstRows> kRconstEditorRows{{
    {1443, 0, 1442}, {1445, 0, 1444}, {1447, 0, 1446}, {1449, 0, 1448}, {1451, 0, 1450},
    {1453, 0, 1452}, {1455, 0, 1454}, {1457, 0, 1456}, {1459, 0, 1458}, {1461, 0, 1460},
    {1462, 0, 1464}, {1465, 0, 1467}, {1468, 0, 1469}, {1470, 0, 1471}, {1472, 0, 1473},
    {1474, 0, 1475}, {1476, 0, 1477}, {1478, 0, 1479}, {1480, 0, 1481}, {1482, 0, 1483},
}};

namespace {

using namespace editor;

using core::kRcALPHA;
using core::kRcColumns;
using core::kRcZETA;

GroupState rc;
int alpha_row = 0, zeta_row = 0; // rows of ALPHA and ZETA for the kind, 0 none

KindRows rows_of(int32_t k) {
    return kind_rows(core::NRCK, core::LRCK, k, kRcColumns, kRconstRows, 1, 2);
}

// Zero is printed in fixed form as 0.0 so that it stands out from set values. Other values get
// three significant digits, so 1234.5 appears as 0.123E+04.
void show_row(rd::Dialog& d, const EditorRow& row, int32_t g, int32_t c) {
    const float v = core::RCTAB(g, c);
    d.set_text(row.value, v == 0.0f ? shown_real(v, "(F10.1)") : shown_real(v, "(E10.3)"));
}

// At most the first 80 characters of the box are parsed, and the table cell itself is the output
// argument, so the result needs no separate copy.
void store_row(const rd::Dialog& d, const EditorRow& row, int32_t g, int32_t c) {
    free_real(d.text(row.value).substr(0, 80), core::RCTAB(g, c));
}

// Row numbers are the index in params plus 1: ALPHA at index 2 gives alpha_row 3, whose box is
// that of kRconstEditorRows[2], id 1447. The loop only sets rows and leaves a missing one as it
// was, so the kind_cleared hook has to zero both before another kind's rows are searched.
void find_calculated_rows(const KindRows& kr) {
    for (size_t i = 0; i < kr.params.size(); ++i) {
        if (kr.params[i] == kRcALPHA) alpha_row = int(i) + 1;
        if (kr.params[i] == kRcZETA) zeta_row = int(i) + 1;
    }
}

// A calculator's result goes into its row's box only; the model takes it at OK.
void calculator(rd::Dialog& d, int button) {
    // Starting at -1 means a calculator that leaves the status alone counts as not completed, and
    // no box is changed.
    int32_t status = -1;
    if (button == kAlphaButton) {
        run_alpha_calculator(status);
        // The row test also guards the index below, since row 0 would become a huge size_t after
        // the subtraction. ALPHA needs a positive ALFCASE as well; ZETA has no such condition.
        if (status == 0 && alpha_row > 0 && calculators::CalcExchange.ALFCASE > 0)
            d.set_text(kRconstEditorRows[size_t(alpha_row - 1)].value,
                       shown_real(calculators::CalcExchange.ALFVAL, "(E10.3)"));
    } else if (button == kZetaButton) {
        run_zeta_calculator(status);
        if (status == 0 && zeta_row > 0)
            d.set_text(kRconstEditorRows[size_t(zeta_row - 1)].value,
                       shown_real(calculators::CalcExchange.zeta, "(E10.3)"));
    }
}

// Designated initializers have to follow the member order of GroupTable. The count hook returns a
// reference, so the shared code can change the number of groups as well as read it.
const GroupTable kRconstTable{
    .dialog = kRconstEditor,
    .name = "RCONST",
    .keyword = "RCONST",
    .kind_list = kRcKindList,
    .group_box = kRcGroupBox,
    .last_text = kRcLastText,
    .rows = kRconstEditorRows,
    .max_groups = core::kMaxRcGroups,
    .capacity = kRcColumns,
    .first_row = 0,
    .items_before = 2,
    .items_per_row = 1,
    .shown = {kRcGroupsText, kRcGroupBox, "No match found        ", "Existing RCONST for ", ":",
              30},
    .caption = core::rc_caption,
    .group_of = [](int32_t e) { return core::IRCE(e); },
    .count = []() -> int32_t& { return core::NRC(); },
    .rows_of = rows_of,
    .state = rc,
    .show_row = show_row,
    .store_row = store_row,
    .kind_cleared = [] { alpha_row = zeta_row = 0; },
    .rows_chosen = find_calculated_rows,
    .other_control = calculator,
    .prepare_controls =
        [](rd::Dialog& d, const rd::Callback& callback) {
            d.on(kAlphaButton, rd::Event::Clicked, callback);
            d.on(kZetaButton, rd::Event::Clicked, callback);
        },
};

} // namespace

void RMCON(rd::Dialog& d, int control, int32_t& status) {
    group_control(kRconstTable, d, control, status);
}

void DRCONS(int32_t) { open_group_editor(kRconstTable); }

namespace editor {

// The boxes take their ids from kRconstEditorRows, the table that the show and store hooks use
// too, so a changed id needs no edit here.
void register_rconst() {
    using K = rd::ControlKind;
    calculators::Layout l;
    l.add(K::ListBox, kRcKindList, "", 5, 20, 60, 200);
    l.label(70, 8, 55, "RCONST number");
    l.edit(kRcGroupBox, 128, 6, 25);
    l.label(160, 8, 40, "Last", kRcLastText);
    l.add(K::Static, kRcGroupsText, "", 70, 22, 315, 10, rd::kSunken);
    for (int i = 1; i <= kRconstRows; ++i) {
        const EditorRow& row = kRconstEditorRows[size_t(i - 1)];
        // Rows are 14 units apart: row 1 lies at 36 and row 20 at 302, just above the buttons at
        // 318. More rows would need the buttons and the dialog height moved.
        const int y = 36 + 14 * (i - 1);
        l.edit(row.value, 70, y, 48);
        l.label(122, y + 2, 200, "", row.caption);
    }
    l.group(rd::kNoId, "Calculate", 5, 225, 60, 50);
    l.button(kAlphaButton, "&ALPHA", 10, 237, 50, 14);
    l.button(kZetaButton, "&ZETA", 10, 255, 50, 14);
    l.button(rd::kOk, "&OK", 70, 318, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 125, 318, 50, 14);
    calculators::register_layout(
        kRconstEditor,
        "RCONST for a selected type of elements. Data will be recorded into the session file "
        "after OK.",
        391, 337, std::move(l));
}

// These variables outlive a dialog, so a fresh start has to clear the ALPHA and ZETA rows together
// with the group state.
void reset_rconst() {
    rc = GroupState{};
    alpha_row = zeta_row = 0;
}

} // namespace editor

void register_group_editors() {
    editor::register_mprop();
    editor::register_egroup();
    editor::register_rconst();
}

void reset_group_editors() {
    editor::reset_mprop();
    editor::reset_egroup();
    editor::reset_rconst();
}

} // namespace korvid::dialogs
