// The program-thread side of a dialog: control state, callbacks, and the modal run for a user
// or from the scripted answers.
#include "platform/resdialogs/answers.hpp"
#include "platform/resdialogs/dialog_state.hpp"
#include "platform/winshell/winshell.hpp"

#include <chrono>
#include <cstdio>

namespace korvid::resdialogs {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::mutex>;

void warn(int resource, const std::string& what) {
    std::fprintf(stderr, "KORVID_INPUT dialog %d: %s\n", resource, what.c_str());
}

// Marks a control for the widgets to show again.
void touch(DialogState& s, const ControlState& c) {
    if (c.tpl->id != kNoId) s.dirty.insert(c.tpl->id);
}

void check_radio(DialogState& s, ControlState& c, bool on) {
    if (on && c.radio_group)
        for (ControlState& o : s.controls)
            if (o.radio_group == c.radio_group && o.checked && &o != &c) {
                o.checked = false;
                touch(s, o);
            }
    c.checked = on;
}

// Selects an entry; a combo box's edit field takes the entry's text.
void select_entry(ControlState& c, int index) {
    c.selection = index;
    if (c.tpl->kind != ControlKind::ListBox && index > 0) c.text = c.items[size_t(index - 1)];
}

// Clears the end request of a run and the running flag when the run is left, also by an
// exception out of a callback (the program's stop).
struct RunGuard {
    DialogState& s;
    ~RunGuard() {
        Lock lk(s.mu);
        s.running = false;
        s.end_requested = false;
        s.events.clear();
    }
};

} // namespace

Dialog::Dialog() = default;

Dialog::~Dialog() { release(); }

bool Dialog::init(int resource) {
    if (running()) return false;
    release();
    std::optional<DialogTemplate> t = dialog_template(resource);
    if (!t) return false;
    s_ = make_state(*t);
    return true;
}

void Dialog::release() {
    if (!s_ || running()) return;
    bool has_widget = false;
    {
        Lock lk(s_->mu);
        has_widget = s_->widget != nullptr || s_->refresh_posted;
    }
    if (has_widget) gui_close(s_, false);
    s_.reset();
}

bool Dialog::initialised() const { return s_ != nullptr; }

int Dialog::resource() const { return s_ ? s_->tpl.resource : 0; }

bool Dialog::running() const {
    if (!s_) return false;
    Lock lk(s_->mu);
    return s_->running;
}

bool Dialog::has_control(int id) const {
    if (!s_) return false;
    Lock lk(s_->mu);
    return s_->find(id) != nullptr;
}

// Runs f on the control under the lock and asks the widgets to show it again when f changed it.
template <class F> static bool change(const std::shared_ptr<DialogState>& s, int id, F&& f) {
    if (!s) return false;
    {
        Lock lk(s->mu);
        ControlState* c = s->find(id);
        if (!c || !f(*c)) return false;
        touch(*s, *c);
    }
    gui_refresh(s);
    return true;
}

template <class T, class F>
static T read(const std::shared_ptr<DialogState>& s, int id, T none, F&& f) {
    if (!s) return none;
    Lock lk(s->mu);
    const ControlState* c = s->find(id);
    return c ? f(*c) : none;
}

bool Dialog::set_text(int id, std::string_view text) {
    return change(s_, id, [&](ControlState& c) {
        const ControlKind k = c.tpl->kind;
        if (k == ControlKind::ListBox || k == ControlKind::ComboDropList) return false;
        c.text = std::string(text);
        return true;
    });
}

std::string Dialog::text(int id) const {
    return read(s_, id, std::string(), [](const ControlState& c) {
        const ControlKind k = c.tpl->kind;
        if (k == ControlKind::ListBox || k == ControlKind::ComboDropList)
            return c.selection > 0 ? c.items[size_t(c.selection - 1)] : std::string();
        return c.text;
    });
}

bool Dialog::set_item_count(int id, int count) {
    return change(s_, id, [&](ControlState& c) {
        if (!is_list(c.tpl->kind) || count < 0) return false;
        c.items.resize(size_t(count));
        c.selection = 0;
        return true;
    });
}

int Dialog::item_count(int id) const {
    return read(s_, id, 0, [](const ControlState& c) {
        return is_list(c.tpl->kind) ? int(c.items.size()) : 0;
    });
}

