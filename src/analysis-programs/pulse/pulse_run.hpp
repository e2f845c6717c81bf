// What the two pressure-pulse programs share: the elastic tube of the command's items, the
// model-exchange protocol, the observation-matrix samples and the end of a run.
#pragma once
#include "core/unit_numbers.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::analysis {

using core::units::kModelBin;              // $KALVEN.BIN
inline constexpr int kPulseReportUnit = 2; // $PULSE.OUT, $WAVLOR.OUT
inline constexpr int kPulseGridUnit = 3;   // and the two after it: $T0001.OUT to $T0003.OUT

// The thin-walled elastic tube of items 1 to 8 and what follows from it (double precision).
struct Tube {
    float R = 0, h = 0, H = 0, L = 0, E = 0, nu = 0, mu = 0, rho = 0;
    double A = 0;  // cross-section
    double Cw = 0; // area compliance dA/dp of the wall
    double a = 0;  // pulse velocity
};
Tube tube_from_items();
// The message that refuses a tube whose items give no wave (a wall without stiffness, a liquid
// without density, an item that is not a number ...), naming the first such item; empty when
// the tube can be computed.
std::string tube_refused(const Tube& t);

enum class PulseStart {
    Ready,         // model read, ENDC 0, the first console texts written
    NoModelFile,   // $KALVEN.BIN cannot be opened: nothing is read or written back
    Unreadable,    // the model reader refused the file: it stays as it was
    OutputRefused, // a file the run writes cannot be written: nothing is written
};
// Sets ENDC to -1, reads the model from $KALVEN.BIN, opens the report file and the grid files
// (outputs of the program frame, all of them before any step) and sets ENDC to 0; writes
// " <program> read $KALVEN.BIN successfully [<problem>]" and the key hint. A model file that
// cannot be opened or read, and an output that cannot be written, is reported on standard
// error.
PulseStart start_pulse_run(std::string_view program, const char* report);
// The same; when there is no model to work on, the grid files without rows and the exit code
// of a run whose model was not read; when an output cannot be written, the exit code of a failed
// run. 0 when the run goes on.
int begin_pulse_run(std::string_view program, const char* report);

// The console's final time and step count, and the report's first seven lines: line1, an
// empty line, the tube, the grid and time, an empty line, line6, the pulse velocity.
void write_run_header(std::string_view line1, std::string_view line6, const Tube& tube, int32_t nx,
                      float tmax, int32_t nt);

// The three grids of a run: flowrate, pressure and relative flowrate, row k of grid g at
// grid[g] + k * stride, nx values per row.
struct PulseGrids {
    int32_t nx = 0, rows = 0, stride = 0;
    const double* grid[3] = {};
};
// The grids held in one array grid[3][rows][points], cleared.
PulseGrids clear_grids(double* first, int32_t rows, int32_t points);
// Writes $T0001.OUT to $T0003.OUT, open since the start, with the pressure-pulse titles and puts
// them in place.
void write_pulse_grids(const PulseGrids& g);

// The observation points: point m * (nx div 5), m = 1..4 (1-based).
int32_t sample_point(int32_t m, int32_t nx);
// Row k of the observation matrix: time in C1, pressure at the four points in C2..C5 and
// flowrate in C6..C9, each rounded to single precision; " Time [s]=" on the console.
void store_samples(int32_t k, float time, int32_t nx, const double* pressure,
                   const double* flowrate);

// A run that cannot give a result (items it cannot use, values that are no longer finite): the
// message on the console, on standard error and in the report, the model file left as it was
// given, grid files without rows. The exit code of a failed run.
int fail_pulse_run(std::string_view message);

// The message of a run whose values stopped being finite in time step n.
std::string not_finite(int32_t n, float time);
// Whether every value of the n points of both arrays is finite.
bool finite_state(int32_t n, const double* a, const double* b);

// A key pressed on the console stops the run after its current step: ENDC gets its code.
bool key_stop();

// The end of a run: " Exit from PULSE, writing $KALVEN.BIN", the report's closing lines, NTC,
// the column kinds 10 to 17 and their names, the grid files, and the model written back when
// every other file of the run was.
void end_pulse_run(PulseGrids g, int32_t nx, int32_t rows, float H);

} // namespace korvid::analysis
