// DEGRO and RMEGR: the integer parameters of one element group for a chosen element kind.
#include "calculators/dialog_layout.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/group_editor_common.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>

namespace korvid::dialogs {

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

constexpr int32_t kEGroups = core::kMaxEGroups;
constexpr int32_t kParameters = 20;
constexpr int32_t kMethods = 13;

struct EgroupState {
    int32_t kind = 0;
    int32_t group = 0;
    std::vector<int32_t> groups;
};
EgroupState eg;

KindRows rows_of(int32_t k) {
    return kind_rows(core::NEGK, core::LEGK, k, kParameters, kEgroupRows, 1, 1);
}

// Row 1 shows the kind itself and is never enabled.
void show_kind_row(rd::Dialog& d, int32_t k) {
    d.set_text(kEgroupEditorRows[0].value, shown_int(k, "(I4)"));
    d.set_text(kEgroupEditorRows[0].caption, core::kind_name(k));
}

void group_changed(rd::Dialog& d) {
    free_int(d.text(kEgGroupBox).substr(0, 80), eg.group);
    const int32_t g = eg.group;
    const int32_t k = selected_kind(d, kEgKindList);
    if (g < 1 || g > kEGroups || k < 1 || k > kKinds) return;
    const KindRows kr = rows_of(k);
    for (size_t i = 1; i < kr.params.size(); ++i) {
        const int32_t p = kr.params[i];
        if (p < 1 || p > kParameters) continue;
        const EditorRow& row = kEgroupEditorRows[i];
        d.set_enabled(row.value, true);
        const int32_t v = core::EGTAB(g, p);
        d.set_text(row.value, shown_int(v, "(I5)"));
        if (p == 1 && v >= 1 && v <= kKinds)
            d.set_text(row.caption, "Code number for element " + std::string(core::kind_name(v)));
        if (p == 6 && v >= 1 && v <= kMethods)
            d.set_text(row.caption, "Code number for method " + std::string(core::method_name(v)));
    }
    show_kind_row(d, k);
}

void kind_selected(rd::Dialog& d) {
    const int32_t k = selected_kind(d, kEgKindList);
    if (k < 1 || k > kKinds) return;
    eg.kind = k;
    const KindRows kr = rows_of(k);
    eg.groups = groups_in_use(k, [](int32_t e) { return core::IEGE(e); });
    // A group number is a single digit: characters 31 to 33 hold the first listed group.
    if (!show_kind(d, kEgroupEditorRows, kr, core::eg_caption, k, eg.groups,
                   {kEgGroupsText, kEgGroupBox, "No element of this kind has been created",
                    "Elements ", " in EGROUPs:", 31}))
        show_kind_row(d, k);
    group_changed(d);
}

void confirm(rd::Dialog& d, int32_t& status) {
    const std::string group_text = d.text(kEgGroupBox).substr(0, 80);
    set_item(1, group_text);
    free_int(group_text, eg.group);
    const int32_t g = eg.group;
    const int32_t k = selected_kind(d, kEgKindList);
    if (g < 1 || g > kEGroups || k < 1 || k > kKinds) return;
    const KindRows kr = rows_of(k);
    if (!kind_acceptable(kr, "EGROUP")) return;
    set_item(2, core::kind_name(k));
    const int32_t r = int32_t(kr.params.size());
    for (int32_t i = 2; i <= r; ++i)
        set_item(i + 1, d.text(kEgroupEditorRows[size_t(i - 1)].value).substr(0, 80));
    std::string line;
    if (!record_acceptable("EGROUP", std::min(46, r + 1), line)) return;
    core::ProposedKind = k;
    for (int32_t i = 2; i <= r; ++i)
        free_int(d.text(kEgroupEditorRows[size_t(i - 1)].value).substr(0, 80),
                 core::EGTAB(g, kr.params[size_t(i - 1)]));
    if (core::NEG < g) core::NEG = g;
    finish_record("EGROUP", line);
    status = 0;
}

} // namespace

void RMEGR(rd::Dialog& d, int control, int32_t& status) {
    switch (control) {
    case kPrepare:
        enable_rows(d, kEgroupEditorRows, false);
        d.set_enabled(kEgGroupBox, false);
        d.set_text(kEgLastText, last_text(core::NEG));
        break;
    case kEgKindList:
        kind_selected(d);
        break;
    case kEgGroupBox:
        group_changed(d);
        break;
    case kConfirm:
        confirm(d, status);
        break;
    default:
        break;
    }
}

void DEGRO(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kEgroupEditor)) return;
    d.set_text(rd::kOk, "OK-record");
    fill_kinds(d, kEgKindList);
    int32_t status = -1;
    RMEGR(d, kPrepare, status);
    const rd::Callback callback = [](rd::Dialog& dlg, int control, rd::Event) {
        int32_t s = 0;
        RMEGR(dlg, control, s);
    };
    d.on(kEgKindList, rd::Event::SelectionChanged, callback);
    d.on(kEgGroupBox, rd::Event::EditChanged, callback);
    if (run_dialog(d) == rd::kOk) RMEGR(d, kConfirm, status);
    d.release();
}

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
        const int y = 46 + 14 * (i - 1);
        l.edit(row.value, 70, y, 40);
        l.label(114, y + 2, 200, "", row.caption);
    }
    l.button(rd::kOk, "&OK", 5, 258, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 258, 50, 14);
    calculators::register_layout(kEgroupEditor,
                                 "EGROUP saved into the session file if confirmed by OK", 374, 276,
                                 std::move(l));
}

void reset_egroup() { eg = EgroupState{}; }

} // namespace editor

} // namespace korvid::dialogs
