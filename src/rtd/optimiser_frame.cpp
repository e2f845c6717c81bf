// The frame the optimisers share, and the services they take from the program: the key peek,
// the report viewer and the convergence graph.
#include "rtd/optimiser_frame.hpp"

#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "rtd/mop.hpp"
#include "rtd/optimisers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::rtd {

namespace {

bool console_key() { return process::poll_key() >= 0; }

void notepad(std::string_view file) {
    (void)process::run_program("NOTEPAD.EXE", std::string(file));
}

KeyPeek g_peek = console_key;
ReportViewer g_viewer = notepad;
ConvergencePlot g_plot = nullptr;
FinalRun g_final_run = nullptr;
ProgressMessage g_progress = nullptr;

// The comparison table names rows and columns inside the matrix and at most 5 pairs.
bool comparison_usable() {
    const int32_t n = NCOMP();
    if (n < 1 || n > kPairs || IROW2() < IROW1() || IROW1() < 1 || IROW2() > kMopRows) return false;
    for (int32_t k = 1; k <= n; ++k)
        if (!valid_column(ICOMP(3 * k - 2)) || !valid_column(ICOMP(3 * k - 1)) ||
            ICOMP(3 * k) > kMopColumns)
            return false;
    return true;
}

} // namespace

OptimiserSeeds g_seeds;

void reset_optimiser_seeds() { g_seeds = OptimiserSeeds{}; }

void set_key_peek(KeyPeek peek) { g_peek = peek ? peek : console_key; }
void set_report_viewer(ReportViewer viewer) { g_viewer = viewer ? viewer : notepad; }
void set_convergence_plot(ConvergencePlot plot) { g_plot = plot; }
void set_final_run(FinalRun hook) { g_final_run = hook; }
void set_progress_message(ProgressMessage show) { g_progress = show; }

bool key_waiting() { return g_peek(); }

void convergence(int32_t pass, int32_t passes, float criterion, float second, int32_t caption) {
    if (g_plot) g_plot(pass, passes, criterion, second, caption);
}

void show_report(const char* name) { g_viewer(name); }

void final_run() {
    if (g_final_run) g_final_run();
}

void progress_message(int code, std::string_view text) {
    if (g_progress)
        g_progress(code, text);
    else
        core::message(code, text);
}

float* predictions() {
    static float buffer[kPredictionWords];
    return buffer;
}

float* kept_predictions() {
    static float buffer[kPredictionWords];
    return buffer;
}

int32_t compared_points() { return (IROW2() - IROW1() + 1) * NCOMP(); }

bool optimisation_checks(int32_t kind, int32_t count) {
    const char* refusal = nullptr;
    if (!comparison_usable())
        refusal = "Specify data for comparison using COMPAR";
    else if (KCOMP() < 0 || KCOMP() > 7)
        refusal = "Specify criterion 0..7 using CRITER";
    else if (count < 1)
        refusal = "Specify model parameters using PARDEF,PARSET";
    else if (kind >= 3 && !fio::is_open(kind))
        refusal = "Open session file using OPEN";
    // Kinds 0 to 2 run the compartment model: without one every trial would compare columns
    // that nothing computed.
    else if (kind >= 0 && kind <= 2 && !(ActiveModel() > 0 && MODLEN() > 0))
        refusal = "No RTD model has been activated: read one using RM";
    if (refusal) core::message(core::kMsgError, refusal);
    return refusal == nullptr;
}

void open_report(const char* name) {
    (void)fio::close_unit(kOptimiserReport);
    (void)fio::open_text(kOptimiserReport, name, fio::Status::Replace);
}

