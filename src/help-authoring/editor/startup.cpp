// quendelhelp's start-up: settings, main window, start-up project, batch mode.
#include "help-authoring/editor/startup.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/editor/page_editor.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/project/snippet_files.hpp"
#include "help-authoring/project/snippets.hpp"
#include "help-authoring/windows/progress_window.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "platform/widgetscript/font_dialog.hpp"
#include "platform/widgetscript/script_driver.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace korvid::quendel {

namespace {

const QString kProjectFilter = "QDZ files (*.qdz);;All files (*.*)";

const std::string kVersionText = "Request older version of QDX from author." + lineBreak +
                                 "State file version (check 1st line in the QDZ file)!";

bool startDetached(const std::string& program, const std::string& parameters,
                   const std::string& folder, std::string& error) {
    // Switches first, then the project path as one argument (it may hold blanks).
    QStringList args;
    std::string rest = parameters;
    while (rest.size() >= 3 && rest[0] == '/' && rest[2] == ' ') {
        args << pathQ(rest.substr(0, 2));
        rest = rest.substr(3);
    }
    if (!rest.empty()) args << pathQ(rest);
    if (!QFileInfo(pathQ(program)).isExecutable()) {
        error = "The system cannot find the file specified.";
        return false;
    }
    QProcess p;
    p.setProgram(pathQ(program));
    p.setArguments(args);
    p.setWorkingDirectory(pathQ(folder));
    if (!p.startDetached()) {
        error = fromPathQ(p.errorString());
        return false;
    }
    return true;
}

// In batch mode nobody answers a window. The program's own questions take their batch answers;
// a modal window that comes up all the same is closed unanswered as soon as it waits (as Esc
// would close it), and the event log and standard error name it.
class BatchWindowGuard : public QObject {
  public:
    BatchWindowGuard(QObject* parent, ProgramState& st) : QObject(parent), st_(st) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show) return false;
        auto* d = qobject_cast<QDialog*>(o);
        if (!d || !d->isWindow() || (!d->isModal() && d->windowModality() == Qt::NonModal))
            return false;
        const std::string name =
            fromPathQ(d->windowTitle().isEmpty() ? d->objectName() : d->windowTitle());
        const std::string note =
            "The window '" + name + "' came up in batch mode and was closed unanswered.";
        st_.event(note);
        std::fprintf(stderr, "%s\n", note.c_str());
        // Once its wait has begun, so that the wait ends.
        QPointer<QDialog> guarded = d;
        QTimer::singleShot(0, d, [guarded] {
            if (guarded && guarded->isVisible()) guarded->reject();
        });
        return false;
    }

  private:
    ProgramState& st_;
};

} // namespace

