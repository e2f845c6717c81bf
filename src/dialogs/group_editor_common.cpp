// The group-editor pattern: kind rows, groups in use, captions and the record line.
#include "dialogs/group_editor_common.hpp"

#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "shell/messages.hpp"

#include <algorithm>

namespace korvid::dialogs::editor {

// Drives the group-editor dialogs from a GroupTable, which supplies the control ids, limits and
// callbacks of one editor. Choosing a kind collects the groups its elements use, sets the captions
// and puts the first group in the box; a valid group then fills and enables the parameter rows. On
// OK the entries become command items, the record line is built and tested, and after that the
// values are stored and the line goes to the session. The chosen kind, group and group list are
// kept in the table's state between events.
std::vector<int32_t> groups_in_use(int32_t kind, int32_t (*group_of)(int32_t)) {
    std::vector<int32_t> groups;
    // Clamping the model's counts keeps the loop and the table lookups within the arrays; a count
    // of 0 or less gives an empty list.
    const int32_t ne = std::clamp<int32_t>(core::NE, 0, core::kMaxElements);
    const int32_t neg = std::clamp<int32_t>(core::NEG, 0, core::kMaxEGroups);
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t eg = core::IEGE(e);
        // The range test must come first, since eg is the index into EGTAB.
        if (eg < 1 || eg > neg || core::EGTAB(eg, core::kEgEname) != kind) continue;
        const int32_t m = group_of(e);
        if (std::find(groups.begin(), groups.end(), m) != groups.end()) continue;
        // In a full list a further group replaces the last entry, so the length stays bounded.
        if (int(groups.size()) < kMaxGroupsListed)
            groups.push_back(m);
        else
            groups.back() = m;
    }
    return groups;
}

// The kind name is right-aligned in 8 columns, PIPE2D with two blanks in front, so the group
// numbers start at a fixed column whatever the kind. show_kind relies on this to cut out the first
// one.
std::string groups_text(std::string_view prefix, int32_t kind, std::string_view middle,
                        const std::vector<int32_t>& groups) {
    std::string name(core::kind_name(kind));
    // For a name of blanks the search gives npos, and npos + 1 wraps to 0, so the whole name is
    // erased.
    name.erase(name.find_last_not_of(' ') + 1);
    std::string text(prefix);
    if (name.size() > 8) name.resize(8);
    text += std::string(8 - name.size(), ' ') + name;
    text += middle;
    for (int32_t g : groups) text += fio::fmt("(I3)", g);
    text.resize(80, ' ');
    return text;
}

// Row k is kind k, which lets selected_kind return the row number as the kind; 0 means no choice
// yet.
void fill_kinds(rd::Dialog& d, int list) {
    d.set_item_count(list, kElementKinds);
    for (int k = 1; k <= kElementKinds; ++k) {
        std::string name(core::kind_name(k));
        name.erase(name.find_last_not_of(' ') + 1);
        d.set_item(list, k, name);
    }
    d.set_selection(list, 0);
}

int32_t selected_kind(const rd::Dialog& d, int list) { return d.selection(list); }

// The result views either a literal or the caller's own text, so it must not outlive the latter.
std::string_view whole_caption(std::string_view stored) {
    // The catalogue keeps 32 characters of a caption, and four captions are longer: the slot
    // cuts their ends off. The editors have room for them, so a caption stored cut is shown
    // whole; any other text, also one a model changed, as it stands.
    static constexpr std::pair<std::string_view, std::string_view> kWhole[] = {
        {"AXIS -Cart.(0)/Cylindr.(1)/pipe(", "AXIS -Cart.(0)/Cylindr.(1)/pipe(2)"},
        {"Db[m]-diameter of packing partic", "Db[m]-diameter of packing particles"},
        {"EY-anizotrop. elast. modulus [Pa", "EY-anizotrop. elast. modulus [Pa]"},
        {"EZ-anizotrop. elast. modulus [Pa", "EZ-anizotrop. elast. modulus [Pa]"},
    };
    for (const auto& [cut, whole] : kWhole)
        if (stored == cut) return whole;
    return stored;
}

