// The GUI-thread side of a dialog: widgets built from the template, kept showing the state, and
// the user's actions handed to the program thread while the dialog's input waits for callbacks.
#include "platform/resdialogs/dialog_widget.hpp"
#include "platform/winshell/shell_state.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace korvid::resdialogs::detail {

namespace {

// Turns a dialog template into widgets and carries changes both ways between them and the shared
// state. A user's action is first written into the state under its mutex; if the program has a
// callback for it, busy_ is set and an event is pushed to the program thread, and the input gate
// holds further input until gui_resume() leads to resume(). In the other direction the program
// thread marks controls dirty and gui_refresh() posts one request that shows them again with
// signals blocked. The mutex is not recursive, so user(), press(), push() and refresh() must be
// called without it. finish() hides a modal dialog and reports its result, leaving the deletion to
// gui_close() or gui_discard().
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The dialog font: the face as the program names it, at its point size on a 96-dpi screen, as
// the original platform measured dialog units.
QFont dialog_font(const std::string& face, int points) {
    QFont f = winshell::detail::make_font(face, 13, 0, false, false, false);
    // 8 points become 8 * 96 / 72 = 10.67, rounded to 11 pixels. The floor of 1 is there because a
    // pixel size must be above zero.
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    return f;
}

// The character cell height of the font as the original platform rounded it: ascent and descent
// each rounded up (hinted metrics round the descent down, which makes dialogs too short).
int cell_height(const QFont& f) {
    QFont big = f;
    // Measured at 1000 pixels and scaled down, to get proportions free of the rounding at small
    // sizes.
    big.setPixelSize(1000);
    const QFontMetricsF m(big);
    const double em = f.pixelSize();
    // With an ascent of 905 and a descent of 212 at 1000 pixels, a size of 11 gives 9.955 and
    // 2.332, rounded up to 10 + 3 = 13. The 1e-6 keeps a product that is whole but for
    // floating-point error from going up by one.
    return std::max(1, int(std::ceil(em * m.ascent() / 1000 - 1e-6) +
                           std::ceil(em * m.descent() / 1000 - 1e-6)));
}

// The order in which a list shows its entries: the program's, or sorted without regard to case.
std::vector<int> display_order(const std::vector<std::string>& items, bool sorted) {
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // For "pear", "Apple" the order is 1, 0. The sort is stable, so entries that differ only in
    // case stay in the program's order.
    if (sorted)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return lower(items[a]) < lower(items[b]); });
    return order;
}

// A button text broken at blanks into lines that fit the width (multi-line buttons).
QString wrapped(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    QString line;
    // Runs of blanks shrink to one, since empty parts are skipped.
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString next = line.isEmpty() ? word : line + ' ' + word;
        // Measured without ampersands, which mark mnemonics and are not drawn. The check for an
        // empty line lets a word wider than the button stand on a line of its own.
        if (!line.isEmpty() && fm.horizontalAdvance(QString(next).remove('&')) > width) {
            lines << line;
            line = word;
        } else {
            line = next;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join('\n');
}

// An image named by a picture control: as given, else in FILES of the current folder, else in
// FILES beside the program; the name is matched without regard to case.
QImage load_picture(const std::string& name) {
    if (name.empty()) return {};
    // Names may use backslashes as folder separators.
    const QString n = qs(name).replace('\\', '/');
    if (QFileInfo::exists(n)) return QImage(n);
    // Only the file name is looked for in the FILES folders; a folder given in the name counts
    // just for the first try.
    const QString base = QFileInfo(n).fileName();
    for (const QString& dir :
         {QStringLiteral("FILES"), QCoreApplication::applicationDirPath() + "/FILES"}) {
        QDir d(dir);
        for (const QString& e : d.entryList(QDir::Files))
            if (e.compare(base, Qt::CaseInsensitive) == 0) return QImage(d.filePath(e));
    }
    return {};
}

// The kinds of event the gate holds back. Painting, timers and the like pass, so a dialog waiting
// for a callback still redraws and shows state changes.
bool is_input_event(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// Holds back the input of a dialog whose callback runs on the program thread.
class InputGate final : public QObject {
  public:
    // Installed on the application, so it sees the events of all its objects and must let through
    // what does not belong to a busy DialogWidget. Returning true stops the delivery; defer()
    // keeps the event until resume() posts it again.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!is_input_event(e->type()) || !o->isWidgetType()) return false;
        auto* d = dynamic_cast<DialogWidget*>(static_cast<QWidget*>(o)->window());
        if (!d || !d->busy()) return false;
        d->defer(o, e);
        return true;
    }
};

// Runs on the GUI thread at each gui_show(), but installs the filter just once; a second one would
// be redundant.
void install_gate() {
    static InputGate* gate = nullptr;
    if (!gate) {
        gate = new InputGate;
        qApp->installEventFilter(gate);
    }
}

} // namespace

