// Session, record and command files: journalling before execution (WRITEL), the batch runner
// (COMFIL) with its label table, and the file routines behind the control lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::cmdline {

// The executor of one command line (200 characters, changed in place) from a unit. The executor
// library installs it at start-up; WRITEL and COMFIL run every line through it.
using LineExecutor = void (*)(char* line, int32_t unit);
// splits: the executor runs a quiet line (see line_cache.hpp) through PROCOM and the
// evaluations of command_items and writes no item text otherwise, so that the runner may vouch
// for the item texts between two quiet lines.
void set_line_executor(LineExecutor executor, bool splits = false);
// What the executor may keep of a quiet line: running_known_line (line_cache.hpp).
LineExecutor line_executor();

// One key, as the keyboard reader codes it (Enter 213, Esc 227). The shell installs its reader;
// until then a line of the console unit is read: its first character, Enter for an empty line,
// Esc when no line can come.
inline constexpr int32_t kKeyEnter = 213, kKeyEsc = 227;
using KeyReader = int32_t (*)();
void set_key_reader(KeyReader reader);
int32_t read_key();
bool key_reader_installed();

// An "#IF" or "#ELSEI" branch of the running command file has been taken (IFTAKEN). Cleared at
// the start of every COMFIL run, by "#ENDIF" and by a false condition.
extern bool BranchTaken;

// Journals and executes one command: the canonical line of keyword and items goes to the
// session file (and the record file while recording), then to the executor with unit 1. A line
// longer than 200 characters, or items that do not all fit in it, are refused whole (neither
// journalled nor run): what runs is always what the journal holds, and all of it.
void WRITEL(std::string_view keyword);

// Runs the line file open on unit through the executor. scan: the label table is built first,
// control lines act (BatchRunning), a "Q*" line ends the run, and each line is copied to
// echo_unit just before it runs, so the journal holds the lines in the order they ran (a loop
// body once per pass, only the branch taken). Into the session file the control lines go as
// comments ("C* #LOOP A 3"), and so do a "Q*" line and the lines after it, so that the
// session file, replayed or run again as a command file, repeats the run. scan false: a
// replay, control lines inert, every line run once ("Q*" too, which the executor ignores). A
// blank line is copied as "C*". A line longer than 200 characters is refused with a message
// naming the file and the line: it is neither run nor copied. A run inside a run keeps the
// outer run's labels and flags.
void COMFIL(int32_t unit, int32_t echo_unit, bool scan);

// What a command file's quiet lines hold back goes out by settle_command_output (line_cache.hpp).

// A command file is being run by COMFIL (its lines reach the executor without the prompt).
bool command_file_running();

// The lines command files ran in this session (every depth), and how many of them were refused
// or failed: a fault was said while the line ran, apart from the lines of a file it ran in turn.
struct LineAccount {
    int32_t run = 0, refused = 0;
};
LineAccount line_account();
// Where the line that runs now comes from ("line 12 of RUN.CMD"); empty when no file runs.
std::string command_file_place();
// The line that runs did not come back (memory it could not have, said by the caller as a fault
// of the line before this): it counts as run and refused, and every run in progress ends with it.
void end_runs_at_unfinished_line();

// A VALUE line of the command file that runs has set model word `word` (kind 1 real, 2
// integer) named by name: while the run is journalled into the session file, the assignment of
// that value goes there (the VALUE line itself went in as a comment), so that a run of the
// session file sets the same value without asking.
void journal_value(std::string_view name, int32_t word, int32_t kind);

// The line that runs now was refused without running (a command of the prompt, an item or a
// statement that does not read, an evaluation that failed): the line WRITEL journalled, or the
// line of a command file whose run is journalled, is taken back out of the session file, which
// keeps only what ran.
void unjournal_refused_line();

// Opens on unit a copy of the session file as it stands, under the session file's name, to be
// run or read while the session file goes on growing. The copy leaves no file behind. False
// (unit closed) when it cannot be made.
bool open_session_copy(int32_t unit);

// Entry 1..LabelCount whose name equals name (its first 4 characters upper-cased and cut by
// CITEM; a longer name matches none), 0 after " MISSING LABEL " and the name on the console.
void LABINT(std::string_view name, int32_t& index);

// Reads lines of unit until one beginning with "#E" has been read, or the end of the file.
void SKIPE(int32_t unit);

// Rewinds unit and reads past n lines (fewer at the end of the file).
void GOLINE(int32_t n, int32_t unit);

// Steps unit back by one line (after a skip, the line that ended it runs next).
void step_back(int32_t unit);

// Closes the unit on which the file of that name is open, if any.
void CLOSEFILE(std::string_view name);

} // namespace korvid::cmdline
