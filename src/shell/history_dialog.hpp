// Dialog 113 of the line editor: the history of earlier lines in an editable combo box, so that
// a line can be picked and changed before it runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvid::shell {

inline constexpr int kHistoryDialog = 113;
inline constexpr int kHistoryCombo = 1438;

// Registers dialog 113 with the dialog layer; kvd's start-up does it with every other dialog
// (dialogs::register_every_dialog).
void register_history_dialog();

// What the dialog gave: the line on OK, nothing when it was closed otherwise. missing: the
// dialog is not registered (the caller reports it and goes on editing).
struct HistoryChoice {
    bool missing = false;
    std::optional<std::string> line;
};
// Shows the history (oldest first) newest first, the newest picked; the edit field's text is
// the line.
HistoryChoice choose_history_line(const std::vector<std::string>& history);

} // namespace korvid::shell
