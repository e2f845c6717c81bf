// The group-editor pattern shared by the MPROP, EGROUP and RCONST editors: the kind's rows, the
// groups in use for a kind, the captions and the record line.
#pragma once

#include "core/element_kinds.hpp"
#include "dialogs/group_editors.hpp"

#include <algorithm>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::dialogs::editor {

namespace rd = korvid::resdialogs;

using core::kElementKinds;
inline constexpr int kMaxGroupsListed = 10;

// The rows a kind shows: its parameter numbers in display order, at most `rows` of them.
// complete: every number lies in 1..capacity, the list fits the dialog's rows and the record
// fits the 46 command items; only a complete list is stored and recorded.
struct KindRows {
    std::vector<int32_t> params;
    bool complete = false;
};
// count(k) and entry(k, i) of a per-kind list of the model (LMPK, LEGK, LRCK) with `slots`
// places per kind.
template <class Counts, class Lists>
KindRows kind_rows(Counts counts, Lists lists, int32_t kind, int32_t capacity, int rows,
                   int items_per_row, int items_before) {
    KindRows r;
    if (kind < 1 || kind > kElementKinds) return r;
    const int32_t count = counts(kind);
    const int32_t usable = std::min<int32_t>(std::max<int32_t>(count, 0), Lists::cols);
    r.complete = count >= 0 && count <= rows && count <= Lists::cols &&
                 items_before + items_per_row * count <= 46;
    for (int32_t i = 1; i <= std::min<int32_t>(usable, rows); ++i) {
        const int32_t p = lists(kind, i);
        if (p < 1 || p > capacity) r.complete = false;
        r.params.push_back(p);
    }
    return r;
}

// The groups that elements of kind k use: for each element of an E-group 1..NEG whose kind is
// k, group_of(element); the first 10 distinct, a later one taking the place of the 10th.
std::vector<int32_t> groups_in_use(int32_t kind, int32_t (*group_of)(int32_t element));

// prefix, the kind name right-aligned in 8 characters, middle, then each group in I3.
std::string groups_text(std::string_view prefix, int32_t kind, std::string_view middle,
                        const std::vector<int32_t>& groups);

// Fills the kind list with the 19 kind names, no entry selected.
void fill_kinds(rd::Dialog& d, int list);

// The selected kind of the list, 0 when none.
int32_t selected_kind(const rd::Dialog& d, int list);

// Captions of the rows: the parameters' captions, blanks (27) after the last row.
// A caption as the editors show it: a catalogue caption that its 32-character slot cut short
// whole again, any other text as it stands.
std::string_view whole_caption(std::string_view stored);
void set_captions(rd::Dialog& d, std::span<const EditorRow> rows, const KindRows& kr,
                  std::string_view (*caption)(int32_t));

// How an editor names the groups in use: the text when there are none, and prefix and middle
// around the kind name, then the groups; characters first..first+2 (1-based) go into the box.
struct GroupsShown {
    int text;
    int box;
    const char* none;
    const char* prefix;
    const char* middle;
    size_t first;
};
// The steps of a kind selection shared by the editors: captions of the kind's rows, all boxes
// disabled, the group box enabled, and the groups in use shown (the first one in the box).
// False when the kind has no groups in use (the box is then blank).
bool show_kind(rd::Dialog& d, std::span<const EditorRow> rows, const KindRows& kr,
               std::string_view (*caption)(int32_t), int32_t kind,
               const std::vector<int32_t>& groups, const GroupsShown& shown);

// Disables (or enables) the value and function boxes of all rows.
void enable_rows(rd::Dialog& d, std::span<const EditorRow> rows, bool on);

// "Last" followed by the group count in I3.
std::string last_text(int32_t count);

// Command item k := the text left-adjusted.
void set_item(int32_t k, std::string_view text);

// A kind whose rows are not complete is refused with a message; the caller stores nothing.
bool kind_acceptable(const KindRows& kr, std::string_view keyword);

// Record line of keyword with n items after TPREDUC: refused (false, with its message) when it
// would not replay as built; an item 1 that is blank needs no record and is not refused.
bool record_acceptable(std::string_view keyword, int32_t n, std::string& line);

// After storing: the record line appended, or with a blank item 1 the notice that it was not.
void finish_record(std::string_view keyword, const std::string& line);

// One kind of group table as the editor sees it; the editor's steps are the same for every
// kind, the table says where they differ.
struct GroupState {
    int32_t kind = 0;
    int32_t group = 0;
    std::vector<int32_t> groups;
};
struct GroupTable {
    int dialog;
    std::string_view name;    // in the refusal of a kind whose rows are not complete
    std::string_view keyword; // of the record line
    int kind_list, group_box, last_text;
    std::span<const EditorRow> rows;
    int32_t max_groups;
    int32_t capacity;  // parameter numbers lie in 1..capacity
    size_t first_row;  // rows before it are not the group's (0-based)
    int items_before;  // command items before the rows'
    int items_per_row; // value (and function) of a row
    GroupsShown shown;
    std::string_view (*caption)(int32_t);
    int32_t (*group_of)(int32_t element);
    int32_t& (*count)(); // the groups defined (NMP, NEG, NRC)
    KindRows (*rows_of)(int32_t kind);
    GroupState& state;
    // The group number typed in the box; null: a free-format integer.
    void (*read_group)(std::string_view text, int32_t& group) = nullptr;
    // A row of group g showing parameter p (its value box already enabled).
    void (*show_row)(rd::Dialog& d, const EditorRow& row, int32_t g, int32_t p) = nullptr;
    // The row's boxes into the model.
    void (*store_row)(const rd::Dialog& d, const EditorRow& row, int32_t g, int32_t p) = nullptr;
    // Optional: the kind's rows after a group was shown; a kind about to be chosen; the rows
    // of the chosen kind; a kind with no groups in use; another control of the dialog; the
    // controls of the dialog beyond the kind list and the group box.
    void (*group_shown)(rd::Dialog& d, int32_t kind) = nullptr;
    void (*kind_cleared)() = nullptr;
    void (*rows_chosen)(const KindRows& kr) = nullptr;
    void (*no_groups)(rd::Dialog& d, int32_t kind) = nullptr;
    void (*other_control)(rd::Dialog& d, int control) = nullptr;
    void (*prepare_controls)(rd::Dialog& d, const rd::Callback& callback) = nullptr;
};

// The editor's callback: kPrepare, the kind list, the group box, kConfirm (status 0 once the
// group is stored and recorded) and the table's other controls.
void group_control(const GroupTable& t, rd::Dialog& d, int control, int32_t& status);
// Opens the editor of the table, and on OK stores the group and records its line.
void open_group_editor(const GroupTable& t);

// Each editor's template registration and the reset of what its callback keeps.
void register_mprop();
void register_egroup();
void register_rconst();
void reset_mprop();
void reset_egroup();
void reset_rconst();

} // namespace korvid::dialogs::editor
