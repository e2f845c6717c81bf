// The registry of dialog templates, their invariants, and the fresh control state of a template.
#include "platform/resdialogs/dialog_state.hpp"

#include <algorithm>
#include <iostream>
#include <map>
#include <mutex>

namespace korvid::resdialogs {

namespace {

// Keeps the dialog templates in one map keyed by resource number and turns a template into the
// control state a dialog starts with. register_dialog admits a template only when check_template
// finds no fault. The lookups take the same mutex and hand out copies, so no reference into the
// map outlives the lock. make_state works on the template passed to it and touches neither map nor
// mutex.
struct Registry {
    std::mutex mu;
    std::map<int, DialogTemplate> dialogs;
};

// Built on the first call, so a registration made while another source file's statics are being
// initialised still finds a constructed map.
Registry& registry() {
    static Registry r;
    return r;
}

// Height of the closed field of a drop-down combo box, dialog units: its template height
// includes the list that drops down.
constexpr int kClosedComboHeight = 12;

bool needs_id(ControlKind k) {
    return detail::is_list(k) || k == ControlKind::Edit || k == ControlKind::Button ||
           k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}

} // namespace

// Gathers all the faults instead of stopping at the first; an empty result means the template may
// be registered.
std::vector<std::string> check_template(const DialogTemplate& t) {
    std::vector<std::string> faults;
    const std::string dlg = "dialog " + std::to_string(t.resource);
    if (t.resource <= 0) faults.push_back(dlg + ": the resource number must be positive");
    if (t.width <= 0 || t.height <= 0) faults.push_back(dlg + ": the size must be positive");
    if (t.font_points <= 0) faults.push_back(dlg + ": the font size must be positive");
    std::map<int, int> seen;
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        std::string what = dlg + ", control ";
        if (c.id == kNoId)
            what += "number " + std::to_string(i + 1) + " (no id)";
        else
            what += std::to_string(c.id);
        if (c.id != kNoId) {
            if (c.id < 0) faults.push_back(what + ": negative identifier");
            // emplace keeps the first entry and reports failure for a later one, so an identifier
            // used three times gives two faults.
            if (!seen.emplace(c.id, int(i)).second)
                faults.push_back(what + ": identifier used twice");
        } else if (needs_id(c.kind)) {
            faults.push_back(what + ": an input control needs an identifier");
        }
        const bool drops =
            c.kind == ControlKind::ComboDropDown || c.kind == ControlKind::ComboDropList;
        // Only the closed field has to fit: a drop-down combo at y 10 with height 80 counts as 12
        // high and ends at 22, inside a dialog 60 high, where a list box of that size would end at
        // 90 and be refused.
        const int h = drops ? std::min(c.height, kClosedComboHeight) : c.height;
        if (c.width <= 0 || c.height <= 0) faults.push_back(what + ": the size must be positive");
        if (c.x < 0 || c.y < 0 || c.x + c.width > t.width || c.y + h > t.height)
            faults.push_back(what + ": lies outside the dialog");
    }
    return faults;
}

// Checked before the lock is taken; a refused template leaves one registered earlier under the
// same number in place.
bool register_dialog(DialogTemplate t) {
    // A refused template is a fault of the program, not of its user: said where its developer
    // looks, so that the dialog that later is not found has its reason.
    const std::vector<std::string> faults = check_template(t);
    for (const std::string& f : faults)
        std::cerr << " ERROR: dialog template refused: " << f << '\n';
    if (!faults.empty()) return false;
    Registry& r = registry();
    std::lock_guard lk(r.mu);
    const int n = t.resource;
    // Replacing an entry does not disturb states already made from the old one, since make_state
    // copies the template.
    r.dialogs.insert_or_assign(n, std::move(t));
    return true;
}

bool dialog_registered(int resource) {
    Registry& r = registry();
    std::lock_guard lk(r.mu);
    return r.dialogs.count(resource) > 0;
}

std::vector<int> registered_dialogs() {
    Registry& r = registry();
    std::lock_guard lk(r.mu);
    std::vector<int> out;
    for (const auto& [n, t] : r.dialogs) out.push_back(n);
    return out;
}

// The copy is made while the lock is held, so a later replacement cannot change what the caller
// got.
std::optional<DialogTemplate> dialog_template(int resource) {
    Registry& r = registry();
    std::lock_guard lk(r.mu);
    auto it = r.dialogs.find(resource);
    if (it == r.dialogs.end()) return std::nullopt;
    return it->second;
}

namespace detail {

bool is_list(ControlKind k) {
    return k == ControlKind::ListBox || k == ControlKind::ComboSimple ||
           k == ControlKind::ComboDropDown || k == ControlKind::ComboDropList;
}

bool has_edit(ControlKind k) {
    return k == ControlKind::Edit || k == ControlKind::ComboSimple ||
           k == ControlKind::ComboDropDown;
}

Event default_event(ControlKind k) {
    if (is_list(k)) return Event::SelectionChanged;
    if (k == ControlKind::Edit) return Event::EditChanged;
    return Event::Clicked;
}

// A combo box with an edit field raises both SelectionChanged and EditChanged; a drop-list combo
// raises only the first.
bool raises(ControlKind k, Event ev) {
    switch (ev) {
    case Event::Clicked:
        return k == ControlKind::Button || k == ControlKind::CheckBox ||
               k == ControlKind::RadioButton;
    case Event::SelectionChanged:
        return is_list(k);
    case Event::EditChanged:
        return has_edit(k);
    }
    return false;
}

// Unaddressed controls share kNoId, so without this guard a search for it would return the first
// label or frame. The pointer is into the controls vector and holds only while that is not
// resized.
ControlState* DialogState::find(int id) {
    if (id == kNoId) return nullptr;
    for (ControlState& c : controls)
        if (c.tpl->id == id) return &c;
    return nullptr;
}

const ControlState* DialogState::find(int id) const {
    return const_cast<DialogState*>(this)->find(id);
}

// An entry holding an empty function counts as no callback.
bool DialogState::has_callback(int id, Event ev) const {
    auto it = callbacks.find({id, ev});
    return it != callbacks.end() && it->second;
}

std::shared_ptr<DialogState> make_state(const DialogTemplate& t) {
    auto s = std::make_shared<DialogState>();
    // Copied before the loop because each control state points into this copy, not into the
    // caller's template; resizing the copy's controls later would leave those pointers dangling.
    s->tpl = t;
    s->controls.resize(s->tpl.controls.size());
    int group = 0;
    bool in_radio_run = false;
    for (size_t i = 0; i < s->controls.size(); ++i) {
        const ControlTemplate& ct = s->tpl.controls[i];
        ControlState& c = s->controls[i];
        c.tpl = &ct;
        c.enabled = !(ct.style & kDisabled);
        c.visible = !(ct.style & kHidden);
        // A list box and a drop-list combo get no text of their own here, so a text in their
        // template is not taken over.
        if (!is_list(ct.kind) || has_edit(ct.kind)) c.text = ct.text;
        // A run of consecutive radio buttons is one group; kGroup starts another.
        if (ct.kind == ControlKind::RadioButton) {
            // Two radio buttons, a third with kGroup, a label and a fourth radio button get groups
            // 1, 1, 2 and 3: the label ends the run.
            if (!in_radio_run || (ct.style & kGroup)) ++group;
            c.radio_group = group;
            in_radio_run = true;
        } else {
            in_radio_run = false;
        }
    }
    return s;
}

} // namespace detail

} // namespace korvid::resdialogs
