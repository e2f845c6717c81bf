// The project file (.qdz, version 0.4.5) and the contents list file contents.dat.
#pragma once

#include "help-authoring/project/project_model.hpp"

#include <functional>
#include <string>
#include <vector>

namespace korvid::quendel {

class IniFile;

inline const std::string kVersionLine = "##v##00.4.50";
inline const std::string kFirstSeparator =
    "------------ end of project settings / page settings follow ------------";
inline const std::string kSecondSeparator =
    "------------ end of page titles / full text of pages follow ------------";
std::string pageMarkerLine(int n);

enum class FileVersion { Current, Older, Unknown };
// Reads the first line of a project file; `line` receives it (empty when unreadable).
FileVersion projectFileVersion(const std::string& path, std::string* line = nullptr);

// The whole project file text as the writer lays it out.
std::string projectFileText(const HelpProject& project);
// Writes the project file (through a temporary file, so a failed write keeps the old file).
// False with `error` set when the file cannot be written.
bool writeProjectFile(const HelpProject& project, const std::string& path, std::string& error);

// The About item's choice (an entry of the popup pages' list in page order, -1 for none) held
// to that list: any other value is taken as -1, as the Project options dialog shows it, and
// noted in `clamped`.
int32_t aboutChoiceInRange(long long tag, const HelpProject& project,
                           std::vector<std::string>& clamped);

// The reading of a project file ends at a Ctrl+Z. When anything but further Ctrl+Z bytes
// follows it, what says so (the file is then not read whole); empty otherwise.
std::string unreadAfterEnd(const std::string& bytes);

struct ReadOutcome {
    bool ok = true;         // false when phase 2 ended on an error
    std::string error;      // what ended it
    std::string statusText; // text for status panel 0 after reading
    // Numbers outside their range, each taken as its nearest bound, one line per value.
    std::vector<std::string> clamped;
};

// A number of the project settings (named by its key in the current layout) held to its range:
// a value outside is taken as its nearest bound and noted in `clamped`.
int32_t settingInRange(const std::string& key, long long value, std::vector<std::string>& clamped);

// Replaces `project` by the contents of a version 0.4.5 file. The project keeps what was read
// before an error; it is never left marked as modified.
// `progress`, when given, is told each page as it is set up (index, NumOfPages) and then
// once with index -1 when the page texts are read.
ReadOutcome readProjectFile(HelpProject& project, const std::string& path, const IniFile& ini,
                            std::vector<std::string>& events,
                            const std::function<void(int, int)>& progress = {});

// contents.dat beside the project file.
std::string contentsDatText(const HelpProject& project);
bool saveContentsDat(const HelpProject& project, const std::string& folder,
                     std::vector<std::string>& events, std::string& error);
enum class ContentsLoad { Loaded, FromPages, Faulty, Empty };
ContentsLoad loadContentsDat(HelpProject& project, const std::string& folder,
                             std::vector<std::string>& events);

} // namespace korvid::quendel
