// The optimisers that fit chosen parameter-table entries of a model to measured columns of the
// observation matrix: Marquardt-Levenberg with a grid and golden-section pre-search, SOMA,
// Nelder-Mead simplex and random search. Each writes its report file and has it shown.
#pragma once
#include <cstdint>
#include <string_view>

namespace korvid::rtd {

// Model kind: 0 impulse response, 1 response to the stimulus columns, 2 integration from the
// INI state (the compartment model); 3 and above the unit of a command file opened by OPEN.

// Marquardt-Levenberg driver: checks, selection of up to 8 parameters (codes 1..3) and one
// scan parameter (code >= 4), one OPGSML run per scan step, final evaluation of the best point.
// criterion receives the best criterion of each run; SCOMP holds the best at the end.
void OPTIMA(int32_t kind, const int32_t* entries, int32_t count, int32_t iterations,
            float& criterion);

// The Marquardt-Levenberg core on n parameters (arrays of 8, in selection order): nlin of code
// 1 (their positions in lin), nglob of code 3 (positions in glob). values is the trial point,
// best the best point (the start values on entry); Y and YBEST are the model columns of the
// last and of the best evaluation (8192 x 5 each); best_criterion the best criterion.
void OPGSML(int32_t kind, int32_t n, int32_t nlin, int32_t nglob, int32_t iterations,
            float lambda_up, float lambda_down, int32_t scaling, const int32_t* entries,
            const int32_t* lin, const int32_t* glob, const int32_t* types, const int32_t* codes,
            const float* relax, float* values, float* best, const float* lower, const float* upper,
            float* Y, float* YBEST, float& best_criterion);

// Self-organising migration: a population of at most 6 specimens walking toward the leader.
void SOMA(int32_t kind, const int32_t* entries, int32_t count, int32_t loops, float& scomp,
          int32_t specimens, float prt, float step, float mass, float weight);

// Nelder-Mead simplex on at most 5 parameters; n1d above 3 builds the first simplex by
// one-dimensional scans of nit steps.
void NELDER(int32_t kind, const int32_t* entries, int32_t count, int32_t nit, int32_t n1d,
            float expansion, float contraction, float reduction, float& scomp);

// Uniform random samples of the parameters' box.
void RANDM(int32_t kind, const int32_t* entries, int32_t count, int32_t ntrial, float& scomp);

// The optimisers' seed words as at program start (the shared generator has its own reset).
void reset_optimiser_seeds();

// ---- services of the programs that link the library -----------------------------------------

// Whether a key is waiting (it is not taken). kvd passes its keyboard peek; by default a key
// waiting on a console program's terminal.
using KeyPeek = bool (*)();
void set_key_peek(KeyPeek peek);

// Shows a report file and waits until the user closes it; by default NOTEPAD.EXE is started
// with the file's name.
using ReportViewer = void (*)(std::string_view file);
void set_report_viewer(ReportViewer viewer);

// The convergence graph: pass, passes, criterion, second value, caption switch (0 lambda,
// otherwise leader index); by default nothing is drawn.
using ConvergencePlot = void (*)(int32_t pass, int32_t passes, float criterion, float second,
                                 int32_t caption);
void set_convergence_plot(ConvergencePlot plot);

// Told as an optimiser starts the model run of the point it ends with, whose pictures are those
// the fit leaves; by default nobody is told.
using FinalRun = void (*)();
void set_final_run(FinalRun hook);

// Shows a line of a fit's progress that the next message replaces before the fit ends (kvd's
// message window); by default core::message.
using ProgressMessage = void (*)(int code, std::string_view text);
void set_progress_message(ProgressMessage show);

} // namespace korvid::rtd
