// The hold of a run on its folder's exchange files, and the signals that stop a program as the
// Esc key does.
#pragma once
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace korvid::process {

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
// test (poll_key) gives Esc, the program it runs with run_child is passed the same signal once
// (one that got it already, sent to the whole process group, takes it once), and stop_signal()
// names the signal. This holds for a program that looks at its keys (it has called poll_key,
// or took the signals with take_stop_signals); any other ends at once, as does every program on
// a second signal (files written whole keep what they held; it says so on standard error), and
// the program it runs ends at once with it. The same signal coming again within a second (a
// wrapper sending it to the program and to its process group) is the first stop still: it
// changes nothing. A signal the program's starter set aside (SIGINT of a job in the background,
// SIGHUP under nohup) starts no stop, but ends the program at once as a second one. A program
// started here is told by kStarterGoneSignal when its starter ends (killed included): that is a
// stop when none came, never a second one, and so is a SIGHUP once the starter is gone. A broken pipe (a console nobody reads) fails the
// write and ends nothing. set_arguments installs this.
inline constexpr int kStarterGoneSignal = SIGHUP;
// take false: the program never takes them (the signals keep their default action whatever
// looks at keys).
void take_stop_signals(bool take = true);
// The stop signals are taken only while a program started here runs (it is passed the signal
// and ends its step; the starter then ends); at any other time they end the program at once.
void take_stop_signals_while_programs_run();
// The signal that asked this program to stop, 0 when none came.
int stop_signal();
// SIGINT, SIGTERM, SIGHUP, or "signal N".
std::string signal_name(int signal);
// A program's step loop that stopped on stop_signal(): says on standard error (and where
// set_stop_report says) after which of how many steps it stopped and why: the signal, or its
// starter's end (nothing when no signal came).
void report_stop(std::string_view program, int32_t step, int32_t steps);
// Where report_stop tells a stop besides standard error, which may lead to a starter that is gone.
void set_stop_report(void (*report)(std::string_view line));
// Whether the program that started this one has ended (it was told so).
bool starter_gone();
// What a program does before a signal ends it at once: runs in the signal handler, so only
// async-signal-safe calls; it may write, in `note` (room bytes at most), what it kept (", its
// histories hold 7 steps"), which the line that says the end takes, and returns its length.
using AtOnceRoutine = size_t (*)(char* note, size_t room);
void set_at_once_routine(AtOnceRoutine routine);

// ---- for the program start of this layer ----

// The environment entry that tells a started program it works under this run's hold of the
// current folder ("" when this run holds none).
std::string held_folder_entry();
// The name of that entry's variable (a started program's environment never takes it from ours).
std::string_view held_folder_variable();
// The descriptor of this run's lock on the folder (-1: none), which a program of the run keeps
// open while it runs: the folder stays held by it when its starter is gone (killed), until it
// ends. The variable that names it in the program's environment, and the program's taking of it
// (not passed on to the programs it starts in turn).
int held_lock();
std::string_view held_lock_variable();
void keep_starters_lock();
// Installs the handlers of the stop signals once.
void install_stops();
// Blocks (true) or unblocks the stop signals in the calling thread; threads it starts later
// inherit the block. A program whose deciding thread is not its first blocks them before it
// starts any thread and unblocks them in that thread only, so the handler has always run
// before that thread goes on from where the signal came: taken by another thread, on a loaded
// machine it could run only after the decision.
void hold_stop_signals(bool hold);
// Whether a program started here runs (from its start to its end being seen), and which.
void program_runs(bool runs);
void running_child(pid_t child);
// Whether the program's starter set the signal aside (a program started here gets it so too).
bool set_aside(int signal);
// The key test's first look: the program takes the stop signals unless it said it never does.
void take_stop_signals_at_key_test();
// Passes a stop signal that came to us on to a program we run (once per program): it stops as
// we do, and one that got the same signal already (sent to the process group) takes it once.
void pass_stop_on(pid_t child);

} // namespace korvid::process
