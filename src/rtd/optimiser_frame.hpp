// What the optimisers share: the checks, the selection of the optimised parameters, the
// report file, the header, the pass line with its key test, the storage of the result and the
// display of the report.
#pragma once
#include "core/unit_numbers.hpp"
#include "rtd/compartment_model.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::rtd {

using core::units::kConsole;
using core::units::kListing;
using core::units::kOptimiserReport;

// The optimised parameters, in list order: table entry, type, code, bounds, start value.
struct Selection {
    int32_t n = 0;     // places filled (at most 8)
    int32_t fills = 0; // times a place was filled (an entry after the eighth refills place 8)
    int32_t entry[kMaxOptimised] = {}, type[kMaxOptimised] = {}, code[kMaxOptimised] = {};
    float lower[kMaxOptimised] = {}, upper[kMaxOptimised] = {}, x0[kMaxOptimised] = {};
};

// The checks before an optimisation, each with its message: a usable comparison table, an
// entry list, and an open file for a command-file model. False when one fails.
bool optimisation_checks(int32_t kind, int32_t count);
// Opens the report file on unit 35 in the current folder, replacing its content.
void open_report(const char* name);
// The listed entries with a bound word and a code of 1 or more (the others get the listing
// line " Parameter number nnn is not suitable").
void select_parameters(const int32_t* entries, int32_t count, Selection& s);
// The four header lines in the listing file, with the point's n values.
void write_header(const char* word, int32_t n, const float* point);
// The pass line on the console, the pause of ms, and whether a key is waiting.
bool pass_interrupted(const char* text, int32_t pass, int32_t passes, int32_t ms);
// The point into the bound words: real for type 1, rounded for type 2 as the evaluation rounds
// it, truncated to an integer for any other type.
void store_point(const Selection& s, const float* point);
// Rows IROW1..IROW2 of each pair's model column from the kept predictions.
void restore_predictions(const float* kept);
// Closes the report and has it shown.
void close_and_show(const char* name);

// Compared values: (IROW2 - IROW1 + 1) * NCOMP.
int32_t compared_points();
// A key is waiting (the key peek of the program).
bool key_waiting();
// The convergence graph (nothing when no graph is installed).
void convergence(int32_t pass, int32_t passes, float criterion, float second, int32_t caption);
// Has a report file shown and waits.
void show_report(const char* name);
// The model run of the point an optimiser ends with comes next (the final-run hook).
void final_run();
// A line of the fit's progress (the progress-message service).
void progress_message(int code, std::string_view text);
// A line on the listing file and the console window.
void listing_and_console(std::string_view line);

// How an optimisation ended, after its final line: "NAME converged: how" in the listing and the
// console, or, where it did not converge, a warning "WARNING NAME stopped: how" (counted).
void stop_said(std::string_view name, bool converged, std::string_view how);
// The line that names the criterion the final line calls SSQ (the one of CRITER).
void criterion_named();
// The relative change of a criterion from before to after (0 when both are 0).
float relative_change(float before, float after);
// The tolerance of that change below which a fit counts as converged, and the number of passes
// it is measured over.
inline constexpr float kConvergedChange = 1.0e-4f;
inline constexpr int32_t kConvergedPasses = 3;

// The seed words of the optimisers' random numbers, 0 when the program starts; each optimiser
// passes only its own, so each sequence continues from run to run.
struct OptimiserSeeds {
    int32_t soma = 0, nelder = 0, random = 0;
    uint32_t ml = 0;
};
extern OptimiserSeeds g_seeds;

// The two prediction buffers of the criterion (8192 x 5 each): current and kept.
float* predictions();
float* kept_predictions();

// n values of a point, as a format argument.
inline std::span<const float> values_of(const float* p, int32_t n) {
    return {p, size_t(n < 0 ? 0 : n)};
}

} // namespace korvid::rtd
