// The snippet files in the program's own folder, read at start-up and written back.
#pragma once

#include <string>

namespace korvid::quendel {

struct ProgramState;

// The snippet folder: "snippets" in the user's configuration folder.
std::string snippetFolder(const ProgramState& st);
// Reads the six files at start-up (nothing when the folder is missing).
void loadSnippets(ProgramState& st);
// Rewrites the six files; a list without snippets loses its file. False when a file could not
// be written (reported).
bool saveSnippetsToFile(ProgramState& st);

} // namespace korvid::quendel
