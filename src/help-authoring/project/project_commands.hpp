// Project commands: new, open, recent projects, save, save as, exit; the writer and reader frames.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <string>

namespace korvid::quendel {

// Writes the open project and contents.dat; asks before replacing a file unless told not to.
bool saveProject(ProgramState& st, const std::string& fileName, bool overwriteWithoutAsking);
// Opens a project file of a known version into the page model and reloads the contents list.
// False (with the caller's message shown) for a version no reader knows.
bool openProjectFile(ProgramState& st, const std::string& path);
// The "Save changes?" question; Yes saves first.
MsgAnswer askSaveChanges(ProgramState& st);

void mnuFileOpenClick(ProgramState& st);
void openRecentProject(ProgramState& st, const std::string& path);
void mnuFileSaveClick(ProgramState& st);
void mnuFileSaveAsClick(ProgramState& st);
void mnuFileNewProjectClick(ProgramState& st);
void mnuFileRunProjectHelpFileClick(ProgramState& st);
void mnuFileCopyProjectHelpFileToClick(ProgramState& st);
// Exit: true when the main window may close now.
bool mnuFileExitClick(ProgramState& st);

// Page commands with their event lines and contents-list upkeep.
void SButNewPageClick(ProgramState& st);
// Delete Page; asks about links unless `dontAskAboutLinks`.
void SButDeletePageClick(ProgramState& st, bool dontAskAboutLinks);
void mnuFormatMakePopupPageClick(ProgramState& st);
// Selected Lines To Pages on the active page's selection: `selected` is the selected text, or
// nullptr without a selection; the result replaces the selection (empty optional: no change).
bool mnuEditSelectedLinesToPagesClick(ProgramState& st, bool pageHasText,
                                      const std::string* selected, std::string& replacement);

} // namespace korvid::quendel
