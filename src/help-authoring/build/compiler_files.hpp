// What the build and the previews hand the help compiler alike: its project file, written by one
// writer from the lines that set the two apart; the settings its files hold as numbers; and its
// start, with the switches of each road.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <string>
#include <vector>

namespace korvid::quendel {

// A whole-number setting (a font size, a window edge); throws std::runtime_error naming the
// text when it is not one.
long long wholeSetting(const std::string& text);
// A font size caption in the half points of the topic files.
int halfPoints(const std::string& caption);

// A help compiler project, section by section. The [OPTIONS] lines stand in this order:
// `openingOptions`, TITLE=, COMPRESS=, LCID= and CHARSET= (each when not empty), OLDKEYPHRASE=,
// CONTENTS=, COPYRIGHT=, `closingOptions`.
struct HelpProjectLines {
    std::vector<std::string> openingOptions;
    std::string title, compress, lcid, charset, contentsTopic;
    std::vector<std::string> closingOptions;
    std::string topicFile;
    std::vector<std::string> config; // after BrowseButtons()
    std::string mainWindow;
    std::vector<std::string> map;
};
std::string helpProjectText(const HelpProjectLines& lines);

// How the compiler is started: the whole build opens the compiler's window (not in batch mode);
// a preview has the compiler open the help file it makes, named in place of the project.
enum class CompilerRoad { Build, BatchBuild, Preview };
std::string compilerParameters(CompilerRoad road, const std::string& target);
// Starts <folder>hcw.exe on `target` after the event line; a failed start is written to the
// event list and told in a message. True when it started.
bool startHelpCompiler(ProgramState& st, const std::string& folder, CompilerRoad road,
                       const std::string& target, const std::string& eventLine);

} // namespace korvid::quendel
