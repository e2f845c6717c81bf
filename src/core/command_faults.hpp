// Mistakes in what a command was given, said aloud: an item that names nothing, a file that
// cannot be read or written, a line refused, a word that is no command, an expression that
// cannot be evaluated. Each is one line in the message window, on the console, in the listing
// and (in kvd) on standard error, with the place of the line in its command file, and is
// counted, so that a batch that had any ends with a non-zero status. This is the one road for
// them: whoever finds a line that did not do what it says reports it here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::core {

// Where the line that runs now comes from ("line 12 of RUN.CMD"); empty at the prompt. The
// executor installs the command-file runner's. A program without one (the console programs)
// has no command lines: its evaluation errors are said once each, on standard output.
using PlaceSource = std::string (*)();
void set_place_source(PlaceSource source);

// kvd, where nobody may watch the windows of a batch: every fault and warning goes to standard
// error as well.
void set_faults_to_standard_error(bool on);

// A fault of the command that runs: the text, then " (line 12 of RUN.CMD)" while a command file
// runs, then after_place ("; did you mean NFCR?"). The same text is said once per command line
// (a function evaluated at every node would say it thousands of times); it is counted every
// time it is said.
void report_fault(std::string_view text, std::string_view after_place = {});

// Item k of the command that runs names nothing: " NFCR: item 1 (44) names no curve" followed
// by detail (say what the model has and what the command did instead).
void item_names_nothing(int32_t k, std::string_view what, std::string_view detail = {});

// A warning said the same way (what the command did is not what was likely meant, and the run
// goes on); counted apart from the faults, it does not fail a batch.
void report_warning(std::string_view text);

// A note of the command that runs (what it found or chose): said the same way, so that a
// batch's listing and standard error have it too, and counted as nothing.
void report_note(std::string_view text);

// A command line whose statements after the first include idle ones (a variable named alone,
// its value read by nothing): the line runs as written, and what it left unused is said as a
// warning with the line.
void report_idle_statements(std::string_view line, int32_t idle);

// An error of the expression engine (" TINE: Division by zero"): a fault of the line whose
// expression it is, said with what was being evaluated (see EvaluationScope).
void report_evaluation_fault(std::string_view text);

// A value the expression engine replaced by its rule (a product beyond 1E30 taken as 1E20): a
// warning said with what was being evaluated, once a command line and counted once with it. A
// console program says it once a run: a user function evaluated at every node says it once.
void report_evaluation_warning(std::string_view text);

// What the expression engine evaluates while the scope lives: an item of a command (item > 0,
// keyword) or a whole line (item 0); text is the expression as typed. Only the views are kept:
// the texts must outlive the scope. A quiet scope evaluates an item that its command reads as
// text (a function's program, a file name): an error there is no fault, and is not said.
class EvaluationScope;
namespace detail {
extern const EvaluationScope* g_evaluation_scope; // the innermost
}

class EvaluationScope {
  public:
    // Made for every command line and item: inline.
    EvaluationScope(int32_t item, std::string_view keyword, std::string_view text,
                    bool quiet = false)
        : outer_(detail::g_evaluation_scope), item_(item), keyword_(keyword), text_(text),
          quiet_(quiet) {
        detail::g_evaluation_scope = this;
    }
    ~EvaluationScope() { detail::g_evaluation_scope = outer_; }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

  private:
    const EvaluationScope* outer_;
    int32_t item_;
    std::string_view keyword_, text_;
    bool quiet_;
    friend std::string evaluation_place();
    friend void report_evaluation_fault(std::string_view text);
    friend void report_evaluation_warning(std::string_view text);
};

// A program run (a solver, a tool, an analysis program) that failed or was refused: said in the
// message window, on the console and in the listing as the text stands, and on standard error
// with the line of the file; counted by the caller among the failed runs, not here. A failure
// the caller has just counted (count_program_failure) is said with the line of the file in
// every place, as a fault is.
void report_run_failure(std::string_view text);

// A command hands the model to a program: counted for the account at the end of a batch.
void count_program_start();
int32_t programs_started();
// A program a procedure's RUN statement started that could not start or ended with a code other
// than 0: the account counts it among the failed runs beside those the launchers count.
void count_program_failure();
int32_t programs_failed();

// The faults said in this session.
int32_t fault_count();
// The faults said in this session after which the command did not act (an item the command
// takes another entity in place of, as its rules say — " ...; point 4 is taken" — is a warning,
// not a fault). A line that said one did not run, and the session file does not keep it.
int32_t refusals_said();

// Lines that a program kvd started wrote as warnings (see program_warning_lines): counted with
// the warnings, said already where the program's lines go.
void count_program_warnings(int32_t n);
// Whether a line a program wrote is a warning: it holds the word WARNING (" WARNING: ...",
// "    FLOW WARNING: not converged ...").
bool is_warning_line(std::string_view line);
// The warnings said in this session.
int32_t warning_count();

// A new command line begins: its faults are said again even when an earlier line had them.
// Asked at every line, most of which said nothing: inline.
namespace detail {
extern bool g_said_any; // a text has been said since the last forget_said
void forget_said();
} // namespace detail
inline void new_command_line() {
    if (detail::g_said_any) detail::forget_said();
}

} // namespace korvid::core
