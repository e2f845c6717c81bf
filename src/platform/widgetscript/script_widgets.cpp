// The widgets of a window found by their names and captions, and the keys of a script line.
#include "platform/widgetscript/script_widgets.hpp"

#include "platform/widgetscript/script_lines.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace korvid::widgetscript {

namespace {

// Finds in a live Qt window what a script line speaks of (widgets, buttons, menu items, shortcuts,
// the widget that takes keys) and turns script keys into Qt's keys, texts and modifiers. Lookups
// go by object name or caption and answer null or false when nothing fits, leaving the report to
// the caller. The shared state is this flag and `g_mods`: HeldKeys sets both for one event, and
// heldModifiers reads them. They are plain globals without a lock, so they belong to the thread
// that delivers the events.
bool g_modsSet = false;
Qt::KeyboardModifiers g_mods;

} // namespace

namespace detail {

// `mods` is written in either case and means something only when the result is true.
bool heldModifiers(Qt::KeyboardModifiers& mods) {
    mods = g_mods;
    return g_modsSet;
}

// The old values are saved before the body overwrites them, so these objects can nest: an event
// sent while another is being handled gets its own keys, and the outer ones come back afterwards.
HeldKeys::HeldKeys(int mods) : saved_(g_mods), wasSet_(g_modsSet) {
    g_mods = Qt::NoModifier;
    if (mods & Shift) g_mods |= Qt::ShiftModifier;
    if (mods & Ctrl) g_mods |= Qt::ControlModifier;
    if (mods & Alt) g_mods |= Qt::AltModifier;
    if (mods & Keypad) g_mods |= Qt::KeypadModifier;
    // Set even for `mods` 0, so that a scripted event without modifiers reports none and does not
    // fall back to the real keyboard.
    g_modsSet = true;
}

// Restoring is right only if objects end in the reverse order of their making, as local variables
// do.
HeldKeys::~HeldKeys() {
    g_mods = saved_;
    g_modsSet = wasSet_;
}

QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// An object without a name matches nothing, not even an empty name.
bool sameName(const QObject* o, const std::string& name) {
    return !o->objectName().isEmpty() &&
           o->objectName().compare(toQ(name), Qt::CaseInsensitive) == 0;
}

// The named widget of a window: a visible one first.
QWidget* findNamed(QWidget* window, const std::string& name) {
    if (!window) return nullptr;
    if (sameName(window, name)) return window;
    // The first hidden match is kept as a fallback, as pages of a window can hold widgets of the
    // same name and the one in view should win.
    QWidget* hidden = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (sameName(w, name)) {
            // Visibility is asked relative to the window, so this also works while the window
            // itself is not shown.
            if (w->isVisibleTo(window)) return w;
            if (!hidden) hidden = w;
        }
    return hidden;
}

QAbstractButton* findButton(QWidget* window, const std::string& name) {
    // A match by name may be hidden. If the name belongs to something other than a button, the
    // cast gives null and the captions are tried.
    if (auto* b = qobject_cast<QAbstractButton*>(findNamed(window, name))) return b;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && sameCaption(b->text().toStdString(), name)) return b;
    return nullptr;
}

int qtKey(const ScriptKey& k, QString& text) {
    static const struct {
        const char* name;
        int key;
        const char* text;
    } named[] = {{"ENTER", Qt::Key_Return, "\r"}, {"ESC", Qt::Key_Escape, "\x1b"},
                 {"TAB", Qt::Key_Tab, "\t"},      {"BACKSPACE", Qt::Key_Backspace, "\b"},
                 {"UP", Qt::Key_Up, ""},          {"DOWN", Qt::Key_Down, ""},
                 {"LEFT", Qt::Key_Left, ""},      {"RIGHT", Qt::Key_Right, ""},
                 {"HOME", Qt::Key_Home, ""},      {"END", Qt::Key_End, ""},
                 {"PGUP", Qt::Key_PageUp, ""},    {"PGDN", Qt::Key_PageDown, ""},
                 {"INS", Qt::Key_Insert, ""},     {"DEL", Qt::Key_Delete, "\x7f"}};
    text.clear();
    if (!k.name.empty()) {
        for (const auto& n : named)
            if (k.name == n.name) {
                text = QString::fromLatin1(n.text);
                return n.key;
            }
        // "F11" gives Key_F1 + 11 - 1. std::stoi throws when no number follows the F, so names
        // must have the form keysOfBytes gives them.
        if (k.name.size() >= 2 && k.name[0] == 'F')
            return Qt::Key_F1 + std::stoi(k.name.substr(1)) - 1;
        return 0;
    }
    if (k.code) {
        const QString s = QString::fromUcs4(&k.code, 1);
        if (!(k.mods & (Ctrl | Alt))) text = s;
        // Qt's key codes for letters are those of the capitals: é (0xE9) gives 0xC9.
        return int(s.toUpper().toUcs4().value(0));
    }
    const QChar c = QChar::fromLatin1(k.ch);
    // Shift changes letters only; Shift with "1" still types "1", as the keyboard layout is not
    // known here.
    if (!(k.mods & (Ctrl | Alt))) text = (k.mods & Shift) ? QString(c.toUpper()) : QString(c);
    if (c.isLetter() && c.unicode() < 128) return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c == ' ') return Qt::Key_Space;
    return c.toUpper().unicode();
}

