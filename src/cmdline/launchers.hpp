// The launchers that hand the model to a console program through $KALVEN.BIN, start it from
// kvd's own installation, read the model back and judge the run; and the viewers that open a
// work file in the user's editor and read the two matrix files back.
#pragma once

#include "platform/process/process.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korvid::cmdline {

// What the launchers need of libraries that stand above this one. Each hook is optional: without
// it that step is left out.
struct LauncherServices {
    void (*checkres)() = nullptr;          // the results check drawn after a successful solve
    void (*telvar_in_process)() = nullptr; // the compartment-model runner run in this process
    // The keys the user presses while a program runs, which are that program's (its key test
    // reads them, so that Esc in kvd's console window stops a solve after its step).
    process::KeyFeed program_keys;
};
LauncherServices& launcher_services();

// The folder the programs are started from: kvd's own installation (the folder of the running
// program), or what PATH.CFG in the folder kvd starts in names (read at start-up). The path a
// model file carries (InstallPath) never chooses what runs. Tests point it at a folder of
// their own.
const std::string& install_folder();
void set_install_folder(std::string folder);
// What is put in front of a program's name, as it is: a folder ends in '/'.
void set_install_prefix(std::string prefix);

// Starts <install folder><program> with an empty command line in the current folder and waits:
// the exit code, kNotStarted when it cannot start. A program that cannot start, ends with another
// code than 0 or is ended by a signal is a failed run, reported as the exchange reports it.
// reads_back names the files of the program that the caller reads after it: a file the program
// did not make or replace in this run (one left by an earlier run, because this one could not
// write it) is never taken for its result: the run is a failed run too, and the code
// kNotWritten.
inline constexpr int kNotStarted = -1, kNotWritten = -2;
int start_installed(std::string_view program,
                    std::initializer_list<std::string_view> reads_back = {});

// A program that an extra command of the setup file names, started from its own place with the
// model handed over in $KALVEN.BIN and read back as for the tool programs: only from a program
// that ended well and wrote the file back in this run; otherwise the model stays as it was and
// the failed run is reported and counted. What a program that ended well wrote on its standard
// error (a warning) reaches the console and the listing. True when the model came back.
bool run_setup_program(const std::string& program);

// Every program started (its start is counted for the account, with the lines it wrote as
// warnings) goes through one place here.
// The number of program runs that failed in this session: the write of $KALVEN.BIN refused, a
// program that could not start, stopped on an error or was killed, did not write its model
// back, or left a model that cannot be read; a program of start_installed that failed. In each
// case the model stayed as it was before the run and the failure was reported in the message
// window, on the console and in the listing.
int32_t failed_runs();
// A run refused before any program started (the model check refused a SOLVE, a method the
// runner cannot use): no program started nor failed, but a session whose SOLVE never ran does
// not end as if it had.
void count_refused_run();
int32_t refused_runs();

// The account of a batch, as it ends it (" End of RUN.CMD: 12 lines run, 0 refused, 0 warnings,
// 1 program started, 0 failed"): the lines run and refused, the warnings, the programs started
// and the runs that failed.
std::string batch_account(std::string_view file);

// The solver run (KALVEND for the keyword DSOLVE, KALVENP for PSOLVE, else KALVEN).
void KALVEN();
// The compartment-model runner; in this process when FAST is 1.
void TELVAR();
// The boxing program; $BRAXEL.BIN is left open on unit 6 afterwards.
void BRAXEL();
// The detector programs: DORVEX, or DORVEX1 for one row chosen by item 2n+6 (n = item 5).
void DORVEX();
// The mesh program of the keyword: MCT GRELTAN, MPT PELDRIN, MND ZENTIK, MRG VOSKAM.
void MOBREX();

// Stand-ins of NOTEPAD.EXE and EXCEL.EXE: $VISUAL, else $EDITOR, else xdg-open, with the file as
// its argument; waits. The exit code, or -1 when nothing could start.
int start_viewer(std::string_view file);

// The observation matrix edited as text in the user's editor and read back (the argument, the
// menu item's state, is ignored).
void MOBXOPED(int32_t state);
void RUNEXCEL(int32_t state);
// Result, journal and regression files shown in the editor.
void RUNOUT(int32_t state);
void RUNTEP(int32_t state);
void RUNJOU(int32_t state);
void RUNREG(int32_t state);
void RUNREG2(int32_t state);

} // namespace korvid::cmdline
