// The list dialogs of real constants (104), user functions (105) and point tables (106): the
// model's values shown as tables and stored on OK, without a record in the session file.
#pragma once

#include <array>
#include <cstdint>

namespace korvid::dialogs {

inline constexpr int kRconstListDialog = 104;
inline constexpr int kFunctionListDialog = 105;
inline constexpr int kTableListDialog = 106;

// Dialog 104: 13 rows of real constants by 8 groups.
inline constexpr int kRconstListRows = 13, kRconstListGroups = 8;
inline constexpr int kRconstCountBox = 1217;
struct RconstListRow {
    const char* caption;
    int32_t constant; // number of the real constant the row shows
    std::array<int, kRconstListGroups> box;
};
extern const std::array<RconstListRow, kRconstListRows> kRconstListRowTable;

// Dialog 105: per slot j = 1..9 the index box, the length text and the expression box.
inline constexpr int function_index_box(int j) { return 1221 + 3 * (j - 1); }
inline constexpr int function_length_text(int j) { return 1222 + 3 * (j - 1); }
inline constexpr int function_text_box(int j) { return 1223 + 3 * (j - 1); }

// Dialog 106: tables 1..4 by points 1..8.
inline constexpr int kTableColumns = 4, kTablePoints = 8;
extern const std::array<int, kTableColumns> kTableNumberText; // function number per table
extern const std::array<int, kTableColumns> kTableKindText;   // argument kind per table
extern const std::array<std::array<int, kTableColumns>, kTablePoints> kTableXBox;
extern const std::array<std::array<int, kTableColumns>, kTablePoints> kTableYBox;

void register_list_dialogs();

// Menu callbacks ("RCLIST-real constants of elements", "FU&NLIST-...", "CURLIST-..."); the
// argument (the item's checked flag) is not used.
void DRCONST(int32_t checked);
void DFUNCT(int32_t checked);
void DTABLE(int32_t checked);

} // namespace korvid::dialogs
