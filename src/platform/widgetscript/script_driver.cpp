// Scripted input for a Qt widget program: each line is played when the program waits for the
// user (its event loop or a modal dialog's), never in the middle of a command that only lets
// pending events run.
#include "platform/widgetscript/script_driver.hpp"

#include "platform/widgetscript/font_dialog.hpp"
#include "platform/widgetscript/snapshots.hpp"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace korvid::widgetscript {

namespace {

bool g_modsSet = false;
Qt::KeyboardModifiers g_mods;

// The keys of a scripted event, for as long as the event is delivered.
class HeldKeys {
  public:
    explicit HeldKeys(int mods) : saved_(g_mods), wasSet_(g_modsSet) {
        g_mods = Qt::NoModifier;
        if (mods & Shift) g_mods |= Qt::ShiftModifier;
        if (mods & Ctrl) g_mods |= Qt::ControlModifier;
        if (mods & Alt) g_mods |= Qt::AltModifier;
        if (mods & Keypad) g_mods |= Qt::KeypadModifier;
        g_modsSet = true;
    }
    ~HeldKeys() {
        g_mods = saved_;
        g_modsSet = wasSet_;
    }

  private:
    Qt::KeyboardModifiers saved_;
    bool wasSet_;
};

QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bool sameName(const QObject* o, const std::string& name) {
    return !o->objectName().isEmpty() &&
           o->objectName().compare(toQ(name), Qt::CaseInsensitive) == 0;
}

// The named widget of a window: a visible one first.
QWidget* findNamed(QWidget* window, const std::string& name) {
    if (!window) return nullptr;
    if (sameName(window, name)) return window;
    QWidget* hidden = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (sameName(w, name)) {
            if (w->isVisibleTo(window)) return w;
            if (!hidden) hidden = w;
        }
    return hidden;
}

QAbstractButton* findButton(QWidget* window, const std::string& name) {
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
        if (k.name.size() >= 2 && k.name[0] == 'F')
            return Qt::Key_F1 + std::stoi(k.name.substr(1)) - 1;
        return 0;
    }
    if (k.code) {
        const QString s = QString::fromUcs4(&k.code, 1);
        if (!(k.mods & (Ctrl | Alt))) text = s;
        return int(s.toUpper().toUcs4().value(0));
    }
    const QChar c = QChar::fromLatin1(k.ch);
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
bool reachable(QAction* a, QWidget* window, int depth = 0) {
    if (depth > 8) return false;
    for (QObject* o : a->associatedObjects()) {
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
    if (!f || f->window() != window) f = window->focusWidget();
    return f ? f : window;
}

QAction* findItem(QMenu* menu, const std::string& item, int depth = 0) {
    if (!menu || depth > 6) return nullptr;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && sameCaption(a->text().toStdString(), item))
            return a;
    // "Submenu/Item": the path through the submenus.
    const size_t slash = item.find('/');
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
    QCoreApplication::sendEvent(box, &typed);
}

std::string readText(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool headless() {
    const QString p = QGuiApplication::platformName();
    return p == "offscreen" || p == "minimal";
}

Qt::KeyboardModifiers keyboardModifiers() {
    return g_modsSet ? g_mods : QGuiApplication::keyboardModifiers();
}

ScriptDriver::ScriptDriver(QWidget* mainWindow, std::vector<ScriptStep> steps,
                           std::string snapshotFolder)
    : main_(mainWindow), steps_(std::move(steps)), snapshots_(std::move(snapshotFolder)) {
    endOfInput = [this] {
        saveSnapshots();
        QCoreApplication::exit(0);
    };
}

ScriptDriver::~ScriptDriver() = default;

std::unique_ptr<ScriptDriver> ScriptDriver::fromEnvironment(QWidget* mainWindow) {
    const std::string script = qEnvironmentVariable("KORVID_INPUT").toStdString();
    const std::string snaps = qEnvironmentVariable("KORVID_SNAPSHOTS").toStdString();
    if (script.empty() && !headless()) return nullptr;
    std::vector<ScriptStep> steps;
    if (!script.empty()) {
        bool ok = false;
        const std::string text = readText(script, ok);
        if (!ok) std::fprintf(stderr, "KORVID_INPUT: cannot read %s\n", script.c_str());
        std::vector<std::string> errors;
        steps = parseScript(text, errors);
        for (const std::string& e : errors)
            std::fprintf(stderr, "KORVID_INPUT %s: skipped\n", e.c_str());
    }
    return std::make_unique<ScriptDriver>(mainWindow, std::move(steps), snaps);
}

void ScriptDriver::start() {
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!ended_) saveSnapshots();
    });
    schedule(0);
}