void installWindowHooks(ProgramState& st, MainWindow& w) {
    st.ui.recentProjectsChanged = [&w] { w.updateRecentMenu(); };
    st.ui.message = [&st, &w](const std::string& text, const std::string& caption, MsgIcon icon,
                              MsgButtons buttons) {
        if (st.batchMode()) {
            std::fprintf(stderr, "%s:%s\n", caption.c_str(), (" " + text).c_str());
            return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
        }
        QMessageBox box(&w);
        box.setObjectName("messagebox");
        box.setWindowTitle(messageQ(caption));
        box.setText(messageQ(text));
        box.setIcon(icon == MsgIcon::Warning    ? QMessageBox::Warning
                    : icon == MsgIcon::Question ? QMessageBox::Question
                                                : QMessageBox::Information);
        if (buttons == MsgButtons::Ok)
            box.setStandardButtons(QMessageBox::Ok);
        else if (buttons == MsgButtons::OkCancel)
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        else if (buttons == MsgButtons::YesCancel)
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        else
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
        }
    };
    // The toolkit's own file dialogs: the same on every desktop, and scriptable. A name typed
    // without an extension is given the project's.
    st.ui.chooseSaveName = [&w](const std::string& proposed) {
        QFileDialog d(&w, " Save QDZ file", pathQ(proposed), kProjectFilter);
        d.setObjectName("SaveD");
        d.setDefaultSuffix("qdz");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? fromPathQ(d.selectedFiles().first())
                   : std::string();
    };
    st.ui.chooseOpenName = [&w]() {
        QFileDialog d(&w, " Open QDZ file", QString(), kProjectFilter);
        d.setObjectName("OpenD");
        d.setDefaultSuffix("qdz");
        d.setFileMode(QFileDialog::ExistingFile);
        d.setOptions(QFileDialog::DontUseNativeDialog);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? fromPathQ(d.selectedFiles().first())
                   : std::string();
    };
    st.ui.startProgram = startDetached;
    st.ui.progress = [&w](const std::string& caption, const std::string& label, int value,
                          int max) { w.progressWindow()->step(caption, label, value, max); };
    st.ui.inputText = [&w, &st](const std::string& caption, const std::string& prompt,
                                std::string& value) {
        QInputDialog d(&w);
        d.setObjectName("InputBox");
        d.setWindowTitle(messageQ(caption));
        d.setLabelText(messageQ(prompt));
        d.setTextValue(toQ(value));
        if (d.exec() != QDialog::Accepted) return false;
        // The answer becomes a project text: what the code page cannot hold is refused.
        if (const QString bad = unencodable(d.textValue()); !bad.isEmpty()) {
            st.message(unencodableReport(bad) + lineBreak + "The entry was not taken.", " Quendel",
                       MsgIcon::Warning);
            return false;
        }
        value = fromQ(d.textValue());
        return true;
    };
    st.ui.chooseFolder = [&w](const std::string& start) {
        QFileDialog d(&w, "Copy Project Help File To", pathQ(start));
        d.setObjectName("FolderD");
        d.setFileMode(QFileDialog::Directory);
        d.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? fromPathQ(d.selectedFiles().first())
                   : std::string();
    };
    st.ui.openDocument = [](const std::string& path, std::string& error) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(pathQ(path)))) return true;
        error = "No program is registered for this file.";
        return false;
    };
}

namespace {

// Opens a start-up project; a version no reader knows is refused with its message, and the
// program goes on with its one empty page.
bool openOrRefuse(ProgramState& st, const std::string& path, const std::string& refusal) {
    if (projectFileVersion(path) != FileVersion::Unknown) return openProjectFile(st, path);
    st.message(path + lineBreak + refusal + lineBreak + kVersionText, " Error", MsgIcon::Warning);
    // The refused file is not the window's: a Save must not write over what was never read.
    st.project.openName.clear();
    st.project.saveName.clear();
    st.setCaption("");
    st.project.addPageItem(st.eventList);
    st.showPageCharacters();
    return false;
}

} // namespace