Qt::KeyboardModifiers qtMods(int mods) {
    Qt::KeyboardModifiers m;
    if (mods & Shift) m |= Qt::ShiftModifier;
    if (mods & Ctrl) m |= Qt::ControlModifier;
    if (mods & Alt) m |= Qt::AltModifier;
    if (mods & Keypad) m |= Qt::KeypadModifier;
    return m;
}

// Whether the user can reach an action of a window with its shortcut: it stands in the window's
// menu bar (also in a submenu), on a tool bar or on a widget of the window.
bool reachable(QAction* a, QWidget* window, int depth) {
    // The limit ends the climb if menus contain each other in a circle.
    if (depth > 8) return false;
    for (QObject* o : a->associatedObjects()) {
        // Menus are tested first because a QMenu is a QWidget too, but a window of its own. Its
        // menuAction leads one level up, until a menu bar or another widget of the window is
        // reached.
        if (auto* m = qobject_cast<QMenu*>(o)) {
            if (reachable(m->menuAction(), window, depth + 1)) return true;
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            if (w->window() == window) return true;
        }
    }
    return false;
}

QAction* shortcutAction(QWidget* window, const QKeySequence& seq) {
    QList<QAction*> all = window->actions();
    all += window->findChildren<QAction*>();
    for (QAction* a : all)
        if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(seq) &&
            reachable(a, window))
            return a;
    return nullptr;
}

QShortcut* shortcutObject(QWidget* window, const QKeySequence& seq) {
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == seq) return s;
    return nullptr;
}

// Alt with a letter in a dialog: the button or labelled control whose caption marks the letter.
bool mnemonic(QWidget* window, QChar letter) {
    // For the letter s the mark is "&s", which finds "&Save" as case is ignored. Buttons are tried
    // before labels.
    const QString mark = QString("&") + letter;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->isEnabled() &&
            b->text().contains(mark, Qt::CaseInsensitive)) {
            b->click();
            return true;
        }
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(window) && l->text().contains(mark, Qt::CaseInsensitive)) {
            l->buddy()->setFocus();
            return true;
        }
    return false;
}

QWidget* keyTarget(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    // The application's focus may lie in another window; then the widget this window remembers is
    // used, and the window itself if it has none.
    if (!f || f->window() != window) f = window->focusWidget();
    return f ? f : window;
}

QAction* findItem(QMenu* menu, const std::string& item, int depth) {
    if (!menu || depth > 6) return nullptr;
    // Programs often fill or update a menu when it is about to open, so the signal must go out
    // before the actions are read.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && sameCaption(a->text().toStdString(), item))
            return a;
    // "Submenu/Item": the path through the submenus.
    const size_t slash = item.find('/');
    // The full caption was tried first, so an item with "/" in its own caption is found.
    // "Zoom/Fit/Width" then splits into "Zoom" and "Fit/Width", and the next level splits again.
    // The item found may be disabled; that is not tested here.
    if (slash == std::string::npos) return nullptr;
    const std::string head = item.substr(0, slash), rest = item.substr(slash + 1);
    for (QAction* a : menu->actions())
        if (a->menu() && a->isVisible() && sameCaption(a->text().toStdString(), head))
            return findItem(a->menu(), rest, depth + 1);
    return nullptr;
}

QAction* findMenuItem(QMenuBar* bar, const std::string& menu, const std::string& item) {
    if (!bar) return nullptr;
    for (QAction* top : bar->actions())
        if (top->menu() && top->isVisible() && sameCaption(top->text().toStdString(), menu))
            return findItem(top->menu(), item);
    return nullptr;
}

bool isDialogWindow(QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; }

// Text typed into a box at once, as an input method types it: the box and the program see it
// come in as a user's typing, and refuse what they refuse.
void commitText(QWidget* box, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    // sendEvent returns after the event has been handled, so the event can live on the stack.
    QCoreApplication::sendEvent(box, &typed);
}

} // namespace detail

} // namespace korvid::widgetscript
