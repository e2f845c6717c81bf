// DMPRO and RMPRO: one material-property group for a chosen element kind, with material presets.
#include "calculators/dialog_layout.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/group_editor_common.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>
#include <cstring>

namespace korvid::dialogs {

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

const std::array<const char*, kPresetProperties> kPresetFormat{
    "(F7.3)",  "(F7.0)",  "(F7.0)",  "(E10.3)", "(E10.3)",
    "(F10.3)", "(F10.5)", "(F10.6)", "(E10.3)", "(E10.3)"};

namespace {

using namespace editor;

constexpr int32_t kMpGroups = core::kMaxMpGroups;
constexpr int32_t kProperties = 26;
constexpr int kWater = 4;

// What the callback keeps between its calls and between openings.
struct MpropState {
    int32_t kind = 0;
    int32_t group = 0;
    std::vector<int32_t> groups;
    std::array<int, kPresetProperties> preset_row{}; // row of each preset property, 0 none
};
MpropState mp;

KindRows rows_of(int32_t k) {
    return kind_rows(core::NMPK, core::LMPK, k, kProperties, kMpropRows, 2, 2);
}

bool valid_property(int32_t p) { return p >= 1 && p <= kProperties; }

void group_changed(rd::Dialog& d) {
    mp.group = leading_int(d.text(kMpGroupBox).substr(0, 80));
    const int32_t g = mp.group;
    if (g < 1 || g > kMpGroups) return;
    const int32_t k = selected_kind(d, kMpKindList);
    if (k < 1 || k > kKinds) return;
    const KindRows kr = rows_of(k);
    for (size_t i = 0; i < kr.params.size(); ++i) {
        const int32_t p = kr.params[i];
        if (!valid_property(p)) continue;
        const EditorRow& row = kMpropEditorRows[i];
        d.set_enabled(row.value, true);
        d.set_enabled(row.function, true);
        d.set_text(row.function, shown_int(core::MPFUN(g, p), "(I5)"));
        const float v = core::MPTAB(g, p);
        d.set_text(row.value, v == 0.0f ? std::string("   0") : shown_real(v, "(E10.3)"));
    }
}

void kind_selected(rd::Dialog& d) {
    const int32_t k = selected_kind(d, kMpKindList);
    if (k < 1 || k > kKinds) return;
    mp.kind = k;
    const KindRows kr = rows_of(k);
    mp.preset_row.fill(0);
    for (size_t i = 0; i < kr.params.size(); ++i)
        for (int j = 0; j < kPresetProperties; ++j)
            if (kr.params[i] == kPresetProperty[size_t(j)]) mp.preset_row[size_t(j)] = int(i) + 1;
    mp.groups = groups_in_use(k, [](int32_t e) { return core::IMPE(e); });
    show_kind(
        d, kMpropEditorRows, kr, core::mp_caption, k, mp.groups,
        {kMpGroupsText, kMpGroupBox, "No match found        ", "Existing MPROPs for ", ":", 30});
    group_changed(d);
}

void material_picked(rd::Dialog& d) {
    const std::string name = d.text(kMpMaterialList);
    int m = kWater;
    for (size_t i = 0; i < kMaterialPresets.size(); ++i)
        if (name == kMaterialPresets[i].name) m = int(i) + 1;
    const MaterialPreset& preset = kMaterialPresets[size_t(m - 1)];
    for (int j = 0; j < kPresetProperties; ++j) {
        const int row = mp.preset_row[size_t(j)];
        if (row < 1 || row > kMpropRows) continue;
        d.set_text(kMpropEditorRows[size_t(row - 1)].value,
                   shown_real(preset.value[size_t(j)], kPresetFormat[size_t(j)]));
    }
}

void confirm(rd::Dialog& d, int32_t& status) {
    const std::string group_text = d.text(kMpGroupBox).substr(0, 80);
    set_item(1, group_text);
    free_int(group_text, mp.group);
    const int32_t g = mp.group;
    const int32_t k = selected_kind(d, kMpKindList);
    if (g < 1 || g > kMpGroups || k < 1 || k > kKinds) return;
    const KindRows kr = rows_of(k);
    if (!kind_acceptable(kr, "MPROP")) return;
    set_item(2, core::kind_name(k));
    const int32_t r = int32_t(kr.params.size());
    for (int32_t i = 1; i <= r; ++i) {
        const EditorRow& row = kMpropEditorRows[size_t(i - 1)];
        set_item(2 * i + 2, d.text(row.function).substr(0, 80));
        set_item(2 * i + 1, d.text(row.value).substr(0, 80));
    }
    std::string line;
    if (!record_acceptable("MPROP ", std::min(46, 2 * r + 2), line)) return;
    core::ProposedKind = k;
    for (int32_t i = 1; i <= r; ++i) {
        const EditorRow& row = kMpropEditorRows[size_t(i - 1)];
        const int32_t p = kr.params[size_t(i - 1)];
        free_int(d.text(row.function).substr(0, 80), core::MPFUN(g, p));
        free_real(d.text(row.value).substr(0, 80), core::MPTAB(g, p));
    }
    if (core::NMP < g) core::NMP = g;
    finish_record("MPROP ", line);
    status = 0;
}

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
    switch (control) {
    case kPrepare:
        enable_rows(d, kMpropEditorRows, false);
        d.set_enabled(kMpGroupBox, false);
        d.set_text(kMpLastText, last_text(core::NMP));
        break;
    case kMpKindList:
        kind_selected(d);
        break;
    case kMpGroupBox:
        group_changed(d);
        break;
    case kMpMaterialList:
        material_picked(d);
        break;
    case kConfirm:
        confirm(d, status);
        break;
    default:
        break;
    }
}

void DMPRO(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kMpropEditor)) return;
    const rd::Callback callback = [](rd::Dialog& dlg, int control, rd::Event) {
        int32_t status = 0;
        RMPRO(dlg, control, status);
    };
    d.set_item_count(kMpMaterialList, int(kMaterialPresets.size()));
    for (size_t i = 0; i < kMaterialPresets.size(); ++i)
        d.set_item(kMpMaterialList, int(i) + 1, kMaterialPresets[i].name);
    d.on(kMpMaterialList, rd::Event::SelectionChanged, callback);
    fill_kinds(d, kMpKindList);
    d.set_text(rd::kOk, "OK-record");
    int32_t status = -1;
    RMPRO(d, kPrepare, status);
    d.on(kMpKindList, rd::Event::SelectionChanged, callback);
    d.on(kMpGroupBox, rd::Event::EditChanged, callback);
    if (run_dialog(d) == rd::kOk) RMPRO(d, kConfirm, status);
    d.release();
}

namespace editor {
void register_mprop() { register_mprop_editor(); }
void reset_mprop() { mp = MpropState{}; }
} // namespace editor

} // namespace korvid::dialogs
