// Console records of the frontal solvers: the messages routine, with the records formed by the
// shared Fortran-style formatter (list-directed unless a message has its own format).
#pragma once

#include <string>
#include <string_view>

namespace korvid::felib::detail {

// One record to the console through the messages routine: errors in red, warnings in white.
void console_error(std::string_view text);
void console_warning(std::string_view text);

// The last error record since clear_last_error(), kept so that a program can pass it on where
// the console does not reach.
void clear_last_error();
const std::string& last_error();

} // namespace korvid::felib::detail
