// Readers of the older, positional project-file versions 0.3.70 to 0.4.40.
#pragma once

#include "help-authoring/project/project_file.hpp"

#include <functional>
#include <string>
#include <vector>

namespace korvid::quendel {

struct ProgramState;

enum class OlderVersion { v0370, v0380, v0400, v0420, v0430, v0440 };

// The older version a version line names; false for any other line (compared whole, with case).
bool olderVersionOf(const std::string& versionLine, OlderVersion& v);

// Replaces `project` by the project in `bytes`, the whole text of an older file. What was read
// before an error stays; options not yet read keep the user's defaults. `progress`, from version
// 0.4.30 on and for 32 pages or more, is told each page (index, n) and then (-1, n) when the
// page texts are read.
ReadOutcome readOlderProjectText(HelpProject& project, OlderVersion v, const std::string& bytes,
                                 const IniFile& ini, std::vector<std::string>& events,
                                 const std::string& path,
                                 const std::function<void(int, int)>& progress = {});

// The readers with the program's status panel, progress window and event lines.
ReadOutcome openOldFile0370(ProgramState& st, const std::string& path);
ReadOutcome openOldFile0380(ProgramState& st, const std::string& path);
ReadOutcome openOldFile0400(ProgramState& st, const std::string& path);
ReadOutcome openOldFile0420(ProgramState& st, const std::string& path);
ReadOutcome openOldFile0430(ProgramState& st, const std::string& path);
ReadOutcome openOldFile0440(ProgramState& st, const std::string& path);
// Calls the reader of the version line's version (which the caller has matched).
ReadOutcome openOlderProjectFile(ProgramState& st, const std::string& path,
                                 const std::string& versionLine);

// After a version 0.4.00 file: asks " Topic IDs" / "Change topic ID numbers?"; Yes renumbers.
void askRenumberTopicIds(ProgramState& st);

} // namespace korvid::quendel
