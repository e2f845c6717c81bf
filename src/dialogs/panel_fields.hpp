// The element panels' field tables: each control bound to a working copy of the panel's values,
// filled in its fixed format, read back by its first number, and laid out in framed sections.
#pragma once

#include "dialogs/dialog_support.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvid::dialogs::panel {

enum class FieldKind {
    Section, // a group box: the label is its caption; the fields after it lie inside
    Static,  // shown only
    Shown,   // an edit field that is not read back
    Edit,    // an edit field read back on close
    Button,  // a push button (the label is its caption)
    Line,    // a static line across the section without a label (composed texts)
};

// What the layout needs of a field.
struct Item {
    int id;
    FieldKind kind;
    const char* label;
};

// A field bound to an INTEGER (i) or REAL (r) member of the panel's values V.
template <class V> struct Field {
    Item item;
    const char* format = nullptr;
    int32_t V::*i = nullptr;
    float V::*r = nullptr;
};

template <class V> Field<V> section(const char* caption) {
    return {{rd::kNoId, FieldKind::Section, caption}};
}
template <class V>
Field<V> field(int id, FieldKind kind, const char* label, const char* format, int32_t V::*i) {
    return {{id, kind, label}, format, i, nullptr};
}
template <class V>
Field<V> field(int id, FieldKind kind, const char* label, const char* format, float V::*r) {
    return {{id, kind, label}, format, nullptr, r};
}

// Every bound field written in its format.
template <class V> void fill(rd::Dialog& d, std::span<const Field<V>> fields, const V& v) {
    for (const Field<V>& f : fields) {
        if (f.i) d.set_text(f.item.id, shown_int(v.*(f.i), f.format));
        if (f.r) d.set_text(f.item.id, shown_real(v.*(f.r), f.format));
    }
}

// The edit fields read back: the first number of each (0 when none).
template <class V> void read_back(const rd::Dialog& d, std::span<const Field<V>> fields, V& v) {
    for (const Field<V>& f : fields) {
        if (f.item.kind != FieldKind::Edit) continue;
        if (f.i) v.*(f.i) = leading_int(d.text(f.item.id), 200);
        if (f.r) v.*(f.r) = leading_real(d.text(f.item.id), 200);
    }
}

// Whether the user changed the text of an edit field from the one it was filled with.
template <class V> bool edited(const rd::Dialog& d, std::span<const Field<V>> fields, const V& v) {
    for (const Field<V>& f : fields) {
        if (f.item.kind != FieldKind::Edit) continue;
        if (f.i && d.text(f.item.id) != shown_int(v.*(f.i), f.format)) return true;
        if (f.r && d.text(f.item.id) != shown_real(v.*(f.r), f.format)) return true;
    }
    return false;
}

// What a panel stores goes into the model only: no command line is recorded for it, so a replay
// of the session does not repeat it. Said once per command line (one identification), on the
// console, in the listing and in the message window, with how to keep the values.
void say_edits_not_kept();

template <class V> std::vector<Item> items(std::span<const Field<V>> fields) {
    std::vector<Item> out;
    for (const Field<V>& f : fields) out.push_back(f.item);
    return out;
}

template <class V> Field<V> control(int id, FieldKind kind, const char* label) {
    return {{id, kind, label}};
}

// Lays the items out in two columns of framed sections (the items before the first section on
// top, unframed), with OK and Cancel below, and registers the dialog.
void register_panel(int resource, const char* caption, const std::vector<Item>& items,
                    bool cancel_visible, const char* ok = "&OK", const char* cancel = "&Cancel");

// Opens a panel's dialog; a missing resource writes " ERROR DIALOG <symbol> NOT FOUND".
bool open_panel(rd::Dialog& d, int resource, const char* symbol);

// The common sequence of a panel: fill, prepare (further texts, button routines), modal run,
// read back. The pump and pipe panels read back only on OK (status 0, else -1); the exchanger
// and stirred-tank panels on every close (status 0). A missing resource changes nothing.
template <class V>
void run_panel(int32_t& status, V& v, int resource, const char* symbol,
               const std::vector<Field<V>>& fields, bool read_on_any_close,
               const std::function<void(rd::Dialog&)>& prepare,
               const std::function<void(const rd::Dialog&)>& read_more) {
    rd::Dialog d;
    if (!open_panel(d, resource, symbol)) return;
    fill<V>(d, fields, v);
    prepare(d);
    const bool ok = run_dialog(d) == rd::kOk;
    if (ok || read_on_any_close) {
        const bool changed = edited<V>(d, fields, v);
        read_back<V>(d, fields, v);
        read_more(d);
        status = 0;
        if (changed) say_edits_not_kept();
    } else {
        status = -1;
    }
    d.release();
}

} // namespace korvid::dialogs::panel
