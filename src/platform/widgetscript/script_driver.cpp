// Scripted input for a Qt widget program: each line is played when the program waits for the
// user (its event loop or a modal dialog's), never in the middle of a command that only lets
// pending events run.
#include "platform/widgetscript/script_driver.hpp"

#include "platform/widgetscript/font_dialog.hpp"
#include "platform/widgetscript/script_widgets.hpp"
#include "platform/widgetscript/snapshots.hpp"
#include "platform/winshell/places_report.hpp"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace korvid::widgetscript {

using namespace detail;

namespace {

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

Qt::KeyboardModifiers keyboardModifiers() {
    Qt::KeyboardModifiers held;
    return heldModifiers(held) ? held : QGuiApplication::keyboardModifiers();
}

bool headless() {
    const QString p = QGuiApplication::platformName();
    return p == "offscreen" || p == "minimal";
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
    // Where the windows and menus stand, for the tests on a real display (KORVID_PLACES).
    winshell::report_places_when_asked();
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
