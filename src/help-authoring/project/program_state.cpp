// Program-wide state of quendelhelp: event list, error handler, status panels, recent projects.
#include "help-authoring/project/program_state.hpp"

#include "help-authoring/project/help_text.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace korvid::quendel {

// Implements the services the rest of the program shares: the event list and its log file, error
// reporting, backups, status panels and the recent projects. Windows are reached through the hooks
// in ui, and an unset hook is skipped or answered with a fixed reply. Events gather in memory
// until writeEventLog appends them to the log and empties the list. An error passes through
// globalErrorHandler, which names the routine stored in currentRoutine, so a caller sets that
// first.
ProgramState::ProgramState() = default;

// The messages are processed at least once, even for 0 ms. The steady clock keeps the wait right
// when the system time is changed meanwhile.
void ProgramState::pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do processMessages();
    while (std::chrono::steady_clock::now() < end);
}

// The command line alone is lowered, so a text with capitals in lowerText can never match.
bool ProgramState::commandLineHas(const std::string& lowerText) const {
    return lowerAZ(commandLine).find(lowerText) != std::string::npos;
}

// The blanks on both sides keep a longer switch that merely begins with /c from counting; " /C "
// matches, since case is levelled.
bool ProgramState::batchMode() const { return commandLineHas(" /c "); }

static std::string nowText() {
    char buf[64];
    std::time_t t = std::time(nullptr);
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", std::localtime(&t));
    return buf;
}

// Gives -1 when the size cannot be read, for instance for a missing file. Tests of the form
// "larger than" then fail, and nothing is deleted.
static long long fileSize(const std::string& path) {
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? -1 : (long long)n;
}

// With logging off the list is still emptied, or it would grow for as long as the program runs.
void ProgramState::writeEventLog() {
    if (!eventLogEnabled || ownFolder().empty()) {
        eventList.clear();
        return;
    }
    if (eventList.empty()) return;
    const std::string path = joinPath(ownFolder(), "eventLog.txt");
    // More than 400,000 bytes: a whole division would let 400,999 bytes pass.
    if (fileSize(path) > 400000) {
        // Added before the list is written, so this note becomes part of the new log file.
        eventList.push_back(path + " deleted - size exceeded 400 kb");
        std::remove(path.c_str());
    }
    // Binary mode, because the lines bring their own "\r\n"; text mode on Windows would add a
    // second "\r".
    std::ofstream out(path, std::ios::binary | std::ios::app);
    eventList.push_back(">>> Writing events to log file and clearing events list... <<<");
    for (const auto& l : eventList) out << l << "\r\n";
    out << "\r\n";
    eventList.clear();
}

// Shows or prints the error first, then logs it. currentRoutine is read twice on the way, for
// error.log and for the event list, and must stay set until both are done.
void ProgramState::globalErrorHandler(const std::string& msg) {
    // In batch mode nobody sees a window: the cause goes to standard error with the rest.
    if (!batchMode())
        message(msg, " Error", MsgIcon::Warning);
    else
        std::fprintf(stderr, " Error: %s\n", msg.c_str());
    if (!ownFolder().empty()) {
        const std::string path = joinPath(ownFolder(), "error.log");
        // The old log is dropped whole before the new entry is appended, so the entry for this
        // error is kept.
        if (fileSize(path) > 100000) std::remove(path.c_str());
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << std::string(24, '-') << "\r\n"
            << "Date and time: " << nowText() << "\r\n"
            << "App version: " << programTitle << "\r\n"
            << "App function: globalErrorHandler\r\n"
            << "Last error: " << msg << "\r\n"
            << "Sender: nil\r\n";
        if (!currentRoutine.empty()) out << "Erroneous procedure: " << currentRoutine << "\r\n";
    }
    event("######################### ERROR ########################");
    event("* Error: " + msg);
    event("* Erroneous procedure: " + currentRoutine);
    event("Sender: nil");
    event(std::string(56, '#'));
    // Cleared after its last use, so that a later error from a routine that sets no name is not
    // blamed on this one.
    currentRoutine.clear();
    // The error may have broken off work between locking and unlocking the windows; without this
    // they could stay locked.
    unlockUserInterface();
    // Comes last so that the error lines above reach the log at once, together with the events
    // that led up to them.
    writeEventLog();
}

