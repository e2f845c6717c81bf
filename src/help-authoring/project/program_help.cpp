// The program's own help file, opened at a topic through the help viewer's commands.
#include "help-authoring/project/program_help.hpp"

#include "help-authoring/project/help_text.hpp"

namespace korvid::quendel {

void callProgramHelp(ProgramState& st, HelpCommand command, long data, const std::string& keyword) {
    const char* name = command == HelpCommand::Context    ? "HELP_CONTEXT"
                       : command == HelpCommand::Contents ? "HELP_CONTENTS"
                       : command == HelpCommand::Finder   ? "HELP_FINDER"
                       : command == HelpCommand::Tab      ? "HELP_TAB"
                                                          : "HELP_KEY";
    const std::string path = joinPath(st.programFolder, "quendelman.hlp");
    const bool there = fileExists(path);
    // The call is what the viewer would be told: the event list keeps it, for the viewer of
    // this platform opens the file at its start.
    st.event(std::string("Help call ") + name + " " +
             (command == HelpCommand::Key ? keyword : std::to_string(data)) +
             (there ? "" : " (no help file)"));
    std::string error;
    if (there && st.ui.openDocument) st.ui.openDocument(path, error);
}

void openProgramHelp(ProgramState& st, int context, bool testFirst) {
    const std::string path = joinPath(st.programFolder, "quendelman.hlp");
    if (!fileExists(path) && testFirst) {
        st.message("Can't find the help file:" + lineBreak + path, " Help file missing",
                   MsgIcon::Warning);
        return;
    }
    callProgramHelp(st, HelpCommand::Context, context);
}

} // namespace korvid::quendel