void chooseStartupProject(ProgramState& st, const std::vector<std::string>& args) {
    HelpProject& p = st.project;
    bool batchFound = false;
    if (!args.empty() && fileExists(args[0])) {
        const std::string path = fromPathQ(QFileInfo(pathQ(args[0])).absoluteFilePath());
        p.openName = p.saveName = path;
        if (openOrRefuse(st, path, "Can't read this file version, sorry."))
            st.addRecentProject(path);
        return;
    }
    // The switch must stand as a word: on this platform "/c" is common inside paths
    // ("/home/carl/..."), and a missing project there must not turn into a batch run.
    if (st.batchMode()) {
        st.event("Found path to .qdz file on command line.");
        size_t cutAt =
            st.programPath.size() + (st.commandLine.find('"') != std::string::npos ? 6 : 4);
        st.batchProjectPath = cutAt < st.commandLine.size() ? st.commandLine.substr(cutAt) : "";
        // A relative path is taken from the folder the program was started in: the build
        // writes its files beside the project, and the help compiler is given full paths.
        if (!st.batchProjectPath.empty())
            st.batchProjectPath =
                fromPathQ(QFileInfo(pathQ(st.batchProjectPath)).absoluteFilePath());
        st.batchProjectGiven = true;
        if (fileExists(st.batchProjectPath)) {
            st.batchProjectExists = true;
            p.openName = p.saveName = st.batchProjectPath;
            batchFound = true;
        } else {
            st.event("Path to .qdz file found on command line doesn't exist:" + lineBreak +
                     "  c/ " + st.batchProjectPath);
            st.batchProjectExists = false;
            st.setModified(false);
            st.savingInProgress = false;
        }
    } else if (st.programOptions.loadLatestProjectAtStartup) {
        const std::string latest = st.ini.readString("form1", "latestProject", "");
        if (!latest.empty() && fileExists(latest) &&
            st.message("Load latest project:          " + lineBreak + "\"" + fileNameOf(latest) +
                           "\"?",
                       " Quendel", MsgIcon::Question, MsgButtons::YesCancel) == MsgAnswer::Yes) {
            p.openName = p.saveName = latest;
            // The latest project is not added to the recent projects: it came from there.
            openOrRefuse(st, latest, "Can't read this file version");
            return;
        }
        p.openName.clear();
        p.saveName.clear();
        st.event("'Latest project' (" + latest + ") no longer exists. Doesn't load any project...");
        st.ini.writeString("form1", "latestDir", "");
        st.ini.writeString("form1", "latestProject", "");
    }
    if (!batchFound) {
        if (fileExists(p.openName))
            loadContentsDat(p, folderOf(p.openName), st.eventList);
        else
            p.addPageItem(st.eventList);
        st.showPageCharacters();
    }
}

int comfileFileFromCommandLine(ProgramState& st, MainWindow& w) {
    if (!st.batchProjectGiven) return -1;
    int code = 1;
    if (st.batchProjectExists) {
        st.event("Starting handling .qdz file found on command line:" + lineBreak + "    " +
                 st.batchProjectPath);
        if (projectFileVersion(st.batchProjectPath) != FileVersion::Unknown) {
            openProjectFile(st, st.batchProjectPath);
            // A file not read whole would build a help file without what was not read: the
            // command ends here, with the error already reported, and writes nothing.
            if (!st.project.unreadFile.empty()) {
                st.event("The project file was not read whole: nothing is compiled.");
                std::fprintf(stderr, "%s\nThe project file was not read whole: no files written\n",
                             st.batchProjectPath.c_str());
                st.setModified(false);
                w.close();
                return 1;
            }
            // The headings of a faulty contents.dat are left out of the project: a help file
            // built without them would pass for the project's own.
            if (st.contentsDatFaulty) {
                st.event("The contents.dat file is faulty: nothing is compiled.");
                std::fprintf(stderr, "%s\nThe contents.dat file is faulty: no files written\n",
                             st.batchProjectPath.c_str());
                st.setModified(false);
                w.close();
                return 1;
            }
        } else {
            // Recorded, then the remaining steps run on the page model as it was at start.
            st.event(st.batchProjectPath + lineBreak + "Can't read this file version" + lineBreak +
                     kVersionText);
            st.currentRoutine = "comfileFileFromCommandLine";
            st.globalErrorHandler("From procedure: comfileFileFromCommandLine in" + lineBreak +
                                  "unit finalLoadStuff. Error: .qdz file version too old." +
                                  lineBreak + "Request older version of QDX from author.");
            std::fprintf(stderr, "%s\nCan't read this file version\n", st.batchProjectPath.c_str());
            st.savingInProgress = false;
            st.setModified(false);
            st.project.saveName.clear();
            st.project.openName.clear();
        }
        st.event("File has been loaded");
        st.event("Page Organizer items are being loaded");
        w.showMinimized();
        st.processMessages();
        SButCompileClick(st);
        // Files an earlier build left do not count: only a set this build put in place.
        code = st.buildOutputsWritten ? 0 : 1;
    } else {
        const std::string msg =
            "CLOSING DOWN, since path to .qdz file found on command line doesn't exist:" +
            lineBreak + "  /c " + st.batchProjectPath;
        st.event(msg);
        st.currentRoutine = "comfileFileFromCommandLine";
        st.globalErrorHandler(msg); // also on standard error, as every error of batch mode
        st.savingInProgress = false;
        st.setModified(false);
    }
    st.setModified(false);
    w.close();
    return code;
}

