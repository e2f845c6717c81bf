// The executor's entry: one recorded command line on the model, its control lines of command
// files, the keyword dispatch and the fall-through for a keyword without an entry.
#pragma once

#include "executor/tcmodify.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::executor {

// Executes one command line of 200 characters (changed in place: upper-cased, blanked after its
// ';') that came from unit (the control lines reposition that unit). Item values are cleared
// first; a "C*" line or a blank line does nothing; a line refused by the parser (more than 46
// items) does nothing more. A keyword whose body is not registered is reported as not defined.
void OPERAT(char* line, int32_t unit);

// Makes OPERAT the executor of WRITEL and COMFIL and registers the control-line bodies. The
// programs call it once at start-up.
void install_executor();

// Tells a keyword that the prompt knows (the main loop's commands, the handlers') from one that
// means nothing anywhere. The shell installs it; a command file that uses such a keyword, which
// the executor has no body for, is told that it works at the prompt only.
using KeywordTest = bool (*)(std::string_view keyword);
void set_prompt_command_test(KeywordTest test);

} // namespace korvid::executor
