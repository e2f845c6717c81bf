// Starting programs and the command interpreter, pauses, the beep and the program's arguments.
#pragma once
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

// run_program, telling how the program ended. Its standard error still reaches ours as it
// comes, and its last lines are kept in the result. With `shown`, its standard output is read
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

// ---- One folder, one run ----
// The exchange files of a folder ($KALVEN.BIN, $BRAXEL.BIN, the programs' .DAT and .OUT files)
// have fixed names, so two runs in one folder would meet there. A run holds the folder from the
// first program it starts (or the first exchange file it writes, see hold_folder) to its own
// end (let_folder_go): an advisory lock on kFolderLock in the folder, which the kernel lets go
// however the process ends, killed included. A second run waits for it and says so (folder notice),
// or, with KORVID_NO_WAIT set (not "0"), is refused. The programs a holder starts work under its
// hold. Runs in different folders never wait for one another.
inline constexpr const char* kFolderLock = "$KORVID.LCK";
inline constexpr const char* kNoWaitVariable = "KORVID_NO_WAIT";

// Takes the current folder for this run, waiting while another run holds it; "" when it is
// held (at once when this process or its starter holds it already), else why not: another
// run holds it and waiting was not asked for, or a stop signal came while waiting. A folder
// whose lock file cannot be made (a read-only folder, where no exchange file can be written
// either) is taken without a lock.
std::string hold_folder();
// The end of the hold, at the end of the run: the lock file is taken away (a run that ends
// otherwise, killed, leaves it; the next run takes it as it is).
void let_folder_go();
// Whether this process holds the current folder (or works under its starter's hold).
bool folder_held();
// Whether hold_folder refused this run the folder: a batch stops there.
bool folder_refused();
// The name of this run that a run waiting for the folder is shown ("problem FA").
void set_folder_holder(std::string name);
// Where a run that has to wait says so (kvd: its console); standard error when not set.
void set_folder_notice(std::function<void(std::string_view line)> notice);

// ---- Stopping on a signal ----
// SIGINT, SIGTERM and SIGHUP ask the program to stop as the Esc key does: from then on the key
// test (poll_key) gives Esc, a program started with a key feed (run_child) is handed Esc among
// its keys, and stop_signal() names the signal. This holds for a program that looks at its keys
// (it has called poll_key, or took the signals with take_stop_signals); any other ends at once,
// as does every program on a second signal (files written whole keep what they held).
// set_arguments installs this.
void take_stop_signals();
// The signal that asked this program to stop, 0 when none came.
int stop_signal();
// SIGINT, SIGTERM, SIGHUP, or "signal N".
std::string signal_name(int signal);
// A program's step loop that stopped on stop_signal(): says on standard error after which of
// how many steps it stopped (nothing when no signal came).
void report_stop(std::string_view program, int32_t step, int32_t steps);

// The program's arguments, as main received them; installs the stop signals (above).
void set_arguments(int argc, char** argv);
int argument_count();        // without the program name
std::string argument(int i); // 1-based; "" when there is no such argument

} // namespace korvid::process