// Rows beyond the kind's parameters get blanks, which wipes the captions of the kind shown before.
void set_captions(rd::Dialog& d, std::span<const EditorRow> rows, const KindRows& kr,
                  std::string_view (*caption)(int32_t)) {
    static const std::string blank(27, ' ');
    for (size_t i = 0; i < rows.size(); ++i)
        d.set_text(rows[i].caption,
                   i < kr.params.size() ? whole_caption(caption(kr.params[i])) : blank);
}

void enable_rows(rd::Dialog& d, std::span<const EditorRow> rows, bool on) {
    for (const EditorRow& r : rows) {
        d.set_enabled(r.value, on);
        if (r.function) d.set_enabled(r.function, on);
    }
}

// Returns false when no element uses the kind. The rows stay disabled until group_changed finds a
// valid group, but the box is enabled so that a new number can be typed.
bool show_kind(rd::Dialog& d, std::span<const EditorRow> rows, const KindRows& kr,
               std::string_view (*caption)(int32_t), int32_t kind,
               const std::vector<int32_t>& groups, const GroupsShown& shown) {
    set_captions(d, rows, kr, caption);
    enable_rows(d, rows, false);
    d.set_enabled(shown.box, true);
    if (groups.empty()) {
        d.set_text(shown.text, shown.none);
        d.set_text(shown.box, "   ");
        return false;
    }
    const std::string text = groups_text(shown.prefix, kind, shown.middle, groups);
    d.set_text(shown.text, text);
    // shown.first counts columns from 1: with 31, the three characters from index 30 go into the
    // box.
    d.set_text(shown.box, text.substr(shown.first - 1, 3));
    return true;
}

std::string last_text(int32_t count) { return "Last" + shown_int(count, "(I3)"); }

void set_item(int32_t k, std::string_view text) {
    if (k >= 1 && k <= core::kMaxItems) core::ItemText.set(left_adjusted(text), k);
}

bool kind_acceptable(const KindRows& kr, std::string_view keyword) {
    if (kr.complete) return true;
    std::string kw(keyword);
    kw.erase(kw.find_last_not_of(' ') + 1);
    shell::HELPC(6, "Parameter list of this kind does not fit the " + kw + " dialog");
    (void)fio::write_line(cmdline::kConsoleUnit,
                          " Parameter list of this kind does not fit the dialog (nothing stored, "
                          "nothing recorded)");
    return false;
}

// The keyword, count and items must be in place before the line is built from them. A blank item 1
// skips the replay test, as finish_record then writes no line.
bool record_acceptable(std::string_view keyword, int32_t n, std::string& line) {
    core::Keyword.set(keyword);
    core::ItemCount = n;
    cmdline::TPREDUC(1, n);
    line = record_line(keyword, n);
    if (core::ItemText.trimmed(1).empty() || record_replays(line, n)) return true;
    refuse_record(keyword);
    return false;
}

void finish_record(std::string_view keyword, const std::string& line) {
    if (core::ItemText.trimmed(1).empty()) {
        std::string kw(keyword);
        kw.erase(kw.find_last_not_of(' ') + 1);
        shell::HELPC(6, "Undefined group number " + kw);
        (void)fio::write_line(cmdline::kConsoleUnit,
                              " Undefined group number (record to session file suppressed)");
        return;
    }
    append_session(line);
}