DialogWidget::DialogWidget(std::shared_ptr<DialogState> s, QWidget* parent, bool modal, bool attach)
    : QDialog(parent), s_(std::move(s)), modal_(modal), attached_(attach) {
    const DialogTemplate& t = s_->tpl;
    const QFont f = dialog_font(t.font_face, t.font_points);
    setFont(f);
    const QFontMetrics fm(f);
    // Average letter width, rounded to the nearest pixel: the 52 letters over 26 give twice the
    // average, then one is added before halving. 312 pixels give (12 + 1) / 2 = 6, and 338 give
    // (13 + 1) / 2 = 7.
    cx_ = std::max(1, (fm.horizontalAdvance(
                           QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           26 +
                       1) /
                          2);
    cy_ = cell_height(f);
    // Height of a single edit row, also used for the closed part of a combo box; at least the font
    // height and 6 pixels, so the text is not cut off.
    edit_h_ = std::max(px_y(12), fm.height() + 6);
    setWindowTitle(qs(t.caption));
    setFixedSize(px_x(t.width), px_y(t.height));
    setModal(modal);
    // The units cx_, cy_ and edit_h_ must be set before this, as build() sizes the controls with
    // them.
    for (size_t i = 0; i < t.controls.size(); ++i) build(t.controls[i], i);
    // Frames and pictures lie under the controls they frame and take no clicks.
    for (Ctl& c : ctls_)
        if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Picture ||
            c.kind == ControlKind::Static) {
            c.w->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Labels ignore the mouse too but keep their place in the stacking order.
            if (c.kind != ControlKind::Static) c.w->lower();
        }
    {
        // Showing the state and attaching happen under one lock, so no change can fall between
        // them: what came before is shown, and what comes later finds the widget attached.
        Lock lk(s_->mu);
        for (Ctl& c : ctls_) show_state(c, s_->controls[c.index]);
        if (attach) {
            s_->widget = this;
            // All controls have just been shown, so earlier marks are settled.
            s_->dirty.clear();
        }
    }
    for (Ctl& c : ctls_) connect_user(c);
    // A template position counts from the parent's client area and is used only if both
    // coordinates are zero or more; otherwise the dialog is left where the toolkit puts it.
    if (t.x >= 0 && t.y >= 0 && parent) move(parent->mapToGlobal(QPoint(px_x(t.x), px_y(t.y))));
}

DialogWidget::~DialogWidget() {
    // A temporary widget built for a picture or a check never became the state's widget and has no
    // run to end.
    if (!attached_) return;
    // Taken away with a window it was opened over: the run waiting for it ends as cancelled.
    if (modal_ && !finished_) push({GuiEvent::Closed, 0, Event::Clicked, kCancel});
    // Takes the state's mutex, so whoever deletes the widget must not hold it. Clearing the
    // pointer makes a later delete of s->widget harmless.
    Lock lk(s_->mu);
    if (s_->widget == this) s_->widget = nullptr;
}

