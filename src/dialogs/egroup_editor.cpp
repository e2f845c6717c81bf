// DEGRO and RMEGR: the integer parameters of one element group for a chosen element kind.
#include "calculators/dialog_layout.hpp"
#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/group_editor_common.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>

namespace korvid::dialogs {

// Describes the EGROUP editor as data: the row ids, the functions that show and store one row, and
// the hook for the kind row are gathered in kEgroupTable, which the shared group editor code works
// from. DEGRO opens the editor and RMEGR passes its control events on, both with that same table.
// Values move directly between the fields and core::EGTAB. The layout is built from the same row
// ids, so register_egroup must run before the editor is opened.
const std::array<EditorRow, kEgroupRows> kEgroupEditorRows{{
    {1470, 0, 1480},
    {1471, 0, 1481},
    {1472, 0, 1482},
    {1473, 0, 1483},
    {1474, 0, 1484},
    {1475, 0, 1489},
    {1476, 0, 1485},
    {1477, 0, 1486},
    {1478, 0, 1487},
    {1479, 0, 1488},
    {1490, 0, 1491},
    {1492, 0, 1493},
    {1494, 0, 1495},
    {1497, 0, 1498},
    {1499, 0, 1500},
}};

namespace {

using namespace editor;

using core::kEgColumns;
constexpr int32_t kMethods = 13;

// Lives as long as the program, not just one run of the dialog; reset_egroup puts it back to its
// default state.
GroupState eg;

KindRows rows_of(int32_t k) {
    return kind_rows(core::NEGK, core::LEGK, k, kEgColumns, kEgroupRows, 1, 1);
}

// Row 1 shows the kind itself and is never enabled.
void show_kind_row(rd::Dialog& d, int32_t k) {
    d.set_text(kEgroupEditorRows[0].value, shown_int(k, "(I4)"));
    d.set_text(kEgroupEditorRows[0].caption, core::kind_name(k));
}

void show_row(rd::Dialog& d, const EditorRow& row, int32_t g, int32_t p) {
    const int32_t v = core::EGTAB(g, p);
    d.set_text(row.value, shown_int(v, "(I5)"));
    // Only the element and method codes get a caption of their own, and only within the known
    // range, so a method code of 0 or 14 never reaches method_name and the caption stays as it
    // was.
    if (p == core::kEgEname && v >= 1 && v <= kElementKinds)
        d.set_text(row.caption, "Code number for element " + std::string(core::kind_name(v)));
    if (p == core::kEgType && v >= 1 && v <= kMethods)
        d.set_text(row.caption, "Code number for method " + std::string(core::method_name(v)));
}

void store_row(const rd::Dialog& d, const EditorRow& row, int32_t g, int32_t p) {
    // free_int writes straight into the table element, so text that does not read as a number
    // keeps the stored value.
    free_int(d.text(row.value).substr(0, 80), core::EGTAB(g, p));
}

// Row 1 holds the kind: the group's parameters start at row 2. A group number is a single
// digit: characters 31 to 33 hold the first listed group.
const GroupTable kEgroupTable{
    .dialog = kEgroupEditor,
    .name = "EGROUP",
    .keyword = "EGROUP",
    .kind_list = kEgKindList,
    .group_box = kEgGroupBox,
    .last_text = kEgLastText,
    .rows = kEgroupEditorRows,
    .max_groups = core::kMaxEGroups,
    .capacity = kEgColumns,
    .first_row = 1,
    .items_before = 1,
    .items_per_row = 1,
    .shown = {kEgGroupsText, kEgGroupBox, "No element of this kind has been created", "Elements ",
              " in EGROUPs:", 31},
    .caption = core::eg_caption,
    .group_of = [](int32_t e) { return core::IEGE(e); },
    .count = []() -> int32_t& { return core::NEG(); },
    .rows_of = rows_of,
    .state = eg,
    .show_row = show_row,
    .store_row = store_row,
    .group_shown = show_kind_row,
    .no_groups = show_kind_row,
};

} // namespace

void RMEGR(rd::Dialog& d, int control, int32_t& status) {
    group_control(kEgroupTable, d, control, status);
}

void DEGRO(int32_t) { open_group_editor(kEgroupTable); }

namespace editor {

void register_egroup() {
    using K = rd::ControlKind;
    calculators::Layout l;
    l.add(K::ListBox, kEgKindList, "", 5, 20, 60, 200);
    l.label(70, 8, 55, "EGROUP number");
    l.edit(kEgGroupBox, 128, 6, 25);
    l.label(160, 8, 40, "Last", kEgLastText);
    l.add(K::Static, kEgGroupsText, "", 70, 22, 300, 10, rd::kSunken);
    l.label(70, 36, 40, "Value");
    for (int i = 1; i <= kEgroupRows; ++i) {
        const EditorRow& row = kEgroupEditorRows[size_t(i - 1)];
        // Row 1 stands at 46 and row 15 at 46 + 14 * 14 = 242, just above the buttons at 258. A
        // sixteenth row would start at 256 and run into them, so the buttons and the dialog height
        // would have to move.
        const int y = 46 + 14 * (i - 1);
        l.edit(row.value, 70, y, 40);
        // Registered without text; show_kind_row and show_row fill captions in for the chosen kind
        // and group.
        l.label(114, y + 2, 200, "", row.caption);
    }
    l.button(rd::kOk, "&OK", 5, 258, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 258, 50, 14);
    calculators::register_layout(kEgroupEditor,
                                 "EGROUP saved into the session file if confirmed by OK", 374, 276,
                                 std::move(l));
}

void reset_egroup() { eg = GroupState{}; }

} // namespace editor

} // namespace korvid::dialogs
