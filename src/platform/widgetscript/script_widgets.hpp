// What the parts of the scripted-input driver share: the widgets of a window found by their
// names and captions, the keys of a script line as Qt sees them, and the keys held while a
// scripted event is delivered.
#pragma once

#include <QKeySequence>
#include <QString>

#include <string>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QShortcut;
class QWidget;

namespace korvid::widgetscript {

struct ScriptKey;

namespace detail {

// The keys of a scripted event, for as long as the event is delivered: keyboardModifiers()
// and heldModifiers report them instead of the keyboard's.
class HeldKeys {
  public:
    explicit HeldKeys(int mods);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

  private:
    Qt::KeyboardModifiers saved_;
    bool wasSet_;
};

// The keys a scripted event holds; false when none is being delivered.
bool heldModifiers(Qt::KeyboardModifiers& mods);

QString toQ(const std::string& s);
bool sameName(const QObject* o, const std::string& name);
// The named widget of a window: a visible one first.
QWidget* findNamed(QWidget* window, const std::string& name);
// The button of that name, else the visible button whose caption it is.
QAbstractButton* findButton(QWidget* window, const std::string& name);
// The Qt key of a script key, and in `text` what it types (empty with Ctrl or Alt).
int qtKey(const ScriptKey& k, QString& text);
Qt::KeyboardModifiers qtMods(int mods);
// Whether the user can reach an action of a window with its shortcut: it stands in the window's
// menu bar (also in a submenu), on a tool bar or on a widget of the window.
bool reachable(QAction* a, QWidget* window, int depth = 0);
QAction* shortcutAction(QWidget* window, const QKeySequence& seq);
QShortcut* shortcutObject(QWidget* window, const QKeySequence& seq);
// Alt with a letter in a dialog: the button or labelled control whose caption marks the letter.
bool mnemonic(QWidget* window, QChar letter);
QWidget* keyTarget(QWidget* window);
// An item of a menu by caption; "Submenu/Item" walks the submenus.
QAction* findItem(QMenu* menu, const std::string& item, int depth = 0);
QAction* findMenuItem(QMenuBar* bar, const std::string& menu, const std::string& item);
bool isDialogWindow(QWidget* w);
// Text typed into a box at once, as an input method types it: the box and the program see it
// come in as a user's typing, and refuse what they refuse.
void commitText(QWidget* box, const QString& text);

} // namespace detail

} // namespace korvid::widgetscript
