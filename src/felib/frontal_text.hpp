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

// While one lives, error records are kept as the last error but not written: a solve that is
// tried first and given again in double precision when it fails says only what that says.
class QuietErrors {
  public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

  private:
    bool was_;
};

} // namespace korvid::felib::detail
