// DMPRO and RMPRO: one material-property group for a chosen element kind, with material presets.
#include "calculators/dialog_layout.hpp"
#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/group_editor_common.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>
#include <cstring>

namespace korvid::dialogs {

// Runs the dialog that edits one material-property group, a value and a function number per
// property, on top of the shared group editor. DMPRO opens it and RMPRO passes its control events
// on; both hand over kMpropTable, whose hooks look up the rows of an element kind, fill and read
// them, and react to the material list. Picking a material only rewrites value boxes; the model
// arrays MPTAB and MPFUN are written by store_row. material_picked depends on preset_row, which
// find_preset_rows must have filled for the chosen kind.
const std::array<EditorRow, kMpropRows> kMpropEditorRows{{
    {1493, 1495, 1494}, {1496, 1498, 1497}, {1499, 1501, 1500}, {1502, 1504, 1503},
    {1505, 1507, 1506}, {1508, 1510, 1509}, {1511, 1513, 1512}, {1514, 1516, 1515},
    {1517, 1519, 1518}, {1520, 1522, 1521}, {1523, 1525, 1524}, {1526, 1528, 1527},
    {1529, 1531, 1530}, {1532, 1534, 1533}, {1535, 1537, 1536}, {1538, 1540, 1541},
    {1542, 1543, 1544}, {1545, 1546, 1547}, {1548, 1549, 1550}, {1552, 1553, 1554},
    {1555, 1556, 1557}, {1558, 1559, 1560}, {1561, 1562, 1563},
}};

// KX, CP, DENS, KAPPA, EX, MI, VISC, BETA, property 18, HM.
const std::array<MaterialPreset, 14> kMaterialPresets{{
    {"AIR", {0.027f, 1006, 1.1f, 0, 2E11f, 0.29f, 1.9E-5f, 0.003f, 1.2E-5f, 2.4E6f}},
    {"FLUE GAS", {0.05f, 1100, 0.75f, 0, 2E11f, 0.29f, 4E-5f, 0.003f, 1.7E-5f, 2.4E6f}},
    {"STEAM", {0.033f, 1960, 1, 0, 2E11f, 0.29f, 1.6E-5f, 0.003f, 1.7E-5f, 2.4E6f}},
    {"WATER", {0.69f, 4200, 1000, 0.02f, 2E11f, 0.29f, 0.001f, 0.0005f, 1.7E-5f, 2.4E6f}},
    {"Crude OIL", {0.13f, 2000, 900, 0, 2E11f, 0.29f, 0.128f, 0.00065f, 1.7E-5f, 2.4E6f}},
    {"PETROL", {0.144f, 2000, 800, 0, 2E11f, 0.29f, 0.128f, 0.00084f, 1.7E-5f, 2.4E6f}},
    {"ETHYLGLYCOL", {0.25f, 2400, 1117, 1.35E-11f, 2E11f, 0.29f, 1, 0.00065f, 1.7E-5f, 2.4E6f}},
    {"GLASS", {0.76f, 840, 2710, 0, 6E10f, 0.23f, 1000, 0.00065f, 1.2E-5f, 2.4E6f}},
    {"WOOL GLASS", {0.04f, 670, 200, 0, 2E11f, 0.29f, 1000, 0.00065f, 1E-5f, 2.4E6f}},
    {"ASBEST", {0.15f, 840, 576, 0, 2E11f, 0.29f, 1000, 0.00065f, 1.7E-5f, 2.4E6f}},
    {"CARBON STEEL", {43, 470, 7790, 1100, 2E11f, 0.29f, 1000, 0.00065f, 1.2E-5f, 2.4E6f}},
    {"STAINLESS STEEL", {15, 460, 7820, 990, 2E11f, 0.29f, 1000, 0.00065f, 1.7E-5f, 2.4E6f}},
    {"COPPER", {398, 386, 8930, 5800, 1.1E11f, 0.35f, 1000, 0.00065f, 1.7E-5f, 2.4E6f}},
    {"ALUMINIUM", {236, 902, 2710, 3450, 7E10f, 0.33f, 1000, 0.00065f, 2.3E-5f, 2.4E6f}},
}};

// Entry j formats value j of a preset and belongs to property kPresetProperty[j], so the order
// here, in kMaterialPresets and in kPresetProperty has to change together.
const std::array<const char*, kPresetProperties> kPresetFormat{
    "(F7.3)",  "(F7.0)",  "(F7.0)",  "(E10.3)", "(E10.3)",
    "(F10.3)", "(F10.5)", "(F10.6)", "(E10.3)", "(E10.3)"};

namespace {

using namespace editor;

using core::kMpColumns;
// One-based position of WATER in kMaterialPresets, the material taken when a name matches no
// preset; inserting a preset before it shifts this number.
constexpr int kWater = 4;

// What the callback keeps between its calls and between openings.
GroupState mp;
// Holds for the kind chosen last; rows count from one so that 0 can mean the kind lacks the
// property.
std::array<int, kPresetProperties> preset_row{}; // row of each preset property, 0 none

KindRows rows_of(int32_t k) {
    return kind_rows(core::NMPK, core::LMPK, k, kMpColumns, kMpropRows, 2, 2);
}

// A zero value is shown as a plain 0 instead of in exponent form, and the function box is enabled
// before it is filled.
void show_row(rd::Dialog& d, const EditorRow& row, int32_t g, int32_t p) {
    d.set_enabled(row.function, true);
    d.set_text(row.function, shown_int(core::MPFUN(g, p), "(I5)"));
    const float v = core::MPTAB(g, p);
    d.set_text(row.value, v == 0.0f ? std::string("   0") : shown_real(v, "(E10.3)"));
}

// Takes at most the first 80 characters of each box and lets free_int and free_real work directly
// on the model entries of group g and property p.
void store_row(const rd::Dialog& d, const EditorRow& row, int32_t g, int32_t p) {
    free_int(d.text(row.function).substr(0, 80), core::MPFUN(g, p));
    free_real(d.text(row.value).substr(0, 80), core::MPTAB(g, p));
}

// The map is cleared first, because a property the new kind lacks would otherwise keep the row of
// the previous kind and a preset value would land in the wrong box. For example, if the third
// parameter of the kind equals kPresetProperty[0], preset_row[0] becomes 3.
void find_preset_rows(const KindRows& kr) {
    preset_row.fill(0);
    for (size_t i = 0; i < kr.params.size(); ++i)
        for (int j = 0; j < kPresetProperties; ++j)
            if (kr.params[i] == kPresetProperty[size_t(j)]) preset_row[size_t(j)] = int(i) + 1;
}

void material_picked(rd::Dialog& d, int control) {
    if (control != kMpMaterialList) return;
    const std::string name = d.text(kMpMaterialList);
    int m = kWater;
    for (size_t i = 0; i < kMaterialPresets.size(); ++i)
        if (name == kMaterialPresets[i].name) m = int(i) + 1;
    const MaterialPreset& preset = kMaterialPresets[size_t(m - 1)];
    for (int j = 0; j < kPresetProperties; ++j) {
        const int row = preset_row[size_t(j)];
        // Skips properties the kind has no row for; the upper bound also keeps the index into
        // kMpropEditorRows valid. Function boxes are not touched, so a function number entered
        // earlier stays beside the new value.
        if (row < 1 || row > kMpropRows) continue;
        d.set_text(kMpropEditorRows[size_t(row - 1)].value,
                   shown_real(preset.value[size_t(j)], kPresetFormat[size_t(j)]));
    }
}

const GroupTable kMpropTable{
    .dialog = kMpropEditor,
    .name = "MPROP",
    .keyword = "MPROP ",
    .kind_list = kMpKindList,
    .group_box = kMpGroupBox,
    .last_text = kMpLastText,
    .rows = kMpropEditorRows,
    .max_groups = core::kMaxMpGroups,
    .capacity = kMpColumns,
    .first_row = 0,
    .items_before = 2,
    .items_per_row = 2,
    .shown = {kMpGroupsText, kMpGroupBox, "No match found        ", "Existing MPROPs for ", ":",
              30},
    .caption = core::mp_caption,
    .group_of = [](int32_t e) { return core::IMPE(e); },
    .count = []() -> int32_t& { return core::NMP(); },
    .rows_of = rows_of,
    .state = mp,
    .read_group = [](std::string_view text, int32_t& group) { group = leading_int(text); },
    .show_row = show_row,
    .store_row = store_row,
    .rows_chosen = find_preset_rows,
    .other_control = material_picked,
    .prepare_controls =
        [](rd::Dialog& d, const rd::Callback& callback) {
            d.set_item_count(kMpMaterialList, int(kMaterialPresets.size()));
            for (size_t i = 0; i < kMaterialPresets.size(); ++i)
                d.set_item(kMpMaterialList, int(i) + 1, kMaterialPresets[i].name);
            d.on(kMpMaterialList, rd::Event::SelectionChanged, callback);
        },
};

void register_mprop_editor() {
    using K = rd::ControlKind;
    calculators::Layout l;
    l.add(K::ListBox, kMpKindList, "", 5, 20, 60, 200);
    l.label(70, 8, 55, "MPROP number");
    l.edit(kMpGroupBox, 128, 6, 25);
    l.label(160, 8, 40, "Last", kMpLastText);
    l.add(K::Static, kMpGroupsText, "", 70, 22, 336, 10, rd::kSunken);
    l.add(K::ListBox, kMpMaterialList, "", 2, 230, 66, 130);
    l.label(70, 36, 120, "value         function");
    for (int i = 1; i <= kMpropRows; ++i) {
        const EditorRow& row = kMpropEditorRows[size_t(i - 1)];
        // Rows step by 14 units from 46, so row 23 lies at 46 + 14 * 22 = 354, above the buttons
        // at 376; more rows need the buttons and the dialog height moved down.
        const int y = 46 + 14 * (i - 1);
        l.edit(row.value, 70, y, 48);
        l.edit(row.function, 120, y, 30);
        l.label(154, y + 2, 200, "", row.caption);
    }
    l.button(rd::kOk, "&OK", 5, 376, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 376, 50, 14);
    calculators::register_layout(kMpropEditor, "MPROP saved into the session file after OK.", 412,
                                 396, std::move(l));
}

} // namespace

void RMPRO(rd::Dialog& d, int control, int32_t& status) {
    group_control(kMpropTable, d, control, status);
}

void DMPRO(int32_t) { open_group_editor(kMpropTable); }

namespace editor {
void register_mprop() { register_mprop_editor(); }
// Clears the row map along with the group state, so that no rows of an earlier kind outlast the
// reset.
void reset_mprop() {
    mp = GroupState{};
    preset_row.fill(0);
}
} // namespace editor

} // namespace korvid::dialogs
