// Program-wide state of quendelhelp: the project, settings, event list, flags and the window seams.
#pragma once

#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/project_model.hpp"
#include "help-authoring/project/snippets.hpp"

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
    // The hit list: the links to the active page listed in it, and the list hidden.
    std::function<void()> showLinksToActivePage, hideHitList;
    // The Header Editor shown on the pages (after Selected Lines To Pages).
    std::function<void()> openHeaderEditor;
    // A save clears the Header Editor's mark of edits not yet carried into the project.
    std::function<void()> clearHeaderEditorMark;
    // The "Change topic ID numbers?" question after reading a version 0.4.00 file.
    std::function<void()> askRenumberTopicIds;
    // A report on the texts of the windows that the project file's code page cannot hold; empty
    // when all can be saved.
    std::function<std::string()> unencodableTexts;
    // The list of recent projects has changed: the menu shows it again.
    std::function<void()> recentProjectsChanged;
    // An input box: false when cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>
        inputText;
};

// The options of the Program Options window (section [form6]); the window edits this record,
// and every reader takes the option from here at the moment it needs it.
struct ProgramOptions {
    // Tab "Pages": highlighting switches and colours (Windows colour values).
    bool highlightFormattingCode = true, highlightURLs = true, highlightTargets = true,
         highlightKALinks = true, highlightComments = true, highlightImageCode = true;
    bool dontHighlightBraces = false, showEndOfPage = false;
    bool loadLatestProjectAtStartup = false;
    bool createEventLog = false;
    bool enableDragAndDrop = false, selectActivePage = true, dontTellAboutLinks = false;
    int32_t formatCodeFont = 16711680, formatCodeBack = -2147483643;
    int32_t httpFont = 255, httpBack = -2147483643;
    int32_t targetsFont = 16777215, targetsBack = 16711680;
    int32_t kaLinksFont = 0, kaLinksBack = 13036486;
    int32_t commentFont = -2147483640, commentBack = -2147483643;
    int32_t imageCodeFont = 16777215, imageCodeBack = 230;
    int leftMargin = 8, tabLength = 4; // 0 to 20
    // Tab "Editor and files".
    bool deleteHpj = true, deletePh = true, deleteRtf = true;
    std::string compilerPath;
    int hintPause = 0; // 0 1 ms, 1 500 ms, 2 never; -1 none selected
    std::string editorFontName = "MS Sans Serif";
    int editorFontSize = 8;
    int32_t editorFontColor = -2147483640, editorBackground = -2147483643;
    // Tab "Help window".
    bool maximizeHelpWindow = false;
    std::string left = "40", top = "40", width = "600", height = "440";
    bool onTop = false;
    bool skipTopSpace = false; // CBoxSkipTopSpace
    int32_t linkColour = 0;    // RGroupLinkColor: 0 none, 1 "*", 2 "%"
    // Tab "Page Jumper".
    int32_t pageJumperColor1 = 16762555, pageJumperColor2 = 16765894,
            pageJumperFontColor = -2147483640;
    bool dontColorPageJumper = false;
    int pageJumperWidth = 1; // 0 narrow 300, 1 normal 400, 2 wide 500
    // Tab "Apps".
    std::string bitmapEditorPath;

    // Every key of the section with the defaults above; `batch` leaves the Page Jumper keys.
    void load(const IniFile& ini, bool batch = false);
    // The reload of the Options menu command: all keys but the image-code switch, the links
    // question, the top space, the link colour and the Page Jumper; the tab length's default
    // is 8 there.
    void reloadForMenu(const IniFile& ini);
    // Writes every key in the order of the window's table.
    void save(IniFile& ini) const;
};

struct ProgramState {
    std::string programFolder; // with no trailing separator
    // The user's own folder for what the program writes for itself: the settings file, the
    // error and event logs and the snippet files. Without one the program folder serves.
    std::string configFolder;
    std::string programPath; // full path of the program file
    std::string commandLine; // program path and arguments joined by blanks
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
    // The latest build put every one of its files in place.
    bool buildOutputsWritten = false;
    // The contents.dat read with the project was faulty: its headings were left out.
    bool contentsDatFaulty = false;
    std::string tempFolderPath; // where the previews write their compiler files
    int compressionIndex = 1;   // CBoxCompression: "0", "1*", "2", "4", "8*", "16", "32"
    int screenWidth = 1024, screenHeight = 768;
    std::vector<std::string> recentProjects; // most recent first, at most 8 added
    std::string currentRoutine;
    SnippetStore snippets;
    UiHooks ui;

    ProgramState();
    // " /c " in the lower-cased command line.
    bool batchMode() const;
    // The folder of the settings file and the logs.
    const std::string& ownFolder() const {
        return configFolder.empty() ? programFolder : configFolder;
    }
    bool commandLineHas(const std::string& lowerText) const;

    void event(const std::string& line) { eventList.push_back(line); }
    // Appends the event list to eventLog.txt when logging is on; always empties it.
    void writeEventLog();
    // Records an error in error.log and the event list; shows it unless in batch mode.
    void globalErrorHandler(const std::string& message);
    // Writes the settings file now; when it cannot be written, "Unable to write to <file>" goes
    // through the error handler with `routine` named, and false is returned.
    bool saveIni(const std::string& routine);
    // Copies the project file, contents.dat and the settings file into backup_of_qdz.
    void makeBackupCopies(const std::string& projectPath);

    MsgAnswer message(const std::string& text, const std::string& caption, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok);
    void status(int panel, const std::string& text);
    void setModified(bool m);
    void processMessages() {
        if (ui.processMessages) ui.processMessages();
    }
    // Waits `ms` milliseconds, letting pending window messages run meanwhile.
    void pause(int ms);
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
