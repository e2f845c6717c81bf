// What the dialog panels share: opening a dialog by resource, number fields in their fixed
// formats and read back, the recorded command line of the editors, and the seams to routines
// of other subsystems (the picture window, the two calculators).
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::dialogs {

namespace rd = korvid::resdialogs;

// Initialises the dialog; when its resource is missing writes " ERROR DIALOG NOT FOUND" to the
// default output window and returns false.
bool open_dialog(rd::Dialog& d, int resource);

// Runs the dialog modally; tests watch the dialog as it stands when the run has ended.
int run_dialog(rd::Dialog& d);

// A value in a Fortran edit descriptor ("(E10.3)", "(I5)"). A value the field cannot hold
// (asterisks) is written in `wide` instead, so that a field read back unedited keeps it.
std::string shown_real(float v, std::string_view format, std::string_view wide = "(E10.3)");
std::string shown_int(int32_t v, std::string_view format, std::string_view wide = "(I11)");

// The number a text begins with, read over its first n characters by the tokeniser's readers
// (0 when it does not begin with one). found (when given): a number was there.
float leading_real(std::string_view text, int32_t n = 80, bool* found = nullptr);
int32_t leading_int(std::string_view text, int32_t n = 80, bool* found = nullptr);

// Free-format read of one number (blanks skipped, ended by a blank, comma or slash); false and
// the value unchanged when the text does not read as one.
bool free_int(std::string_view text, int32_t& value);
bool free_real(std::string_view text, float& value);

// Text left-adjusted: leading blanks moved to the end.
std::string left_adjusted(std::string_view text);

// The record line of the option dialog and the group editors: keyword, one blank, then command
// items 1..n each without trailing blanks, separated by ",".
std::string record_line(std::string_view keyword, int32_t n);
// True when the line replays as exactly the items it was built from: at most 200 characters
// (the replay reads no more), and no item holding a ";" or a "," outside parentheses, which
// would end or split the command on replay.
bool record_replays(std::string_view line, int32_t n);
// Appends a line to the session file (unit 1).
void append_session(std::string_view line);
// The refusal of a record line that would not replay as built: a red message and a console
// line; the caller stores nothing.
void refuse_record(std::string_view keyword);

// A group count typed into a list table must lie within the model's table (0..capacity): a
// count beyond it would address other data. Otherwise a red message and a console line, and
// the caller stores nothing.
bool count_in_table(int32_t count, int32_t capacity, std::string_view what);

// Lines of a text file for a preview: up to `lines` records cut to `width` characters (blank
// after the end of the file or on a read error), read through a file unit that is free (unit
// 39 unless it is in use). False when the file cannot be opened.
bool read_preview(std::string_view name, int lines, int width, std::vector<std::string>& out);
// Unit on which the file of that name is open in the program, 0 when none.
int32_t open_unit_of(std::string_view name);

// ---- seams to routines of other subsystems ---------------------------------------------------

// DIAGRA of the graphics: shows the bitmap FILES/<name> in the picture window. The default does
// nothing; kvd installs the graphics routine.
using PictureRoutine = std::function<void(std::string_view name)>;
void set_picture_routine(PictureRoutine routine);
void show_picture(std::string_view name);

// The heat-transfer (RALFA) and local-loss (RZETA) calculators the real-constant editor and the
// pipe panel open;
// by default the calculators' own routines.
using CalculatorRoutine = std::function<void(int32_t& status)>;
void set_calculator_routines(CalculatorRoutine alpha, CalculatorRoutine zeta);
void run_alpha_calculator(int32_t& status);
void run_zeta_calculator(int32_t& status);
// The pipe stress calculator (RSTRESS) of the pipe panel; by default the calculators' own.
void set_stress_calculator(CalculatorRoutine stress);
void run_stress_calculator(int32_t& status);

namespace testing {
// Called with every dialog of the panels when its modal run has ended; empty: none.
void set_dialog_observer(std::function<void(const rd::Dialog&)> observer);
} // namespace testing

} // namespace korvid::dialogs