bool ProgramState::saveIni(const std::string& routine) {
    if (ini.save()) return true;
    currentRoutine = routine;
    globalErrorHandler("Unable to write to " + ini.path());
    return false;
}

void ProgramState::makeBackupCopies(const std::string& projectPath) {
    namespace fs = std::filesystem;
    event("Making backup copies of some files...");
    const std::string folder = joinPath(folderOf(projectPath), "backup_of_qdz");
    std::error_code ec;
    bool ok = fs::is_directory(folder, ec);
    if (!ok) {
        event("Creating folder: " + folder);
        ok = fs::create_directory(folder, ec);
    }
    if (ok) {
        const std::pair<std::string, std::string> copies[3] = {
            {projectPath, fileNameOf(projectPath)},
            {joinPath(folderOf(projectPath), "contents.dat"), "contents.dat"},
            {joinPath(ownFolder(), "quendelhelp.ini"), "quendelhelp.ini"}};
        std::string failed;
        for (const auto& [from, name] : copies) {
            // A missing source is no error: a project without a contents.dat simply gets no copy
            // of it.
            if (!fileExists(from)) continue;
            const std::string to = joinPath(folder, name);
            event(" Creating file: " + to);
            // A copy cut short (a full disk) would pass for a backup: the old copy stays.
            std::string error;
            // A failure does not stop the loop. The texts are gathered, so the other files are
            // still copied and the user gets one message for all failures.
            if (!copyWholeFile(from, to, error)) failed += lineBreak + error;
        }
        if (!failed.empty()) {
            currentRoutine = "TForm1.makeBackupCopies";
            globalErrorHandler("Backup copies could not be made:" + failed);
        }
    }
    event("Finished backing up files");
}

MsgAnswer ProgramState::message(const std::string& text, const std::string& caption, MsgIcon icon,
                                MsgButtons buttons) {
    // With no window to ask, a question is answered with Cancel, so nothing that needs a Yes goes
    // ahead unasked.
    if (ui.message) return ui.message(text, caption, icon, buttons);
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void ProgramState::status(int panel, const std::string& text) {
    // Remembered even without a hook, for showPageCharacters compares panel 0 with its own
    // warning. A number outside 0 to 3 is only passed on.
    if (panel >= 0 && panel < 4) lastStatus[panel] = text;
    if (ui.status) ui.status(panel, text);
}

void ProgramState::setModified(bool m) {
    project.projectModified = m;
    status(3, m ? "Modified" : "");
}

// Relies on activePage being a valid index whenever there are pages; only the empty project is
// caught here.
void ProgramState::showPageCharacters() {
    if (project.pages.empty()) return;
    const int a = project.activePage;
    const int c = HelpProject::characterCount(project.pages[size_t(a)].text);
    status(2, formatThousands(c));
    status(1, topicId(a));
    static const std::string warn = " Max 16383 characters allowed on a page!";
    if (c > kMaxPageCharacters)
        status(0, warn);
    else if (lastStatus[0] == warn)
        status(0, "");
}

// Moves a known project to the front instead of listing it twice: with a, b, c in the list, adding
// B gives B, a, c.
void ProgramState::addRecentProject(const std::string& path) {
    if (path.empty()) return;
    for (auto it = recentProjects.begin(); it != recentProjects.end(); ++it)
        if (equalsNoCase(*it, path)) {
            recentProjects.erase(it);
            // The erase has made the iterator invalid, so the loop must end here.
            break;
        }
    recentProjects.insert(recentProjects.begin(), path);
    if (recentProjects.size() > 8) recentProjects.resize(8);
    if (ui.recentProjectsChanged) ui.recentProjectsChanged();
}

void ProgramState::removeObsoleteRecentProjects() {
    // Runs from the back, because an erase shifts only the entries behind it, which have been
    // checked already.
    for (size_t i = recentProjects.size(); i-- > 0;)
        if (!fileExists(recentProjects[i])) recentProjects.erase(recentProjects.begin() + long(i));
    if (ui.recentProjectsChanged) ui.recentProjectsChanged();
}

} // namespace korvid::quendel
