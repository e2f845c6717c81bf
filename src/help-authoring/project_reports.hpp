// Project reports shown in the log window: project stats, topic ids, unused popup pages.
#pragma once

#include "help-authoring/project_model.hpp"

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

} // namespace korvid::quendel