namespace {

void group_changed(const GroupTable& t, rd::Dialog& d) {
    GroupState& st = t.state;
    const std::string text = d.text(t.group_box).substr(0, 80);
    if (t.read_group)
        t.read_group(text, st.group);
    else
        free_int(text, st.group);
    const int32_t g = st.group;
    const int32_t k = selected_kind(d, t.kind_list);
    if (g < 1 || g > t.max_groups || k < 1 || k > kElementKinds) return;
    const KindRows kr = t.rows_of(k);
    // rows is indexed by parameter position, so the table needs at least as many rows as the kind
    // has parameters. A parameter outside 1 to capacity leaves its row disabled.
    for (size_t i = t.first_row; i < kr.params.size(); ++i) {
        const int32_t p = kr.params[i];
        if (p < 1 || p > t.capacity) continue;
        const EditorRow& row = t.rows[i];
        d.set_enabled(row.value, true);
        t.show_row(d, row, g, p);
    }
    if (t.group_shown) t.group_shown(d, k);
}

void kind_selected(const GroupTable& t, rd::Dialog& d) {
    GroupState& st = t.state;
    if (t.kind_cleared) t.kind_cleared();
    const int32_t k = selected_kind(d, t.kind_list);
    if (k < 1 || k > kElementKinds) return;
    st.kind = k;
    const KindRows kr = t.rows_of(k);
    if (t.rows_chosen) t.rows_chosen(kr);
    st.groups = groups_in_use(k, t.group_of);
    if (!show_kind(d, t.rows, kr, t.caption, k, st.groups, t.shown) && t.no_groups)
        t.no_groups(d, k);
    // Must follow show_kind, which has just put the group number into the box read here.
    group_changed(t, d);
}

// Each refusal returns before anything is stored and leaves status as it was.
void confirm(const GroupTable& t, rd::Dialog& d, int32_t& status) {
    GroupState& st = t.state;
    const std::string group_text = d.text(t.group_box).substr(0, 80);
    set_item(1, group_text);
    free_int(group_text, st.group);
    const int32_t g = st.group;
    const int32_t k = selected_kind(d, t.kind_list);
    if (g < 1 || g > t.max_groups || k < 1 || k > kElementKinds) return;
    const KindRows kr = t.rows_of(k);
    if (!kind_acceptable(kr, t.name)) return;
    set_item(2, core::kind_name(k));
    const int32_t r = int32_t(kr.params.size());
    for (int32_t i = int32_t(t.first_row); i < r; ++i) {
        const EditorRow& row = t.rows[size_t(i)];
        // With 2 items before and 2 per row, row 0 fills items 3 and 4, row 1 items 5 and 6.
        const int32_t item = t.items_before + 1 + t.items_per_row * i;
        set_item(item, d.text(row.value).substr(0, 80));
        if (t.items_per_row > 1) set_item(item + 1, d.text(row.function).substr(0, 80));
    }
    std::string line;
    if (!record_acceptable(t.keyword, std::min(46, t.items_before + t.items_per_row * r), line))
        return;
    core::ProposedKind = k;
    // A second loop, so that storing waits until the record is accepted.
    for (int32_t i = int32_t(t.first_row); i < r; ++i)
        t.store_row(d, t.rows[size_t(i)], g, kr.params[size_t(i)]);
    // The count only grows: storing group 5 raises 3 to 5, storing group 2 leaves it at 3.
    if (t.count() < g) t.count() = g;
    finish_record(t.keyword, line);
    status = 0;
}

} // namespace

// kPrepare and kConfirm stand for steps rather than controls of the dialog; of the branches here,
// the confirm step is the one handed status.
void group_control(const GroupTable& t, rd::Dialog& d, int control, int32_t& status) {
    if (control == kPrepare) {
        enable_rows(d, t.rows, false);
        d.set_enabled(t.group_box, false);
        d.set_text(t.last_text, last_text(t.count()));
    } else if (control == t.kind_list) {
        kind_selected(t, d);
    } else if (control == t.group_box) {
        group_changed(t, d);
    } else if (control == kConfirm) {
        confirm(t, d, status);
    } else if (t.other_control) {
        t.other_control(d, control);
    }
}

void open_group_editor(const GroupTable& t) {
    rd::Dialog d;
    if (!open_dialog(d, t.dialog)) return;
    const rd::Callback callback = [&t](rd::Dialog& dlg, int control, rd::Event) {
        int32_t s = 0;
        group_control(t, dlg, control, s);
    };
    if (t.prepare_controls) t.prepare_controls(d, callback);
    fill_kinds(d, t.kind_list);
    d.set_text(rd::kOk, "OK-record");
    int32_t status = -1;
    group_control(t, d, kPrepare, status);
    // Connected after the kinds are filled and the rows prepared, so the setup does not set off
    // these callbacks.
    d.on(t.kind_list, rd::Event::SelectionChanged, callback);
    d.on(t.group_box, rd::Event::EditChanged, callback);
    // Confirming reads the boxes again, so it has to come before release; a close by other means
    // stores nothing.
    if (run_dialog(d) == rd::kOk) group_control(t, d, kConfirm, status);
    d.release();
}

} // namespace korvid::dialogs::editor