// Creates the widget for one control and appends its Ctl. c.w is the outer widget, which gets the
// geometry, while the typed pointers reach the parts used later; the text and the rest of the
// state come from show_state().
void DialogWidget::build(const ControlTemplate& t, size_t index) {
    Ctl c;
    c.index = index;
    c.id = t.id;
    c.kind = t.kind;
    const QRect r(px_x(t.x), px_y(t.y), px_x(t.width), px_y(t.height));
    switch (t.kind) {
    case ControlKind::Static:
    case ControlKind::Picture: {
        c.label = new QLabel(this);
        c.label->setTextFormat(Qt::PlainText);
        c.label->setWordWrap(t.kind == ControlKind::Static);
        Qt::Alignment a = Qt::AlignTop;
        // Right alignment wins if both flags are set.
        a |= (t.style & kAlignRight)    ? Qt::AlignRight
             : (t.style & kAlignCenter) ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
        c.label->setAlignment(a);
        if (t.style & kSunken) c.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Set after the sunken frame, so a plain border replaces it when both are asked for.
        if (t.style & kBorder) c.label->setFrameStyle(QFrame::Box | QFrame::Plain);
        c.w = c.label;
        break;
    }
    case ControlKind::Edit:
        if (t.style & kMultiLine) {
            c.text = new QPlainTextEdit(this);
            c.text->setReadOnly(t.style & kReadOnly);
            c.w = c.text;
        } else {
            c.edit = new QLineEdit(this);
            c.edit->setReadOnly(t.style & kReadOnly);
            c.w = c.edit;
        }
        break;
    case ControlKind::Button: {
        auto* b = new QPushButton(this);
        // Buttons in a QDialog are auto-default unless told otherwise; without this, the default
        // mark would move with the focus.
        b->setAutoDefault(false);
        b->setDefault(t.style & kDefaultButton);
        c.button = b;
        c.w = b;
        break;
    }
    case ControlKind::CheckBox:
        c.button = new QCheckBox(this);
        c.w = c.button;
        break;
    case ControlKind::RadioButton:
        c.button = new QRadioButton(this);
        c.button->setAutoExclusive(false); // the state keeps the groups
        c.w = c.button;
        break;
    case ControlKind::ListBox:
        c.list = new QListWidget(this);
        c.w = c.list;
        break;
    // The simple combo is an edit box with an always open list below it, both children of a plain
    // widget: 100 pixels of height with an edit row of 20 leave 80 for the list.
    case ControlKind::ComboSimple: {
        auto* box = new QWidget(this);
        c.edit = new QLineEdit(box);
        c.list = new QListWidget(box);
        c.edit->setGeometry(0, 0, r.width(), edit_h_);
        c.list->setGeometry(0, edit_h_, r.width(), std::max(0, r.height() - edit_h_));
        c.w = box;
        break;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList:
        c.combo = new QComboBox(this);
        c.combo->setEditable(t.kind == ControlKind::ComboDropDown);
        c.combo->setInsertPolicy(QComboBox::NoInsert);
        // The template's height covers the opened list as well: 120 pixels, less an edit row of
        // 20, at 16 pixels a line show 6 entries.
        c.combo->setMaxVisibleItems(std::max(1, (r.height() - edit_h_) / cy_));
        // The combo box owns this line edit; keeping it here lets typed text be handled as in the
        // other edit controls.
        if (c.combo->isEditable()) c.edit = c.combo->lineEdit();
        c.w = c.combo;
        break;
    case ControlKind::GroupBox:
        c.group = new QGroupBox(this);
        c.w = c.group;
        break;
    }
    const bool drops = t.kind == ControlKind::ComboDropDown || t.kind == ControlKind::ComboDropList;
    // Drop-down combos get only the height of their closed part, the rest having gone into the
    // number of visible entries.
    c.w->setGeometry(drops ? QRect(r.topLeft(), QSize(r.width(), edit_h_)) : r);
    ctls_.push_back(c);
}

// Gives the first control with this identifier, or nullptr. Controls without one cannot be told
// apart by it, so kNoId finds nothing. The pointer leads into ctls_ and must not be kept while
// controls are still being added.
DialogWidget::Ctl* DialogWidget::ctl(int id) {
    if (id == kNoId) return nullptr;
    for (Ctl& c : ctls_)
        if (c.id == id) return &c;
    return nullptr;
}

// Each entry carries its 1-based program index, because rows differ from it in a sorted list:
// "pear", "Apple" shows Apple in row 0 with index 2. The caller must have blocked the list's
// signals, or clearing and selecting would read as the user's choice.
void DialogWidget::fill_list(QListWidget* l, const ControlState& st) {
    l->clear();
    for (int i : display_order(st.items, st.tpl->style & kSorted)) {
        auto* it = new QListWidgetItem(qs(st.items[size_t(i)]), l);
        it->setData(Qt::UserRole, i + 1);
        if (i + 1 == st.selection) l->setCurrentItem(it);
    }
    if (st.selection == 0) l->setCurrentRow(-1);
}

// Shows the state of one control; its signals are blocked, so nothing reads as the user's.
void DialogWidget::show_state(Ctl& c, const ControlState& st) {
    // Each widget once: blockers of one widget would have to end in reverse order.
    std::vector<QObject*> objects;
    for (QObject* o : std::initializer_list<QObject*>{c.w, c.edit, c.list, c.combo, c.text})
        if (o && std::find(objects.begin(), objects.end(), o) == objects.end())
            objects.push_back(o);
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(objects.size());
    for (QObject* o : objects) blockers.emplace_back(o);
    const QString text = qs(st.text);
    switch (c.kind) {
    case ControlKind::Static:
        c.label->setText(text);
        break;
    case ControlKind::Picture: {
        const QImage img = load_picture(st.text);
        // Without a loadable image the control shows an empty outlined box.
        if (img.isNull()) {
            c.label->setFrameStyle(QFrame::Box | QFrame::Plain);
            c.label->setPixmap(QPixmap());
        } else {
            c.label->setFrameStyle(QFrame::NoFrame);
            c.label->setPixmap(QPixmap::fromImage(img));
        }
        break;
    }
    case ControlKind::Edit:
        // Written only when it differs, since setText() would move the cursor to the end and drop
        // the undo history while the user is typing.
        if (c.edit && c.edit->text() != text) c.edit->setText(text);
        if (c.text && c.text->toPlainText() != text) c.text->setPlainText(text);
        break;
    case ControlKind::Button:
        // Broken into lines that leave 3 pixels free on each side.
        c.button->setText(st.tpl->style & kMultiLine
                              ? wrapped(QFontMetrics(font()), text, c.w->width() - 6)
                              : text);
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        c.button->setText(text);
        c.button->setChecked(st.checked);
        break;
    case ControlKind::ListBox:
        fill_list(c.list, st);
        break;
    case ControlKind::ComboSimple:
        fill_list(c.list, st);
        if (c.edit->text() != text) c.edit->setText(text);
        break;
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
        c.combo->clear();
        int current = -1;
        for (int i : display_order(st.items, st.tpl->style & kSorted)) {
            // The count before the entry is added is the row it will get. With no selection,
            // current stays -1 and no entry is chosen.
            if (i + 1 == st.selection) current = c.combo->count();
            c.combo->addItem(qs(st.items[size_t(i)]), i + 1);
        }
        c.combo->setCurrentIndex(current);
        // Must follow setCurrentIndex(), which puts the chosen entry's text into the edit field;
        // the state's text may be one the user typed.
        if (c.combo->isEditable()) c.combo->setEditText(text);
        break;
    }
    case ControlKind::GroupBox:
        c.group->setTitle(text);
        break;
    }
    c.w->setEnabled(st.enabled);
    c.w->setVisible(st.visible);
}