bool Dialog::set_item(int id, int index, std::string_view text) {
    return change(s_, id, [&](ControlState& c) {
        if (!is_list(c.tpl->kind) || index < 1 || index > int(c.items.size())) return false;
        c.items[size_t(index - 1)] = std::string(text);
        return true;
    });
}

std::string Dialog::item(int id, int index) const {
    return read(s_, id, std::string(), [&](const ControlState& c) {
        return is_list(c.tpl->kind) && index >= 1 && index <= int(c.items.size())
                   ? c.items[size_t(index - 1)]
                   : std::string();
    });
}

bool Dialog::set_selection(int id, int index) {
    return change(s_, id, [&](ControlState& c) {
        if (!is_list(c.tpl->kind) || index < 0 || index > int(c.items.size())) return false;
        select_entry(c, index);
        return true;
    });
}

int Dialog::selection(int id) const {
    return read(s_, id, 0,
                [](const ControlState& c) { return is_list(c.tpl->kind) ? c.selection : 0; });
}

bool Dialog::set_checked(int id, bool on) {
    if (!s_) return false;
    {
        Lock lk(s_->mu);
        ControlState* c = s_->find(id);
        if (!c ||
            (c->tpl->kind != ControlKind::CheckBox && c->tpl->kind != ControlKind::RadioButton))
            return false;
        check_radio(*s_, *c, on);
        touch(*s_, *c);
    }
    gui_refresh(s_);
    return true;
}

bool Dialog::checked(int id) const {
    return read(s_, id, false, [](const ControlState& c) { return c.checked; });
}

bool Dialog::set_enabled(int id, bool on) {
    return change(s_, id, [&](ControlState& c) {
        c.enabled = on;
        return true;
    });
}

bool Dialog::enabled(int id) const {
    return read(s_, id, false, [](const ControlState& c) { return c.enabled; });
}

bool Dialog::set_visible(int id, bool on) {
    return change(s_, id, [&](ControlState& c) {
        c.visible = on;
        return true;
    });
}

bool Dialog::visible(int id) const {
    return read(s_, id, false, [](const ControlState& c) { return c.visible; });
}

bool Dialog::on(int id, Event event, Callback cb) {
    if (!s_) return false;
    Lock lk(s_->mu);
    const ControlState* c = s_->find(id);
    if (!c || !raises(c->tpl->kind, event)) return false;
    if (cb)
        s_->callbacks[{id, event}] = std::move(cb);
    else
        s_->callbacks.erase({id, event});
    return true;
}

bool Dialog::on(int id, Callback cb) {
    ControlKind k;
    {
        if (!s_) return false;
        Lock lk(s_->mu);
        const ControlState* c = s_->find(id);
        if (!c) return false;
        k = c->tpl->kind;
    }
    return on(id, default_event(k), std::move(cb));
}

void Dialog::end(int result) {
    if (!s_) return;
    Lock lk(s_->mu);
    if (!s_->running) return;
    s_->end_requested = true;
    s_->end_result = result;
}

