// Internal state of a dialog, shared by the program-thread API and the widgets on the GUI thread.
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace korvid::resdialogs::detail {

struct ControlState {
    const ControlTemplate* tpl = nullptr; // into DialogState::tpl
    std::string text;
    std::vector<std::string> items;
    int selection = 0; // 1-based, 0 none
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    int radio_group = 0; // radio buttons: the group they belong to (1, 2, ...)
};

// What the widgets hand to the program thread during a modal run.
struct GuiEvent {
    enum Kind { Fire, Closed } kind = Fire;
    int id = 0;
    Event event = Event::Clicked;
    int result = 0;
};

class DialogWidget;

struct DialogState {
    std::mutex mu; // guards everything below but tpl
    DialogTemplate tpl;
    std::vector<ControlState> controls; // in template order
    std::map<std::pair<int, Event>, Callback> callbacks;

    bool running = false;
    bool end_requested = false;
    int end_result = 0;
    std::deque<GuiEvent> events; // GUI -> program thread during a modal run
    std::condition_variable cv;
    std::set<int> dirty; // controls whose widgets must show the state again
    bool refresh_posted = false;

    DialogWidget* widget = nullptr; // GUI thread only

    // The control with this identifier, or nullptr (mu held).
    ControlState* find(int id);
    const ControlState* find(int id) const;
    bool has_callback(int id, Event ev) const; // mu held
};

// Fresh state from a template.
std::shared_ptr<DialogState> make_state(const DialogTemplate& t);

// Kind tests shared by the API and the widgets.
bool is_list(ControlKind k);  // list box and the three combo boxes
bool has_edit(ControlKind k); // edit box, simple and drop-down combo
Event default_event(ControlKind k);
bool raises(ControlKind k, Event ev);

// Latin-1 bytes <-> the toolkit's text are done in the widget code; the state keeps bytes.

// GUI side (dialog_widget.cpp). All of these are called from the program thread.
// Builds the widgets and shows the dialog modally (modeless: without waiting for it).
void gui_show(const std::shared_ptr<DialogState>& s, bool modal);
// Closes and deletes the widgets; saves dialog-<resource>.png first when snapshots are wanted.
void gui_close(const std::shared_ptr<DialogState>& s, bool snapshot);
// Closes and deletes the widgets without waiting (a run left by an exception).
void gui_discard(const std::shared_ptr<DialogState>& s);
bool on_gui_thread();
// The program thread finished a callback: input to the dialog flows again.
void gui_resume(const std::shared_ptr<DialogState>& s);
// Shows the state of the dirty controls (queued; at most one request in flight).
void gui_refresh(const std::shared_ptr<DialogState>& s);
// Renders the dialog's state into an image file (builds widgets when it has none).
bool gui_save_image(const std::shared_ptr<DialogState>& s, const std::string& path);
// The controls whose texts do not fit their boxes as the dialog shows them (Dialog::clipped_texts).
std::vector<std::string> gui_clipped(const std::shared_ptr<DialogState>& s);
// Saves dialog-<resource>.png into the KORVID_SNAPSHOTS folder when it is set.
void gui_snapshot(const std::shared_ptr<DialogState>& s);
bool gui_available();

} // namespace korvid::resdialogs::detail
