// DRCONS and RMCON: the real constants of one group for a chosen element kind, with the ALPHA
// and ZETA calculators feeding their rows; the registration of all three group editors.
#include "calculators/calc_exchange.hpp"
#include "calculators/dialog_layout.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/group_editor_common.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>

namespace korvid::dialogs {

const std::array<EditorRow, kRconstRows> kRconstEditorRows{{
    {1443, 0, 1442}, {1445, 0, 1444}, {1447, 0, 1446}, {1449, 0, 1448}, {1451, 0, 1450},
    {1453, 0, 1452}, {1455, 0, 1454}, {1457, 0, 1456}, {1459, 0, 1458}, {1461, 0, 1460},
    {1462, 0, 1464}, {1465, 0, 1467}, {1468, 0, 1469}, {1470, 0, 1471}, {1472, 0, 1473},
    {1474, 0, 1475}, {1476, 0, 1477}, {1478, 0, 1479}, {1480, 0, 1481}, {1482, 0, 1483},
}};

namespace {

using namespace editor;

constexpr int32_t kRcGroups = core::kMaxRcGroups;
constexpr int32_t kConstants = 30;
constexpr int32_t kAlpha = 4, kZeta = 12;

struct RconstState {
    int32_t kind = 0;
    int32_t group = 0;
    std::vector<int32_t> groups;
    int alpha_row = 0, zeta_row = 0; // rows of ALPHA and ZETA for the kind, 0 none
};
RconstState rc;

KindRows rows_of(int32_t k) {
    return kind_rows(core::NRCK, core::LRCK, k, kConstants, kRconstRows, 1, 2);
}

void group_changed(rd::Dialog& d) {
    free_int(d.text(kRcGroupBox).substr(0, 80), rc.group);
    const int32_t g = rc.group;
    const int32_t k = selected_kind(d, kRcKindList);
    if (g < 1 || g > kRcGroups || k < 1 || k > kKinds) return;
    const KindRows kr = rows_of(k);
    for (size_t i = 0; i < kr.params.size(); ++i) {
        const int32_t c = kr.params[i];
        if (c < 1 || c > kConstants) continue;
        const EditorRow& row = kRconstEditorRows[i];
        d.set_enabled(row.value, true);
        const float v = core::RCTAB(g, c);
        d.set_text(row.value, v == 0.0f ? shown_real(v, "(F10.1)") : shown_real(v, "(E10.3)"));
    }
}

void kind_selected(rd::Dialog& d) {
    rc.alpha_row = rc.zeta_row = 0;
    const int32_t k = selected_kind(d, kRcKindList);
    if (k < 1 || k > kKinds) return;
    rc.kind = k;
    const KindRows kr = rows_of(k);
    for (size_t i = 0; i < kr.params.size(); ++i) {
        if (kr.params[i] == kAlpha) rc.alpha_row = int(i) + 1;
        if (kr.params[i] == kZeta) rc.zeta_row = int(i) + 1;
    }
    rc.groups = groups_in_use(k, [](int32_t e) { return core::IRCE(e); });
    show_kind(
        d, kRconstEditorRows, kr, core::rc_caption, k, rc.groups,
        {kRcGroupsText, kRcGroupBox, "No match found        ", "Existing RCONST for ", ":", 30});
    group_changed(d);
}

// A calculator's result goes into its row's box only; the model takes it at OK.
void calculator(rd::Dialog& d, int button) {
    int32_t status = -1;
    if (button == kAlphaButton) {
        run_alpha_calculator(status);
        if (status == 0 && rc.alpha_row > 0 && calculators::CalcExchange.ALFCASE > 0)
            d.set_text(kRconstEditorRows[size_t(rc.alpha_row - 1)].value,
                       shown_real(calculators::CalcExchange.ALFVAL, "(E10.3)"));
    } else {
        run_zeta_calculator(status);
        if (status == 0 && rc.zeta_row > 0)
            d.set_text(kRconstEditorRows[size_t(rc.zeta_row - 1)].value,
                       shown_real(calculators::CalcExchange.zeta, "(E10.3)"));
    }
}

void confirm(rd::Dialog& d, int32_t& status) {
    const std::string group_text = d.text(kRcGroupBox).substr(0, 80);
    set_item(1, group_text);
    free_int(group_text, rc.group);
    const int32_t g = rc.group;
    const int32_t k = selected_kind(d, kRcKindList);
    if (g < 1 || g > kRcGroups || k < 1 || k > kKinds) return;
    const KindRows kr = rows_of(k);
    if (!kind_acceptable(kr, "RCONST")) return;
    set_item(2, core::kind_name(k));
    const int32_t r = int32_t(kr.params.size());
    for (int32_t i = 1; i <= r; ++i)
        set_item(i + 2, d.text(kRconstEditorRows[size_t(i - 1)].value).substr(0, 80));
    std::string line;
    if (!record_acceptable("RCONST", std::min(46, r + 2), line)) return;
    core::ProposedKind = k;
    for (int32_t i = 1; i <= r; ++i)
        free_real(d.text(kRconstEditorRows[size_t(i - 1)].value).substr(0, 80),
                  core::RCTAB(g, kr.params[size_t(i - 1)]));
    if (core::NRC < g) core::NRC = g;
    finish_record("RCONST", line);
    status = 0;
}

} // namespace

void RMCON(rd::Dialog& d, int control, int32_t& status) {
    switch (control) {
    case kPrepare:
        enable_rows(d, kRconstEditorRows, false);
        d.set_enabled(kRcGroupBox, false);
        d.set_text(kRcLastText, last_text(core::NRC));
        break;
    case kRcKindList:
        kind_selected(d);
        break;
    case kRcGroupBox:
        group_changed(d);
        break;
    case kAlphaButton:
    case kZetaButton:
        calculator(d, control);
        break;
    case kConfirm:
        confirm(d, status);
        break;
    default:
        break;
    }
}

void DRCONS(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kRconstEditor)) return;
    d.set_text(rd::kOk, "OK-record");
    fill_kinds(d, kRcKindList);
    int32_t status = -1;
    RMCON(d, kPrepare, status);
    const rd::Callback callback = [](rd::Dialog& dlg, int control, rd::Event) {
        int32_t s = 0;
        RMCON(dlg, control, s);
    };
    d.on(kRcKindList, rd::Event::SelectionChanged, callback);
    d.on(kRcGroupBox, rd::Event::EditChanged, callback);
    d.on(kAlphaButton, rd::Event::Clicked, callback);
    d.on(kZetaButton, rd::Event::Clicked, callback);
    if (run_dialog(d) == rd::kOk) RMCON(d, kConfirm, status);
    d.release();
}

namespace editor {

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

void reset_rconst() { rc = RconstState{}; }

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