void ScriptDriver::mainLoopRuns() {
    mainReady_ = true;
    // Behind what the program's start left to run (a late re-colouring, a queued call), as a
    // user would only act once the window has settled.
    QTimer::singleShot(0, this, [this] { tick(); });
}

void ScriptDriver::schedule(int ms) {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(ms, this, [this] {
        pending_ = false;
        tick();
    });
}

void ScriptDriver::skip(const ScriptStep& s, const std::string& why) {
    std::fprintf(stderr, "KORVID_INPUT line %d: %s: skipped\n", s.line, why.c_str());
}

void ScriptDriver::noteWaiting(QWidget* dialog) {
    if (snapshots_.empty()) return;
    saveSnapshot(dialog, snapshots_);
    if (dialog == lastWaiting_) return;
    lastWaiting_ = dialog;
    std::ofstream log(snapshots_ + "/dialogs.txt", std::ios::app);
    log << "=== " << windowName(dialog) << "\n" << windowText(dialog);
}

void ScriptDriver::tick() {
    if (ended_) return;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = popup ? popup : modal;
    // A line still being played only lets pending events run: the program does not wait yet.
    for (const auto& b : busy_)
        if (b && b == target) return schedule(10);
    if (!target && (mainDepth_ > 0 || !mainReady_)) return schedule(10);
    if (!target) lastWaiting_ = nullptr;
    // The pointer rests where a hover put it: the program's own timers run meanwhile.
    if (const qint64 now = QDateTime::currentMSecsSinceEpoch(); now < restUntil_)
        return schedule(int(restUntil_ - now));
    if (target && target == modal) noteWaiting(modal);

    if (next_ >= steps_.size()) {
        if (target) {
            // No answer can come: a menu closes, a dialog is cancelled as by Esc.
            if (++cancels_ > 500) {
                std::fprintf(stderr, "KORVID_INPUT: a window keeps coming back: ending\n");
                ended_ = true;
                QCoreApplication::exit(1);
                return;
            }
            schedule(0);
            // Its closing may let pending events run (the log window's Exit does): the window
            // is not cancelled again meanwhile.
            busy_.push_back(target);
            cancel(target);
            busy_.pop_back();
            return;
        }
        ended_ = true;
        if (endOfInput) endOfInput();
        return;
    }
    const ScriptStep& s = steps_[next_];
    schedule(0);
    bool used = false;
    if (popup) {
        busy_.push_back(popup);
        used = onPopup(popup, s);
    } else if (modal) {
        busy_.push_back(modal);
        used = onDialog(modal, s);
    } else {
        ++mainDepth_;
        used = onMain(s);
        --mainDepth_;
    }
    if (popup || modal) busy_.pop_back();
    (void)used;
}

bool ScriptDriver::onPopup(QWidget* popup, const ScriptStep& s) {
    auto* menu = qobject_cast<QMenu*>(popup);
    if (s.kind == ScriptStep::Keys) {
        ++next_;
        typeKeys(popup, s.keys);
        return true;
    }
    QAction* a = s.kind == ScriptStep::Menu && menu ? findItem(menu, s.item) : nullptr;
    if (a) {
        ++next_;
        if (!a->isEnabled())
            skip(s, "the menu item is greyed");
        else {
            HeldKeys none(0);
            menu->close();
            a->trigger();
        }
        return true;
    }
    popup->close(); // the line is for what comes after the menu
    return false;
}

bool ScriptDriver::onDialog(QWidget* dialog, const ScriptStep& s) {
    switch (s.kind) {
    case ScriptStep::Dialog:
        ++next_;
        applyAnswers(dialog, s);
        return true;
    case ScriptStep::Keys:
        ++next_;
        typeKeys(dialog, s.keys);
        return true;
    case ScriptStep::Click:
        ++next_;
        click(s, dialog);
        return true;
    case ScriptStep::Hover:
        ++next_;
        hover(s, dialog);
        return true;
    case ScriptStep::Resize:
        ++next_;
        resizeWindow(dialog, s);
        return true;
    case ScriptStep::Menu:
        if (QAction* a = findMenuItem(dialog->findChild<QMenuBar*>(), s.menu, s.item)) {
            ++next_;
            if (!a->isEnabled())
                skip(s, "the menu item is greyed");
            else {
                HeldKeys none(0);
                a->trigger();
            }
            return true;
        }
        cancel(dialog); // a menu of the main window: the dialog is left first
        return false;
    case ScriptStep::NumberedClick:
        ++next_;
        skip(s, "this program has no numbered windows");
        return true;
    }
    return false;
}

