// Program-wide state of quendelhelp: the project, settings, event list, flags and the window seams.
#pragma once

#include "help-authoring/ini_file.hpp"
#include "help-authoring/project_model.hpp"

#include <functional>
#include <string>
#include <vector>

namespace korvid::quendel {

inline const std::string programTitle = "Quendel v0.6.1";

enum class MsgIcon { Warning, Information, Question };
enum class MsgButtons { Ok, YesNoCancel, YesCancel, OkCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

// What the logic needs of the windows. The defaults answer without showing anything, so the
// logic runs alone in tests and in batch mode.
struct UiHooks {
    std::function<MsgAnswer(const std::string& text, const std::string& caption, MsgIcon,
                            MsgButtons)>
        message;
    std::function<void(int panel, const std::string& text)> status;
    std::function<void()> processMessages;
    std::function<void()> lockUserInterface, unlockUserInterface;
    std::function<void()> focusHelpFileTitle;
    // The Project options dialog on its front page tab; the Program Options on "Editor and files".
    std::function<void()> showProjectOptionsFrontPage, showProgramOptionsEditorPage;
    // Save dialog: the chosen file name, or empty when cancelled.
    std::function<std::string(const std::string& proposed)> chooseSaveName;
    std::function<std::string()> chooseOpenName;
    // Starts a program without waiting; false when it cannot be started (`error` says why).
    std::function<bool(const std::string& program, const std::string& parameters,
                       const std::string& workFolder, std::string& error)>
        startProgram;
    // The page model changed in structure or texts: the window rebuilds what it shows.
    std::function<void()> pagesChanged;
    // The window's page editors hold the newest texts: copy them into the model.
    std::function<void()> pullEditors;
    std::function<void(const std::string& caption)> caption;
    // Folder chooser started at a folder: the chosen folder, or empty when cancelled.
    std::function<std::string(const std::string& start)> chooseFolder;
    // Opens a document with the desktop's default program; false when that fails.
    std::function<bool(const std::string& path, std::string& error)> openDocument;
    // The progress window: shown with a caption and label, its bar set, hidden (all empty: hide).
    std::function<void(const std::string& caption, const std::string& label, int value, int max)>
        progress;
    // An input box: false when cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>
        inputText;
};

// The options of the Program Options window that the logic reads (section [form6]).
struct ProgramOptions {
    int32_t linkColour = 0;    // RGroupLinkColor
    bool skipTopSpace = false; // CBoxSkipTopSpace
    std::string left = "40", top = "40", width = "600", height = "440";
    bool maximizeHelpWindow = false, onTop = false;
    std::string compilerPath;
    bool deleteHpj = true, deletePh = true, deleteRtf = true;
    bool createEventLog = false;
    bool loadLatestProjectAtStartup = false;
    void load(const IniFile& ini);
};

struct ProgramState {
    std::string programFolder; // with no trailing separator
    std::string programPath;   // full path of the program file
    std::string commandLine;   // program path and arguments joined by blanks
    IniFile ini;
    HelpProject project;
    ProgramOptions programOptions;
    std::vector<std::string> eventList;
    bool eventLogEnabled = false;
    bool allWindowsCreated = false;
    int lastEditedPage = -1;
    bool savingInProgress = false;
    bool batchProjectGiven = false, batchProjectExists = false;
    std::string batchProjectPath;
    std::vector<std::string> compiledProjectFiles;
    bool lastCompileWasFull = true;
    int compressionIndex = 1; // CBoxCompression: "0", "1*", "2", "4", "8*", "16", "32"
    int screenWidth = 1024, screenHeight = 768;
    std::vector<std::string> recentProjects; // most recent first, at most 8 added
    std::string currentRoutine;
    UiHooks ui;

    ProgramState();
    // " /c " in the lower-cased command line.
    bool batchMode() const;
    bool commandLineHas(const std::string& lowerText) const;

    void event(const std::string& line) { eventList.push_back(line); }
    // Appends the event list to eventLog.txt when logging is on; always empties it.
    void writeEventLog();
    // Records an error in error.log and the event list; shows it unless in batch mode.
    void globalErrorHandler(const std::string& message);
    // Copies the project file, contents.dat and the settings file into backup_of_qdz.
    void makeBackupCopies(const std::string& projectPath);

    MsgAnswer message(const std::string& text, const std::string& caption, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok);
    void status(int panel, const std::string& text);
    void setModified(bool m);
    void processMessages() {
        if (ui.processMessages) ui.processMessages();
    }
    void lockUserInterface() {
        if (ui.lockUserInterface) ui.lockUserInterface();
    }
    void unlockUserInterface() {
        if (ui.unlockUserInterface) ui.unlockUserInterface();
    }
    void pagesChanged() {
        if (ui.pagesChanged) ui.pagesChanged();
    }
    void pullEditors() {
        if (ui.pullEditors) ui.pullEditors();
    }
    // The main window's caption: the program title, and " - " and the project file when named.
    void setCaption(const std::string& file) {
        if (ui.caption) ui.caption(file.empty() ? programTitle : programTitle + " - " + file);
    }

    // Status panels 1 and 2 for the active page, and the page-length warning in panel 0.
    void showPageCharacters();
    std::string lastStatus[4];

    // Recent projects.
    void addRecentProject(const std::string& path);
    void removeObsoleteRecentProjects();
};

} // namespace korvid::quendel