namespace {

// Calls the callback of (id, ev) on this thread; false when there is none.
bool fire(Dialog& d, DialogState& s, int id, Event ev) {
    Callback cb;
    {
        Lock lk(s.mu);
        auto it = s.callbacks.find({id, ev});
        if (it == s.callbacks.end() || !it->second) return false;
        cb = it->second; // a copy: the callback may replace itself
    }
    cb(d, id, ev);
    return true;
}

// Does one resolved answer as the user would; true when it ended the dialog.
bool act(Dialog& d, DialogState& s, const Action& a) {
    Event ev = Event::Clicked;
    bool changed = false;
    {
        Lock lk(s.mu);
        ControlState* c = s.find(a.id);
        switch (a.kind) {
        case Action::Type:
            c->text = a.text;
            ev = Event::EditChanged;
            changed = true;
            break;
        case Action::Check:
            changed = c->checked != a.on;
            check_radio(s, *c, a.on);
            break;
        case Action::Select:
            changed = c->selection != a.index;
            select_entry(*c, a.index);
            ev = Event::SelectionChanged;
            break;
        case Action::Press:
            changed = true;
            break;
        }
    }
    if (!changed) return false;
    if (fire(d, s, a.id, ev)) return false;
    if (a.kind != Action::Press) return false;
    Lock lk(s.mu);
    s.end_requested = true;
    s.end_result = a.id;
    return true;
}

bool is_button(DialogState& s, int id) {
    Lock lk(s.mu);
    const ControlState* c = s.find(id);
    return !c || c->tpl->kind == ControlKind::Button;
}

bool end_requested(DialogState& s, int& result) {
    Lock lk(s.mu);
    result = s.end_result;
    return s.end_requested;
}

// The modal run from "dialog" lines of the script: the answers, applied in order, set controls
// and press buttons; further lines are taken while the dialog has not ended.
int run_scripted(Dialog& d, DialogState& s) {
    const int res = s.tpl.resource;
    int result = kCancel;
    for (;;) {
        std::optional<std::string> line = winshell::take_dialog_answer();
        if (!line) {
            warn(res, "the answers end before a button closed the dialog: cancelled");
            return kCancel;
        }
        std::vector<std::string> errors;
        std::vector<Answer> answers = parse_answers(*line, errors);
        for (const std::string& e : errors) warn(res, e + ": skipped");
        for (size_t i = 0; i < answers.size(); ++i) {
            std::string why;
            std::optional<Action> a;
            {
                Lock lk(s.mu);
                a = resolve(answers[i], s, why);
            }
            if (!a) {
                warn(res, answers[i].source + ": " + why + ": skipped");
                continue;
            }
            act(d, s, *a);
            if (end_requested(s, result)) {
                if (i + 1 < answers.size())
                    warn(res, "answers after the dialog ended: ignored: " + answers[i + 1].source);
                return result;
            }
        }
    }
}

// The modal run for a user: the widgets run on the GUI thread and hand their events over; the
// callbacks run here while the dialog waits for them.
int run_for_user(Dialog& d, const std::shared_ptr<DialogState>& s) {
    gui_show(s, true);
    // A callback may leave by an exception (the program's stop): the dialog goes then too.
    struct Discard {
        const std::shared_ptr<DialogState>& s;
        bool closed = false;
        ~Discard() {
            if (!closed) gui_discard(s);
        }
    } discard{s};
    int result = kCancel;
    for (;;) {
        GuiEvent e;
        {
            std::unique_lock lk(s->mu);
            while (s->events.empty()) {
                // The frame window was closed under the dialog: no answer can come.
                if (s->cv.wait_for(lk, std::chrono::milliseconds(200)) == std::cv_status::timeout &&
                    s->events.empty() && winshell::input_exhausted()) {
                    s->events.push_back({GuiEvent::Closed, 0, Event::Clicked, kCancel});
                }
            }
            e = s->events.front();
            s->events.pop_front();
        }
        if (e.kind == GuiEvent::Closed) {
            result = e.result;
            break;
        }
        // A button whose callback another callback took away ends the dialog as any other.
        if (!fire(d, *s, e.id, e.event) && e.event == Event::Clicked && is_button(*s, e.id)) {
            result = e.id;
            break;
        }
        if (end_requested(*s, result)) break;
        gui_resume(s);
    }
    discard.closed = true;
    gui_close(s, true);
    return result;
}

} // namespace

int Dialog::run_modal() {
    if (!s_ || on_gui_thread()) return -1;
    std::shared_ptr<DialogState> s = s_; // the state outlives a release from a callback
    {
        Lock lk(s->mu);
        if (s->running) return -1;
        s->running = true;
        s->end_requested = false;
        s->events.clear();
    }
    RunGuard guard{*s};
    if (!gui_available()) return kCancel;
    if (winshell::input_scripted()) {
        const int r = run_scripted(*this, *s);
        gui_snapshot(s);
        return r;
    }
    if (winshell::input_exhausted()) return kCancel;
    return run_for_user(*this, s);
}

bool Dialog::show_modeless() {
    if (!s_ || running() || !gui_available()) return false;
    gui_show(s_, false);
    gui_snapshot(s_);
    return true;
}

bool Dialog::save_image(const std::string& path) const {
    return s_ && gui_available() && gui_save_image(s_, path);
}

std::vector<std::string> Dialog::clipped_texts() const {
    return s_ ? gui_clipped(s_) : std::vector<std::string>{};
}

} // namespace korvid::resdialogs