bool ScriptDriver::onMain(const ScriptStep& s) {
    ++next_;
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->isVisible()) window = main_;
    switch (s.kind) {
    case ScriptStep::Menu: {
        auto* bar = main_ ? main_->findChild<QMenuBar*>() : nullptr;
        QAction* a = findMenuItem(bar, s.menu, s.item);
        if (!a)
            skip(s, "no menu item " + s.menu + "/" + s.item);
        else if (!a->isEnabled())
            skip(s, "the menu item is greyed");
        else {
            HeldKeys none(0);
            a->trigger();
        }
        return true;
    }
    case ScriptStep::Keys:
        typeKeys(window, s.keys);
        return true;
    case ScriptStep::Click:
        click(s, window);
        return true;
    case ScriptStep::Hover:
        hover(s, window);
        return true;
    case ScriptStep::Resize:
        resizeWindow(main_, s);
        return true;
    case ScriptStep::Dialog:
        // A window that is not modal (a find dialog) takes answers while it is the active one.
        if (window && window != main_ && isDialogWindow(window))
            applyAnswers(window, s);
        else
            skip(s, "no dialog waits for answers");
        return true;
    case ScriptStep::NumberedClick:
        skip(s, "this program has no numbered windows");
        return true;
    }
    return true;
}

void ScriptDriver::typeKeys(QWidget* window, const std::vector<ScriptKey>& keys) {
    for (const ScriptKey& k : keys) {
        if (!window) return;
        QString text;
        const int key = qtKey(k, text);
        if (!key) continue;
        const Qt::KeyboardModifiers mods = qtMods(k.mods);
        HeldKeys held(k.mods);
        QPointer<QWidget> focus = keyTarget(window);
        // As the platform does: a widget may claim a shortcut key (Ctrl+C in an edit box);
        // otherwise the shortcut of a reachable action runs.
        if (mods & (Qt::ControlModifier | Qt::AltModifier) ||
            (key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Escape ||
            key == Qt::Key_Delete || key == Qt::Key_Insert) {
            QKeyEvent over(QEvent::ShortcutOverride, key, mods, text);
            over.ignore();
            QApplication::sendEvent(focus, &over);
            if (!over.isAccepted()) {
                const QKeySequence seq(QKeyCombination(mods & ~Qt::KeypadModifier, Qt::Key(key)));
                if (QAction* a = shortcutAction(window, seq)) {
                    a->trigger();
                    continue;
                }
                if (QShortcut* sc = shortcutObject(window, seq)) {
                    emit sc->activated();
                    continue;
                }
                if (mods == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z &&
                    window != main_ && mnemonic(window, QChar(key)))
                    continue;
            }
        }
        if (!focus) focus = keyTarget(window);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(focus, &press);
        if (!focus) continue;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(focus, &release);
    }
}

QWidget* ScriptDriver::shownWidget(const ScriptStep& s, QWidget* within) {
    QWidget* w = findNamed(within, s.target);
    if (!w || !w->isVisible())
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (w = findNamed(top, s.target)) && w->isVisible()) break;
    if (!w || !w->isVisible()) {
        skip(s, "no widget named " + s.target + " is shown");
        return nullptr;
    }
    return w;
}

void ScriptDriver::resizeWindow(QWidget* window, const ScriptStep& s) {
    if (!window) return;
    QSize size(s.x, s.y);
    if (s.x < 0) {
        // The smallest the user can make it: its minimum, else what its layout needs; a window
        // that says neither keeps its size.
        size = window->minimumSize().expandedTo(window->minimumSizeHint());
        if (size.width() <= 0) size.setWidth(window->width());
        if (size.height() <= 0) size.setHeight(window->height());
    }
    window->showNormal();
    window->resize(size);
}

void ScriptDriver::hover(const ScriptStep& s, QWidget* within) {
    QWidget* w = shownWidget(s, within);
    if (!w) return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    // The pointer comes to rest on the widget with no button held: the toolkit wakes its
    // hint after the pause the style gives, in the window the user works in.
    if (!w->window()->isActiveWindow()) w->window()->activateWindow();
    // The move comes through the platform, as the user's own does: the toolkit wakes hints
    // only for moves of the window system.
    QCursor::setPos(w->mapToGlobal(w->rect().center()));
    restUntil_ = QDateTime::currentMSecsSinceEpoch() + s.rest;
}

