// The page and front-page previews: one topic compiled alone into the temporary folder.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <string>

namespace korvid::quendel {

// temp.rtf of the page preview of page index `a`, and of the front-page preview.
std::string previewPageRtf(ProgramState& st, int a);
std::string previewFrontPageRtf(ProgramState& st);
// temp.hpj of both previews, the files in folder `T` (ending in a separator).
std::string previewHpj(ProgramState& st, const std::string& T, bool frontPage);
// The preview commands. The files are written also when the compiler is missing (it is
// reported), so they can be checked or handed to a compiler later.
void previewPage(ProgramState& st);
void previewFrontPage(ProgramState& st);

} // namespace korvid::quendel
