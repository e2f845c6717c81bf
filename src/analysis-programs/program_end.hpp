// How an analysis program ends a run that failed: the reason on standard error, where kvd takes
// a failed program's last lines from (and a user who runs it by hand sees it), and an exit code
// other than 0, so that kvd and a batch count the run as failed.
#pragma once
#include "core/run_status.hpp"

#include <string_view>

namespace korvid::analysis {

// The input file or the model file could not be read.
inline constexpr int kInputNotRead = core::kExitNotRead;
// The input was read, but the run gave up without a result.
inline constexpr int kRunGaveUp = core::kExitFatal;

// Writes the line to standard error; returns code.
int failed_run(std::string_view line, int code);

} // namespace korvid::analysis
