// Dialog 113: the line editor's history in an editable combo box.
#include "shell/history_dialog.hpp"

#include "platform/resdialogs/resdialogs.hpp"

namespace korvid::shell {

namespace rd = korvid::resdialogs;

namespace {

rd::DialogTemplate history_template() {
    using K = rd::ControlKind;
    return {kHistoryDialog,
            "Select and Edit one  previous line (expression). Remark: Only lines longer than 1 "
            "character were recorded.",
            460,
            120,
            "MS Sans Serif",
            8,
            {
                {K::ComboDropDown, kHistoryCombo, "", 7, 7, 446, 100},
                {K::Button, rd::kOk, "OK", 205, 100, 50, 14, rd::kDefaultButton},
                {K::Button, rd::kCancel, "Cancel", 400, 100, 50, 14, rd::kHidden},
            }};
}

} // namespace

void register_history_dialog() { rd::register_dialog(history_template()); }

HistoryChoice choose_history_line(const std::vector<std::string>& history) {
    HistoryChoice choice;
    rd::Dialog d;
    if (!d.init(kHistoryDialog)) {
        choice.missing = true;
        return choice;
    }
    const int n = static_cast<int>(history.size());
    d.set_item_count(kHistoryCombo, n);
    for (int i = 1; i <= n; ++i) d.set_item(kHistoryCombo, i, history[size_t(n - i)]);
    if (n > 0) d.set_selection(kHistoryCombo, 1);
    if (d.run_modal() == rd::kOk) choice.line = d.text(kHistoryCombo);
    d.release();
    return choice;
}

} // namespace korvid::shell
