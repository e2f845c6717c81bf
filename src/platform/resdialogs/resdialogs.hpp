// Dialogs built from tables of controls addressed by identifier, driven from the program thread.
//
// A subsystem registers each of its dialogs once as data (a DialogTemplate: resource number,
// caption, size in dialog units, font and the table of controls). A Dialog is initialised from a
// resource number, its controls are set and read by identifier, callbacks are hung on controls,
// and it runs modally: on the GUI thread for a user, or from the scripted "dialog <answers>"
// input lines (docs/dialogs.md). Every routine is called from the program thread and is
// thread-safe; callbacks run on the thread that called run_modal, while the dialog stays up and
// waits for them, so a callback may set and read controls and open further dialogs.
// This header includes no Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::resdialogs {

// ---------------------------------------------------------------------------------------------
// Templates

enum class ControlKind {
    Static,        // text label
    Edit,          // one-line edit box (multi-line with kMultiLine)
    Button,        // push button
    CheckBox,      // automatic check box
    RadioButton,   // automatic radio button; consecutive ones form a group (kGroup starts one)
    ListBox,       // single-selection list
    ComboSimple,   // edit field above a list that is always shown
    ComboDropDown, // edit field with a list that drops down
    ComboDropList, // list that drops down, no edit field
    GroupBox,      // frame with a caption
    Picture,       // image: the text names an image file (BMP, PNG), looked up as for FILES
};

// Style flags of a control.
enum Style : uint32_t {
    kDefaultButton = 1u << 0, // the button that Enter presses
    kReadOnly = 1u << 1,      // edit box the user cannot change
    kMultiLine = 1u << 2,     // edit box of several lines; button text wrapped over lines
    kSunken = 1u << 3,        // static text in a sunken frame
    kBorder = 1u << 4,        // static text in a plain frame
    kHidden = 1u << 5,        // not visible (still pressed by Enter or Esc when it is 1 or 2)
    kDisabled = 1u << 6,      // disabled when the dialog is initialised
    kSorted = 1u << 7,        // list or combo box shown sorted (indices stay the program's)
    kAlignRight = 1u << 8,    // static text right-aligned
    kAlignCenter = 1u << 9,   // static text centred
    kGroup = 1u << 10,        // radio button that starts a new group
};

constexpr int kNoId = -1; // a control nobody addresses (labels, frames)
constexpr int kOk = 1;
constexpr int kCancel = 2;

// Geometry in dialog units: x = du * average character width / 4, y = du * character height / 8,
// measured on the dialog's font.
struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = kNoId;
    std::string text; // initial text; the image file name of a picture
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t style = 0;
};

struct DialogTemplate {
    int resource = 0;
    std::string caption;
    int width = 0, height = 0; // client area, dialog units
    std::string font_face = "MS Sans Serif";
    int font_points = 8;
    std::vector<ControlTemplate> controls;
    int x = -1, y = -1; // place over the window below it, dialog units; -1: centred
};

// Registers a dialog; a resource number registered again is replaced. Call at start-up, before
// the dialog is initialised. False when the template breaks an invariant (check_template): the
// dialog is not registered and each fault is said on standard error.
bool register_dialog(DialogTemplate t);
bool dialog_registered(int resource);
std::vector<int> registered_dialogs();
std::optional<DialogTemplate> dialog_template(int resource);

// The invariants of a template, one text per fault: a positive resource number and size,
// identifiers unique among the controls that have one, every control of positive size and
// inside the dialog (a drop-down combo box by its closed height), list-like controls and
// buttons with an identifier.
std::vector<std::string> check_template(const DialogTemplate& t);

// ---------------------------------------------------------------------------------------------
// Dialogs

// Events a callback is hung on; each control kind has a default event (the first listed).
enum class Event {
    Clicked = 1,          // push button, check box, radio button
    SelectionChanged = 2, // list box, combo box: the user picked another entry
    EditChanged = 3,      // edit box, edit field of a combo box: the user changed the text
};