// Shows the control as the state is now, not as it was when the refresh was asked for. Takes the
// mutex itself, and an identifier without a control is ignored.
void DialogWidget::refresh(int id) {
    Ctl* c = ctl(id);
    if (!c) return;
    Lock lk(s_->mu);
    show_state(*c, s_->controls[c->index]);
}

// Wires the signals that only a user's action raises (the state's own changes are shown with
// the signals blocked).
void DialogWidget::connect_user(Ctl& c) {
    // The handlers keep the identifier and the index, and look the rest up when they run.
    const int id = c.id;
    const size_t index = c.index;
    auto typed = [this, index, id](const QString& t) {
        {
            // The new text is stored before the event goes out, so the callback reads it. The lock
            // ends first, as user() takes it again.
            Lock lk(s_->mu);
            s_->controls[index].text = bytes(t);
        }
        user(id, Event::EditChanged);
    };
    auto picked = [this, index, id](int program_index) {
        // Data missing from an entry reads as 0, which is no valid index.
        if (program_index < 1) return;
        bool changed = false;
        {
            Lock lk(s_->mu);
            ControlState& st = s_->controls[index];
            // The program may have shortened the list in the state while the widget still shows
            // the old entries.
            if (program_index > int(st.items.size())) return;
            changed = st.selection != program_index;
            st.selection = program_index;
            if (st.tpl->kind != ControlKind::ListBox) {
                // A combo's text follows the choice. If "Red" is selected, the user types "Re" and
                // then picks "Red" again, the selection is the same but the text is not, so this
                // counts as a change.
                changed = changed || st.text != st.items[size_t(program_index - 1)];
                st.text = st.items[size_t(program_index - 1)];
            }
        }
        // In a simple combo the edit box and the list are separate widgets, so the chosen text has
        // to be copied over.
        if (Ctl* me = ctl(id); me && me->edit) {
            QSignalBlocker b(me->edit);
            Lock lk(s_->mu);
            me->edit->setText(qs(s_->controls[index].text));
        }
        // Picking the current entry again raises nothing.
        if (changed) user(id, Event::SelectionChanged);
    };
    switch (c.kind) {
    case ControlKind::Edit:
        // textEdited is raised by the user's typing only, not by setText().
        if (c.edit) QObject::connect(c.edit, &QLineEdit::textEdited, this, typed);
        if (c.text) {
            QPlainTextEdit* te = c.text;
            // textChanged also comes from setPlainText(), so here the signals blocked in
            // show_state() are what keeps the program's changes from counting as typing.
            QObject::connect(te, &QPlainTextEdit::textChanged, this,
                             [typed, te] { typed(te->toPlainText()); });
        }
        break;
    case ControlKind::Button:
        QObject::connect(c.button, &QAbstractButton::clicked, this, [this, id] { press(id); });
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        QObject::connect(c.button, &QAbstractButton::clicked, this, [this, index, id](bool on) {
            {
                Lock lk(s_->mu);
                ControlState& st = s_->controls[index];
                if (st.radio_group) {
                    on = true; // clicking a radio button always checks it
                    // The whole group is cleared first, then the clicked button is checked, so one
                    // button of the group stays checked.
                    for (ControlState& o : s_->controls)
                        if (o.radio_group == st.radio_group) o.checked = false;
                }
                st.checked = on;
                // The widgets do not uncheck each other, so the radio buttons are shown again from
                // the state, along with the clicked control. show_state() takes no lock, which
                // allows the call while the mutex is held.
                for (Ctl& other : ctls_)
                    if (s_->controls[other.index].radio_group || other.id == id)
                        show_state(other, s_->controls[other.index]);
            }
            user(id, Event::Clicked);
        });
        break;
    case ControlKind::ListBox:
    case ControlKind::ComboSimple: {
        QListWidget* l = c.list;
        QObject::connect(l, &QListWidget::currentRowChanged, this, [l, picked](int row) {
            // The row is -1 when nothing is current, and item() then gives no entry.
            if (QListWidgetItem* it = l->item(row)) picked(it->data(Qt::UserRole).toInt());
        });
        if (c.edit) QObject::connect(c.edit, &QLineEdit::textEdited, this, typed);
        break;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
        QComboBox* cb = c.combo;
        // activated comes from a user's choice, even of the entry already shown; picked() sorts
        // out whether anything changed.
        QObject::connect(cb, &QComboBox::activated, this,
                         [cb, picked](int i) { picked(cb->itemData(i).toInt()); });
        if (c.edit) QObject::connect(c.edit, &QLineEdit::textEdited, this, typed);
        break;
    }
    default:
        break;
    }
}