void ScriptDriver::click(const ScriptStep& s, QWidget* within) {
    QWidget* w = shownWidget(s, within);
    if (!w) return;
    if (!w->isEnabled()) return skip(s, "the widget is disabled");
    // A click gives the focus to what takes it by clicking, as the platform's click would.
    for (QWidget* f = w; f; f = f->isWindow() ? nullptr : f->parentWidget())
        if (f->focusPolicy() & Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    const QPointF at = s.x >= 0 ? QPointF(s.x, s.y) : QPointF(w->rect().center());
    const QPointF global = w->mapToGlobal(at);
    const Qt::MouseButton button = s.button == 2   ? Qt::RightButton
                                   : s.button == 3 ? Qt::MiddleButton
                                                   : Qt::LeftButton;
    const Qt::KeyboardModifiers mods = qtMods(s.mods);
    HeldKeys held(s.mods);
    QPointer<QWidget> target = w;
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        if (!target) return;
        QMouseEvent e(type, at, global, button, buttons, mods);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, button);
    if (s.held) return; // the user keeps the button down
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (s.twice) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    if (button == Qt::RightButton && target) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at.toPoint(), global.toPoint(), mods);
        QApplication::sendEvent(target, &e);
    }
}

void ScriptDriver::cancel(QWidget* w) {
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        menu->close();
        return;
    }
    QPointer<QWidget> d = w;
    typeKeys(w, {ScriptKey{0, 0, "ESC", 0}});
    if (d && d->isVisible() && QApplication::activeModalWidget() == d) {
        if (auto* dialog = qobject_cast<QDialog*>(d.data()))
            dialog->reject();
        else
            d->close();
    }
}

