// Starting programs and the command interpreter, pauses, the beep and the program's arguments.
#pragma once
#include "platform/process/run_guard.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::process {

// Starts a program with the given command line (split at blanks, double quotes grouping; no
// shell) in the current folder and waits; its exit code, 128 + the signal when a signal ended
// it, or -1 when it cannot start. A name without a folder is looked for in the current folder,
// then beside the running program, then along PATH; names match without regard to case and a
// trailing ".EXE" may be left off on disk. Output buffered for open units is written first.
// Every program started here ends when the starting program ends, however that ends (killed
// included): none is left running behind it.
int run_program(const std::string& path, const std::string& command_line);

// How a started program ended.
struct ChildEnd {
    bool started = false; // false: it could not be started (not found, not executable)
    bool exited = false;  // it ended by exit(), with `code`
    int code = -1;        // its exit code, 128 + the signal when a signal ended it, -1 unstarted
    int signal = 0;       // the signal that ended it, 0 when it exited
    std::string errors;   // the end of what it wrote on its standard error (last lines, 4 KB)
    std::string refused;  // not started because the folder is another run's: why (hold_folder)
    bool ok() const { return exited && code == 0; }
};

// Whole lines a started program wrote on its standard output, in the order written: each call
// hands over those that came since the last one.
using OutputLines = std::function<void(const std::vector<std::string>& lines)>;

// Keys the starting program passes on to a program it runs: keys pressed in its own windows
// while it waits for the program. `take` is called on the starting thread and never waits: the
// bytes of the keys that came since it was last called, whole keys only. `untaken` gets, once
// the program has ended, the bytes it never read, oldest first, so that they are not lost.
struct KeyFeed {
    std::function<std::string()> take;
    std::function<void(const std::string& bytes)> untaken;
};

// run_program, telling how the program ended, for a program of the run (a solver, a tool): it
// works under the run's hold of the folder and keeps it while it runs, and when the starting
// program ends first (killed included) it is told so (run_guard.hpp): it ends its step, puts its
// files in place and ends, the folder held until then. Its standard error still reaches ours as
// it comes, and its last lines are kept in the result. With `shown`, its standard output is read
// on a thread of its own as it comes (the program never waits for the reader), passed on to
// ours as before, and handed to `shown` on the calling thread in batches of whole lines while
// the program runs. Its standard input stays ours: a key typed there still reaches it. With
// `keys`, the keys of the feed reach the program's key test (poll_key) too, ahead of its
// standard input: those waiting when it starts before it can first look, later ones within a
// few hundredths of a second.
ChildEnd run_child(const std::string& path, const std::string& command_line,
                   const OutputLines& shown = nullptr, const KeyFeed& keys = {});

// Runs a line through the operating system's command interpreter (/bin/sh -c) and waits; its
// exit code, or -1 when the interpreter cannot start.
int run_command(const std::string& line);

// Sleeps for the given milliseconds.
void pause_ms(int ms);

// The console pause: waits for a line on the console unit (standard input unless kvd bound it);
// false when no line can come (end of input), so that a batch run never hangs.
bool console_pause();

// The key test of the console programs: the code (0..255) of one key waiting, taken without
// echo and without Enter; -1 at once when none is. The keys the starting program passes on
// (run_child) come first, then standard input (a terminal, or whatever it was given).
int poll_key();

// A beep of a frequency (Hz) and duration (ms). There is no sound device: it does nothing and
// returns at once.
void beep(int frequency, int duration_ms);

// The program's arguments, as main received them; installs the stop signals (run_guard.hpp).
// A check set before (set_start_check: what the program was to be given before it started could
// not be had) runs first, and may end the program.
void set_arguments(int argc, char** argv);
void set_start_check(void (*check)());
// What the program says last when memory or a thread it cannot have ends it (kvd: its batch's
// account), after the line that says so.
void set_last_words(void (*words)());
int argument_count();        // without the program name
std::string argument(int i); // 1-based; "" when there is no such argument
// The program's own name (the file name it was started by), "the program" when not known.
std::string program_name();

} // namespace korvid::process