class Dialog;
using Callback = std::function<void(Dialog& dialog, int control, Event event)>;

namespace detail {
struct DialogState;
}

// One dialog: its control state lives here, apart from any widget, so it can be set before the
// dialog runs and read after it ended, until release. Indices of list entries count from 1.
// Setting a control never fires a callback; only the user (or the scripted answers) do.
// The routines return false (or 0 / an empty text) for a control the dialog does not have or
// whose kind has no such state, and for a dialog that is not initialised.
class Dialog {
  public:
    Dialog();
    ~Dialog(); // releases
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Loads the registered template; false when the resource is not registered. A dialog that
    // was initialised before is released first.
    bool init(int resource);
    // Drops the state, the callbacks and any window. Ignored while the dialog runs.
    void release();
    bool initialised() const;
    int resource() const; // 0 when not initialised
    bool has_control(int id) const;

    // Text: edit, static, button and group caption, picture (its image file); a combo box's edit
    // field (a drop-list combo: the selected entry); read from a list box: its selected entry.
    bool set_text(int id, std::string_view text);
    std::string text(int id) const;

    // Entries of a list or combo box. Setting the count keeps the first entries, adds blank
    // ones and clears the selection.
    bool set_item_count(int id, int count);
    int item_count(int id) const;
    bool set_item(int id, int index, std::string_view text);
    std::string item(int id, int index) const;
    // Selected entry, 0 when none. Selecting in a combo box puts the entry into its edit field.
    bool set_selection(int id, int index);
    int selection(int id) const;

    // Check box and radio button (checking one radio button clears the others of its group).
    bool set_checked(int id, bool on);
    bool checked(int id) const;

    bool set_enabled(int id, bool on);
    bool enabled(int id) const;
    bool set_visible(int id, bool on);
    bool visible(int id) const;

    // Hangs a callback on a control's event (replacing the one there; an empty one removes it);
    // without an event, on the control's default event. False for an event the control never
    // raises. A push button with a callback no longer ends the dialog by itself.
    bool on(int id, Event event, Callback cb);
    bool on(int id, Callback cb);

    // Runs the dialog modally and returns the identifier of the push button that ended it: a
    // button without a callback, Enter (the default button, else 1), Esc and the close box (2),
    // or the result given to end(). 2 at once when no input can come; -1 when the dialog is not
    // initialised or already runs, or when called on the GUI thread.
    int run_modal();
    // From a callback: ends the modal run with this result once the callback has returned.
    void end(int result);
    bool running() const;

    // Shows the dialog without waiting (a picture beside a modal dialog, say). Its buttons only
    // close it; callbacks are not run. It stays until the user closes it or it is released.
    bool show_modeless();

    // Saves a picture of the dialog as it stands (PNG, or BMP by the extension).
    bool save_image(const std::string& path) const;
    // The controls whose text the dialog, as it stands, cannot show whole in its box with its
    // font (a label's words wrapped at its width, a button's, check box's or frame's caption):
    // one line each, naming the dialog, the control, the text and the sizes. Empty when all fit,
    // or when no window can be built.
    std::vector<std::string> clipped_texts() const;

  private:
    std::shared_ptr<detail::DialogState> s_;
};

// Hooks for tests of the layer and of the subsystems built on it.
namespace testing {
// Answers (in the syntax of the scripted "dialog" lines) for the next dialog run for a user
// (queued: one list per run, nested runs included), played through its widgets as a user would,
// each after the previous one's callback finished. When they run out while the dialog is still
// up, it is ended with 2.
void queue_gui_answers(std::string_view answers);
// While on, each dialog that ends its run or is shown adds its clipped texts (clipped_texts) to a
// list; switching it (on or off) empties the list.
void watch_clipped_texts(bool on);
std::vector<std::string> clipped_texts_seen();
} // namespace testing

} // namespace korvid::resdialogs
