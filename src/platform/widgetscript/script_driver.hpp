// Scripted input for a Qt widget program: the KORVID_INPUT lines played as the user would act on
// the program's windows, menus and dialogs, and KORVID_SNAPSHOTS taken of its windows.
#pragma once

#include "platform/widgetscript/script_lines.hpp"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace korvid::widgetscript {

// Without DISPLAY and WAYLAND_DISPLAY, and with no platform asked for, the program runs on the
// offscreen platform. Call before the application object is made.
void chooseOffscreenWithoutDisplay();
// True on a platform that shows nothing (offscreen, minimal).
bool headless();

// The keys held while the scripted event in delivery happened, else those the platform reports.
// Code that asks which keys are held at a click or a menu pick asks here.
Qt::KeyboardModifiers keyboardModifiers();

class ScriptDriver : public QObject {
  public:
    ScriptDriver(QWidget* mainWindow, std::vector<ScriptStep> steps, std::string snapshotFolder);
    ~ScriptDriver() override;

    // The driver the environment asks for: KORVID_INPUT names the script; without it a program
    // on a headless platform gets an empty one, as no input can come. Null when the user drives
    // the program. Unreadable or malformed lines are reported on standard error.
    static std::unique_ptr<ScriptDriver> fromEnvironment(QWidget* mainWindow);

    // Starts playing: dialogs that wait during the program's start are answered at once; the
    // main window takes lines once `mainLoopRuns` says its event loop runs.
    void start();
    void mainLoopRuns();
    // Runs when the script has run out and no window waits any more. The default saves the
    // snapshots and ends the event loop, so the program ends without its own closing steps.
    std::function<void()> endOfInput;
    // Saves every visible window (and the main window) into the snapshot folder.
    void saveSnapshots();
    const std::string& snapshotFolder() const { return snapshots_; }

  private:
    void schedule(int ms);
    void tick();
    bool onPopup(QWidget* popup, const ScriptStep& s);
    bool onDialog(QWidget* dialog, const ScriptStep& s);
    bool onMain(const ScriptStep& s);
    void typeKeys(QWidget* window, const std::vector<ScriptKey>& keys);
    void click(const ScriptStep& s, QWidget* within);
    void hover(const ScriptStep& s, QWidget* within);
    // "resize": the window to a size, or to the smallest it can be.
    void resizeWindow(QWidget* window, const ScriptStep& s);
    QWidget* shownWidget(const ScriptStep& s, QWidget* within);
    void applyAnswers(QWidget* dialog, const ScriptStep& s);
    void cancel(QWidget* w);
    void noteWaiting(QWidget* dialog);
    void skip(const ScriptStep& s, const std::string& why);

    QPointer<QWidget> main_;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    std::string snapshots_;
    std::vector<QPointer<QWidget>> busy_; // dialogs and menus whose line is being played
    int mainDepth_ = 0;                   // lines of the main window being played
    bool pending_ = false;
    QPointer<QWidget> lastWaiting_;
    int cancels_ = 0;
    bool ended_ = false;
    bool mainReady_ = false;
    qint64 restUntil_ = 0; // a hover holds the next line back until then (ms since the epoch)
};

} // namespace korvid::widgetscript