void select_parameters(const int32_t* entries, int32_t count, Selection& s) {
    s = Selection{};
    for (int32_t l = 0; l < count; ++l) {
        const int32_t k = entries[l];
        if (k < 1 || k > std::min(NP(), kMaxParameters)) continue;
        if (!core::valid_word(PLOC(k)) || REGR(k) < 1) {
            (void)fio::write_fmt(kListing, "(' Parameter number',I3,' is not suitable')", k);
            continue;
        }
        const int32_t j = std::min(s.n + 1, kMaxOptimised) - 1;
        s.n = j + 1;
        ++s.fills;
        s.entry[j] = k;
        s.type[j] = PTYPE(k);
        s.code[j] = REGR(k);
        s.lower[j] = PMIN(k);
        s.upper[j] = PMAX(k);
        s.x0[j] = bound_value(PLOC(k), PTYPE(k));
    }
}

void write_header(const char* word, int32_t n, const float* point) {
    (void)fio::write_line(kListing, "");
    (void)fio::write_line(kListing, " " + std::string(30, '-') + word);
    (void)fio::write_fmt(kListing, "(' No of points',I6,' params',I2)", compared_points(), n);
    (void)fio::write_fmt(kListing, "(15X,8E11.3)", values_of(point, n));
}

bool pass_interrupted(const char* text, int32_t pass, int32_t passes, int32_t ms) {
    (void)fio::write_fmt(kConsole, "(A,I4,' of',I4,'. Press a key to interrupt...')", text, pass,
                         passes);
    process::pause_ms(ms);
    return key_waiting();
}

void store_point(const Selection& s, const float* point) {
    for (int32_t j = 0; j < s.n; ++j) {
        const int32_t w = PLOC(s.entry[j]);
        if (!core::valid_word(w)) continue;
        // An integer entry keeps the value its evaluation used (the model rounds it).
        if (s.type[j] == 1)
            core::setr(w, point[j]);
        else if (s.type[j] == 2)
            core::seti(w, round_int(point[j]));
        else
            core::seti(w, truncate_int(point[j]));
    }
}

void restore_predictions(const float* kept) {
    const int32_t n = std::clamp(NCOMP(), 0, kPairs);
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t c = ICOMP(3 * k - 2);
        if (!valid_column(c)) continue;
        for (int32_t r = std::max(IROW1(), 1); r <= std::min(IROW2(), kMopRows); ++r)
            core::MOP(r, c) = kept[(r - 1) + kMopRows * (k - 1)];
    }
}

void close_and_show(const char* name) {
    (void)fio::close_unit(kOptimiserReport);
    show_report(name);
}

void stop_said(std::string_view name, bool converged, std::string_view how) {
    if (converged)
        listing_and_console(" " + std::string(name) + " converged: " + std::string(how));
    else
        core::report_warning(" WARNING " + std::string(name) + " stopped: " + std::string(how));
}

void criterion_named() {
    static const char* const kNames[8] = {
        "the mean absolute deviation, sum w|m-d| / N",
        "the mean relative deviation, sum w|m-d|/q / N",
        "the root mean square deviation, sqrt(sum w(m-d)**2 / N)",
        "the root mean square relative deviation, sqrt(sum w((m-d)/q)**2 / N)",
        "the time-weighted absolute deviation, sum w dt|m-d|",
        "the time-weighted relative deviation, sum w dt|m-d|/q",
        "the time-weighted root of squares, sqrt(sum w dt(m-d)**2)",
        "the time-weighted root of relative squares, sqrt(sum w dt((m-d)/q)**2)"};
    const int32_t k = KCOMP();
    if (k < 0 || k > 7) return;
    listing_and_console(" SSQ is criterion " + std::to_string(k) + " of CRITER: " + kNames[k] +
                        " (m model, d data, w weight, q max(|m|,|d|), N compared points)");
}

float relative_change(float before, float after) {
    const float scale = std::max(std::fabs(before), std::fabs(after));
    return scale > 0.0f ? std::fabs(before - after) / scale : 0.0f;
}

void listing_and_console(std::string_view line) {
    (void)fio::write_line(kListing, line);
    (void)fio::write_line(kConsole, line);
}

} // namespace korvid::rtd