// Hands an event to the program thread. The lock ends before the wake-up, so the woken thread need
// not wait for it at once.
void DialogWidget::push(const GuiEvent& e) {
    {
        Lock lk(s_->mu);
        s_->events.push_back(e);
    }
    s_->cv.notify_all();
}

// Reports an action for which the program has a callback. Without one, or in a modeless dialog,
// the change stays in the state and nothing waits.
void DialogWidget::user(int id, Event ev) {
    if (!modal_ || finished_) return;
    bool has = false;
    {
        Lock lk(s_->mu);
        has = s_->has_callback(id, ev);
    }
    if (!has) return;
    // From here the gate holds the input back; resume() clears the flag once the program thread
    // has finished the callback.
    busy_ = true;
    push({GuiEvent::Fire, id, ev, 0});
}

// A push button pressed (also by Enter or Esc): its callback runs, or it ends the dialog.
void DialogWidget::press(int id) {
    if (finished_) return;
    if (!modal_) {
        // A modeless dialog runs no callbacks: a press closes it.
        finish(id);
        return;
    }
    if (busy_) return; // the gate holds input back; this is the close of a dialog being ended
    bool has = false;
    {
        Lock lk(s_->mu);
        has = s_->has_callback(id, Event::Clicked);
    }
    if (!has) {
        finish(id);
        return;
    }
    busy_ = true;
    push({GuiEvent::Fire, id, Event::Clicked, 0});
}

