// A line of an RTD command that cannot do what it says is refused whole: said with the line on
// the road of the command faults (console, listing, standard error, counted), taken back out
// of the session file, and the matrix and the model left as they were. The checks a command
// makes before it changes anything.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::rtd {

// Says text as the fault of the line that runs and takes the line out of the session file;
// false, for a body to return with.
bool refuse_line(std::string_view text);

// " KEYWORD" of the line that runs (trailing blanks dropped), for the start of a message.
std::string keyword_said();

// Item k holds a column of the matrix in first..last; otherwise the line is refused naming it.
bool column_item(int32_t k, int32_t column, int32_t first = 1, int32_t last = 10);

// A compartment model has been read (RM) and its model section translated; otherwise the line
// is refused: the command has nothing to run.
bool model_active();

// The parameter table holds entries (read with the model or defined by PARDEF); otherwise the
// line is refused.
bool parameter_table_defined();

// The matrix has at least rows rows; otherwise the line is refused.
bool matrix_rows(int32_t rows);

// A capacity cut what was asked for: a warning line with what was kept (the run goes on).
void capacity_warning(std::string_view text);

} // namespace korvid::rtd
