// Program-wide state of quendelhelp: event list, error handler, status panels, recent projects.
#include "help-authoring/program_state.hpp"

#include "help-authoring/help_text.hpp"

#include <ctime>
#include <fstream>

namespace korvid::quendel {

// Loads the options and carries out the program-wide services: event and error logs, messages,
// status panels and the recent project list. Output to the user goes through the optional hooks in
// ui, so each service also works with no window attached. Errors pass from globalErrorHandler into
// the event list, then error.log, then a message; the event list stays in memory until
// writeEventLog runs. An option whose key is absent takes the default given here.
void ProgramOptions::load(const IniFile& ini) {
    const std::string s = "form6";
    linkColour = int32_t(ini.readInteger(s, "RGroupLinkColor", 0));
    skipTopSpace = ini.readBool(s, "CBoxSkipTopSpace", false);
    left = ini.readString(s, "EditLeft", "40");
    top = ini.readString(s, "EditTop", "40");
    width = ini.readString(s, "EditWidth", "600");
    height = ini.readString(s, "EditHeight", "440");
    maximizeHelpWindow = ini.readBool(s, "CBoxMaximizeHelpWindow", false);
    onTop = ini.readBool(s, "CBoxOnTop", false);
    compilerPath = ini.readString(s, "EditCompilerPath", "");
    deleteHpj = ini.readBool(s, "CBoxDelete_hpj", true);
    deletePh = ini.readBool(s, "CBoxDelete_ph", true);
    deleteRtf = ini.readBool(s, "CBoxDelete_rft", true); // the key is spelt so
    createEventLog = ini.readBool(s, "CBoxCreateEventLog", false);
    loadLatestProjectAtStartup = ini.readBool(s, "CBoxLoadLatestProjectAtStartup", false);
}

ProgramState::ProgramState() = default;

bool ProgramState::commandLineHas(const std::string& lowerText) const {
    return lowerAZ(commandLine).find(lowerText) != std::string::npos;
}

// The blanks belong to the match: "prog /C a" counts, whereas a path containing "/c" inside a word
// does not, nor does a switch that ends the line.
bool ProgramState::batchMode() const { return commandLineHas(" /c "); }

static std::string nowText() {
    char buf[64];
    std::time_t t = std::time(nullptr);
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", std::localtime(&t));
    return buf;
}

void ProgramState::writeEventLog() {
    if (eventLogEnabled && !programFolder.empty()) {
        std::ofstream out(joinPath(programFolder, "eventLog.txt"), std::ios::binary | std::ios::app);
        for (const auto& l : eventList) out << l << "\r\n";
    }
    eventList.clear();
}

// currentRoutine must be set by the failing routine beforehand, as it is the only hint of the
// place. The interface is unlocked before the message, since the routine may have failed while
// holding it locked.
void ProgramState::globalErrorHandler(const std::string& msg) {
    event("ERROR in " + currentRoutine + ": " + msg);
    if (!programFolder.empty()) {
        std::ofstream out(joinPath(programFolder, "error.log"), std::ios::binary | std::ios::app);
        out << nowText() << "  " << currentRoutine << "\r\n" << msg << "\r\n\r\n";
    }
    unlockUserInterface();
    if (!batchMode()) message(msg, " Error", MsgIcon::Warning);
}

MsgAnswer ProgramState::message(const std::string& text, const std::string& caption, MsgIcon icon,
                                MsgButtons buttons) {
    if (ui.message) return ui.message(text, caption, icon, buttons);
    // With no window to ask, a question is answered Cancel, so unattended runs never agree to
    // anything.
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void ProgramState::status(int panel, const std::string& text) {
    // Only panels 0 to 3 are remembered; the hook still receives other numbers.
    if (panel >= 0 && panel < 4) lastStatus[panel] = text;
    if (ui.status) ui.status(panel, text);
}

void ProgramState::setModified(bool m) {
    project.projectModified = m;
    status(3, m ? "Modified" : "");
}

void ProgramState::showPageCharacters() {
    if (project.pages.empty()) return;
    // activePage must be a valid index whenever there are pages; only the empty project is caught
    // above.
    const int a = project.activePage;
    const int c = HelpProject::characterCount(project.pages[size_t(a)].text);
    status(2, formatThousands(c));
    status(1, topicId(a));
    static const std::string warn = " Max 16383 characters allowed on a page!";
    if (c > kMaxPageCharacters) status(0, warn);
    else if (lastStatus[0] == warn) status(0, "");
}

// A path already listed moves to the front in its new spelling: A, B, C plus "b" gives b, A, C. A
// ninth entry pushes out the oldest.
void ProgramState::addRecentProject(const std::string& path) {
    if (path.empty()) return;
    for (auto it = recentProjects.begin(); it != recentProjects.end(); ++it)
        if (equalsNoCase(*it, path)) {
            recentProjects.erase(it);
            break;
        }
    recentProjects.insert(recentProjects.begin(), path);
    if (recentProjects.size() > 8) recentProjects.resize(8);
}

void ProgramState::removeObsoleteRecentProjects() {
    // Running from the back keeps the indexes still to be visited valid after an erase.
    for (size_t i = recentProjects.size(); i-- > 0;)
        if (!fileExists(recentProjects[i])) recentProjects.erase(recentProjects.begin() + long(i));
}

} // namespace korvid::quendel