// finished_ is set first: it stops later presses and user events, and keeps the destructor from
// reporting a second close.
void DialogWidget::finish(int result) {
    finished_ = true;
    hide();
    if (modal_) {
        push({GuiEvent::Closed, 0, Event::Clicked, result});
    } else {
        // Deleted later, because this may run inside a signal handler of one of the dialog's own
        // buttons.
        deleteLater();
    }
}

// Enter and Esc are answered here and not by QDialog, which would close or accept the dialog
// without asking the callbacks.
void DialogWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        press(kCancel);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The focused push button is the default one, as on the original platform.
        for (Ctl& c : ctls_)
            if (c.kind == ControlKind::Button && c.w->hasFocus()) {
                press(c.id);
                return;
            }
        int id;
        {
            Lock lk(s_->mu);
            // The lock covers only the choice of the button, as press() locks again.
            id = enter_button(*s_);
        }
        press(id);
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogWidget::closeEvent(QCloseEvent* e) {
    // The window is not closed by the toolkit. Closing counts as pressing kCancel, whose callback
    // may leave the dialog open.
    e->ignore();
    press(kCancel);
}

void DialogWidget::resume() {
    busy_ = false;
    // The held events are taken out before they are posted. If the first of them starts another
    // callback, the gate defers the rest again into the emptied queue, in their order.
    auto held = std::move(deferred_);
    deferred_.clear();
    for (auto& [receiver, ev] : held)
        if (receiver) QCoreApplication::postEvent(receiver, ev.release());
    // Posted after the held events, so the keys of one answer arrive before the next answer is
    // played.
    if (playing_) schedule_step();
}

// ---------------------------------------------------------------------------------------------
// Entry points from the program thread.

bool gui_available() { return QCoreApplication::instance() && winshell::detail::gui_running(); }

void gui_show(const std::shared_ptr<DialogState>& s, bool modal) {
    std::optional<std::string> answers;
    // Only modal runs use up queued answers; a modeless showing leaves them for the next modal
    // one.
    if (modal) answers = take_gui_answers();
    winshell::run_on_gui([&] {
        install_gate();
        // Must come before the new widget is built: the destructor clears the state's pointer,
        // which the new one then sets.
        delete s->widget; // a modeless showing of the same dialog
        // Modal to the window below it (and that one's own parents), so that a modeless dialog
        // shown from a callback stays usable beside it.
        QWidget* parent = modal ? QApplication::activeWindow() : nullptr;
        auto* w = new DialogWidget(s, parent, modal, true);
        if (modal) w->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        // Shown before the answers are played, since pressing a button by click needs it visible.
        w->show();
        if (answers) {
            std::vector<std::string> errors;
            w->play(parse_answers(*answers, errors));
        }
    });
}

void gui_close(const std::shared_ptr<DialogState>& s, bool snapshot) {
    if (!gui_available()) return;
    // Taken while the widget still exists, so the picture shows the dialog as it ended and not a
    // rebuilt one.
    if (snapshot) gui_snapshot(s);
    winshell::run_on_gui([&] { delete s->widget; });
}

void gui_discard(const std::shared_ptr<DialogState>& s) {
    // The copy of s keeps the state alive until the GUI thread gets to it.
    winshell::post_to_gui([s] { delete s->widget; });
}

bool on_gui_thread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void gui_resume(const std::shared_ptr<DialogState>& s) {
    winshell::post_to_gui([s] {
        // The dialog may have been deleted between posting and running.
        if (s->widget) s->widget->resume();
    });
}

void gui_refresh(const std::shared_ptr<DialogState>& s) {
    {
        Lock lk(s->mu);
        if (!s->widget) {
            s->dirty.clear(); // a widget built later shows the whole state
            return;
        }
        // A request on its way takes all controls marked until it runs, so several changes in a
        // row cost one refresh.
        if (s->refresh_posted) return;
        s->refresh_posted = true;
    }
    winshell::post_to_gui([s] {
        std::set<int> ids;
        {
            Lock lk(s->mu);
            // The marks are taken and the flag cleared under one lock: a control marked afterwards
            // posts a new request and is not lost.
            ids.swap(s->dirty);
            s->refresh_posted = false;
        }
        // Outside the lock, because refresh() takes it for each control.
        if (s->widget)
            for (int id : ids) s->widget->refresh(id);
    });
}

} // namespace korvid::resdialogs::detail
