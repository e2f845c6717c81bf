// Project reports shown in the log window: project stats, topic ids, unused popup pages.
#pragma once

#include "help-authoring/project/project_model.hpp"

#include <string>

namespace korvid::quendel {

// The report texts; `now` is the date and time written into their heads.
std::string projectStatsReport(const HelpProject& p, const std::string& projectFile,
                               const std::string& now);
std::string topicIdsReport(const HelpProject& p, const std::string& projectFile,
                           const std::string& now, const std::string& prefix, bool sorted);
// The unused popup pages as "Pg n" lines; empty when there is none. `anyPopup` says whether
// the project has popup pages at all.
std::string unusedPopupPages(const HelpProject& p, bool& anyPopup);

// The page constant declarations in language 0 Delphi, 1 C++, 2 C, 3 Visual Basic, aligned;
// empty for another language.
std::string pageConstantsBlock(const HelpProject& p, int language, const std::string& prefix);
// The page constants file of a project file: <folder>/<prefix><name>.<extension>.
std::string pageConstantsFile(const HelpProject& p, const std::string& projectFile);

} // namespace korvid::quendel