int runQuendel(int argc, char** argv) {
    widgetscript::chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quendel");
    // The Windows faces of settings and projects draw with installed faces of their widths.
    widgetscript::installFaceStandIns();
    ProgramState st;
    st.programPath = fromPathQ(QApplication::applicationFilePath());
    st.programFolder = fromPathQ(QApplication::applicationDirPath());
    st.configFolder = userConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!st.configFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(st.configFolder, ec);
    }
    std::vector<std::string> args;
    st.commandLine = st.programPath;
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
        st.commandLine += std::string(" ") + argv[i];
    }
    st.event("");
    st.event(std::string(58, '#') + " NEW SESSION " + std::string(23, '#'));
    st.event("Starting Quendel " +
             fromPathQ(QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss")));
    st.event("Form1 - Main window is being created");
    if (QScreen* s = QApplication::primaryScreen()) {
        st.screenWidth = std::max(1, s->geometry().width());
        st.screenHeight = std::max(1, s->geometry().height());
    }
    WindowPlace place;
    ViewOptions view;
    loadStartupSettings(st, place, view);
    MainWindow w(st, place, view);
    installWindowHooks(st, w);
    // Scripted, or on a platform where no user can answer: the script drives the window, also
    // the questions of the start; when it has run out the program ends without its closing
    // steps, so that the user's files stay as the script left them.
    std::unique_ptr<widgetscript::ScriptDriver> driver;
    if (!st.batchMode()) driver = widgetscript::ScriptDriver::fromEnvironment(&w);
    if (st.batchMode()) app.installEventFilter(new BatchWindowGuard(&app, st));
    if (driver) driver->start();
    if (st.batchMode())
        w.showMinimized();
    else {
        w.show();
        st.event("Removing obsolete files from the 'Recent Projects' menu");
        st.removeObsoleteRecentProjects();
        w.updateRecentMenu();
    }
    // The start's own loading leaves the project unchanged, but for an older project's topic
    // ids renumbered on the user's Yes: that is an edit, which a close must offer to save.
    bool renumbered = false;
    const auto ask = st.ui.askRenumberTopicIds;
    if (ask)
        st.ui.askRenumberTopicIds = [&] {
            ask();
            renumbered = renumbered || st.project.projectModified;
        };
    w.createWindows([&] {
        // The Page Organizer's start: the snippets, then the start-up project.
        if (!st.batchMode()) {
            loadSnippets(st);
            w.updateSnippetButtons();
        }
        chooseStartupProject(st, args);
    });
    w.rebuildFromModel();
    // The first page's editor takes the margin and tab length the settings file holds, as they
    // are; the options' bounds of 0 to 20 hold for the pages' editors made later.
    if (!st.batchMode())
        if (auto* first = dynamic_cast<PageEditor*>(w.pageMemo(0))) {
            // (A negative or huge value from a hand-edited file would hide the text.)
            first->setLeftMargin(int(std::clamp<long long>(
                st.ini.readInteger("form6", "SpinEditLeftMargin", 8), 0, 1000)));
            const long long tab = st.ini.readInteger("form6", "SpinEditTabLength", 4);
            first->setTabStopDistance(QFontMetricsF(first->font()).horizontalAdvance(' ') *
                                      double(std::clamp<long long>(tab, 0, 1000)));
        }
    st.ui.askRenumberTopicIds = ask;
    st.project.projectModified = false;
    st.status(3, "");
    if (renumbered) st.setModified(true);
    st.allWindowsCreated = true;
    const int batch = comfileFileFromCommandLine(st, w);
    int rc = batch;
    if (batch < 0) {
        if (driver) driver->mainLoopRuns();
        rc = app.exec();
    }
    w.destroyWindows();
    st.event("Destroying Form1 - Main window");
    st.event("Terminating Quendel " +
             fromPathQ(QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss")));
    st.writeEventLog();
    return rc;
}

} // namespace korvid::quendel