void ScriptDriver::applyAnswers(QWidget* dialog, const ScriptStep& s) {
    std::vector<std::string> errors;
    const std::vector<NamedAnswer> answers = parseAnswers(s.answers, errors);
    for (const std::string& e : errors) skip(s, e);
    QPointer<QWidget> d = dialog;
    for (const NamedAnswer& a : answers) {
        if (!d || !d->isVisible()) {
            skip(s, a.source + ": the dialog has ended");
            continue;
        }
        HeldKeys none(0);
        auto fail = [&](const std::string& why) { skip(s, a.source + ": " + why); };
        const QString value = toQ(a.value);
        if (a.kind == NamedAnswer::Esc || a.kind == NamedAnswer::Enter) {
            typeKeys(d, {ScriptKey{0, 0, a.kind == NamedAnswer::Esc ? "ESC" : "ENTER", 0}});
            continue;
        }
        if (a.kind == NamedAnswer::Press) {
            QAbstractButton* b = findButton(d, a.name);
            if (!b)
                fail("no such button");
            else if (!b->isVisibleTo(d) || !b->isEnabled())
                fail("the button is disabled or hidden");
            else
                b->click();
            continue;
        }
        // Answers that name what a standard dialog holds.
        if (a.kind == NamedAnswer::Set) {
            if (auto* in = qobject_cast<QInputDialog*>(d.data()); in && a.name == "text") {
                in->setTextValue(value);
                continue;
            }
            if (auto* cd = qobject_cast<QColorDialog*>(d.data()); cd && a.name == "color") {
                cd->setCurrentColor(QColor(value));
                continue;
            }
            if (auto* fd = qobject_cast<QFontDialog*>(d.data()); fd && a.name == "font") {
                fd->setCurrentFont(scriptFont(value));
                noteScriptFace(fd, scriptFace(value));
                continue;
            }
            if (auto* fc = dynamic_cast<FontColourDialog*>(d.data())) {
                if (a.name == "font") {
                    fc->setCurrentFont(scriptFont(value));
                    noteScriptFace(fc, scriptFace(value));
                    continue;
                }
                if (a.name == "color") {
                    if (!QColor(value).isValid())
                        fail("not a colour");
                    else
                        fc->setCurrentColour(QColor(value));
                    continue;
                }
            }
            if (auto* fd = qobject_cast<QFileDialog*>(d.data()); fd && a.name == "file") {
                fd->selectFile(value);
                // The dialog leaves its name box alone while that box has the focus, which
                // depends on how far the dialog's start has got: the name is put there.
                if (auto* name = fd->findChild<QLineEdit*>("fileNameEdit")) {
                    const QFileInfo file(value);
                    const QString want = file.isAbsolute() ? file.fileName() : value;
                    if (name->text() != want) name->setText(want);
                }
                continue;
            }
        }
        QWidget* w = findNamed(d, a.name);
        if (!w) {
            fail("the dialog has no such control");
            continue;
        }
        if (!w->isVisibleTo(d) || !w->isEnabled()) {
            fail("the control is hidden or disabled");
            continue;
        }
        bool isNumber = false;
        const int k = value.toInt(&isNumber);
        auto checkButton = [&](QAbstractButton* b, bool on) {
            if (!b->isCheckable())
                fail("not a check box");
            else if (b->isChecked() != on)
                b->click();
        };
        // A group of radio buttons: the k-th button, or the one with that caption.
        auto selectRadio = [&](QWidget* group) {
            const auto radios = group->findChildren<QRadioButton*>();
            for (int i = 0; i < radios.size(); ++i)
                if ((isNumber && i == k) ||
                    (!isNumber && sameCaption(radios[i]->text().toStdString(), a.value))) {
                    radios[i]->click();
                    return;
                }
            fail("no such entry");
        };
        auto selectIn = [&](QWidget* w) {
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                const int i = isNumber && k < c->count() ? k : c->findText(value);
                if (i < 0) return fail("no such entry");
                c->setCurrentIndex(i);
                // As a user's choice in the list.
                emit c->activated(i);
                emit c->textActivated(c->itemText(i));
            } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
                int i = isNumber ? k : -1;
                for (int j = 0; j < t->count() && i < 0; ++j)
                    if (sameCaption(t->tabText(j).toStdString(), a.value)) i = j;
                if (i < 0 || i >= t->count()) return fail("no such tab");
                t->setCurrentIndex(i);
            } else if (auto* l = qobject_cast<QListWidget*>(w)) {
                int i = isNumber ? k : -1;
                for (int j = 0; j < l->count() && i < 0; ++j)
                    if (l->item(j)->text() == value) i = j;
                if (i < 0 || i >= l->count()) return fail("no such entry");
                l->setCurrentRow(i);
            } else if (auto* tr = qobject_cast<QTreeWidget*>(w)) {
                QTreeWidgetItem* found = isNumber ? tr->topLevelItem(k) : nullptr;
                for (int j = 0; j < tr->topLevelItemCount() && !found; ++j)
                    for (int c = 0; c < tr->columnCount() && !found; ++c)
                        if (tr->topLevelItem(j)->text(c) == value) found = tr->topLevelItem(j);
                if (!found) return fail("no such entry");
                tr->setCurrentItem(found);
            } else if (auto* tt = qobject_cast<QTableWidget*>(w)) {
                if (!isNumber || k < 0 || k >= tt->rowCount()) return fail("no such row");
                tt->setCurrentCell(k, std::max(0, tt->currentColumn()));
            } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
                if (!isNumber) return fail("not a number");
                sp->setValue(k);
            } else if (qobject_cast<QGroupBox*>(w)) {
                selectRadio(w);
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                checkButton(b, true);
            } else
                fail("not a list");
        };
        switch (a.kind) {
        case NamedAnswer::Check:
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                checkButton(b, a.value == "1");
            else
                fail("not a check box");
            break;
        case NamedAnswer::Select:
            selectIn(w);
            break;
        default:
            if (auto* tt = qobject_cast<QTableWidget*>(w); tt && a.row >= 0) {
                if (a.row >= tt->rowCount() || a.column >= tt->columnCount()) {
                    fail("no such cell");
                    break;
                }
                QTableWidgetItem* it = tt->item(a.row, a.column);
                if (!it) tt->setItem(a.row, a.column, it = new QTableWidgetItem);
                if (!(it->flags() & Qt::ItemIsEditable)) {
                    fail("the cell cannot be edited");
                    break;
                }
                tt->setCurrentCell(a.row, a.column);
                it->setText(value);
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->isReadOnly()) {
                    fail("the control is read-only");
                    break;
                }
                // Typed: the old text selected and replaced, keys the box refuses left out.
                e->setFocus();
                e->selectAll();
                commitText(e, value);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                p->selectAll();
                commitText(p, value);
            } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
                t->selectAll();
                t->insertPlainText(value);
            } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
                c->setEditText(value);
            } else
                selectIn(w);
            break;
        }
    }
}

void ScriptDriver::saveSnapshots() {
    if (snapshots_.empty()) return;
    // What the windows would show once their pending work is done: widgets a command added
    // are shown and laid out by posted events (a page's tab made at start, say).
    QCoreApplication::sendPostedEvents();
    if (main_) saveSnapshot(main_, snapshots_);
    if (QToolTip::isVisible()) {
        std::ofstream tip(snapshots_ + "/tooltip.txt", std::ios::binary);
        tip << QToolTip::text().toStdString() << "\n";
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != main_ && top->isVisible() && !qobject_cast<QMenu*>(top) &&
            !(top->windowFlags() & Qt::ToolTip) && !top->objectName().isEmpty())
            saveSnapshot(top, snapshots_);
}

} // namespace korvid::widgetscript
