// The model file of a solver run, journalled records and the stop on a fatal error.
#include "solver/run_control.hpp"

#include "platform/process/run_guard.hpp"

#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "core/run_status.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvid::solver {

namespace {
FatalStopHook g_hook = nullptr;

// kvd reads a program's own error from its standard error.
void to_standard_error(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    std::fflush(stderr);
}
} // namespace

void set_fatal_stop_hook(FatalStopHook hook) { g_hook = hook; }

void journal(std::string_view record) {
    fio::write_line(fio::kConsole, record);
    fio::write_line(kLogUnit, record);
}

namespace {

// A record for the log and standard error, where kvd reads what a program says; the console
// too unless it has it already.
void report(std::string_view line, bool console) {
    if (console) fio::write_line(fio::kConsole, line);
    fio::write_line(kLogUnit, line);
    to_standard_error(line);
}

// The worst of the run's measured solves, and the phases already warned of their sensitivity.
struct Reached {
    int32_t solves = 0;
    double residual = 0;
    std::string phase;
    int32_t most_steps = 0;
    int32_t again = 0;      // solves eliminated again in double precision
    std::string again_said; // phases whose first such solve the listing has
    std::string warned;
    int32_t max_front = 0; // the largest front of the run's solves, of `front_of` equations
    int32_t front_of = 0;
    int64_t store_words = 0; // the largest store a solve used
} g_reached;

// What can keep more digits in the flow phase depends on its elements: LAMBDA only where a
// formulation reads it (FLOW2D 2, 4 and 5, FLOW3D); the forms of one pressure each (the linear
// triangle and the bilinear quadrilateral of formulation 1) lock, and only another form helps.
enum class FlowRemedy { Lambda, Form, Other };
FlowRemedy flow_remedy() {
    bool locking = false;
    const int32_t ne = std::clamp<int32_t>(core::NE, 0, core::kMaxElements);
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t g = core::egroup_of(e);
        const int32_t kind = core::EGTAB(g, core::kEgEname), type = core::EGTAB(g, core::kEgType);
        if (kind == kFLOW3D || (kind == kFLOW2D && (type == 2 || type == 4 || type == 5)))
            return FlowRemedy::Lambda;
        const int32_t mue = core::MUE(e);
        locking = locking || (kind == kFLOW2D && type == 1 && (mue == 4 || mue == 5));
    }
    return locking ? FlowRemedy::Form : FlowRemedy::Other;
}

constexpr const char* kFormAdvice =
    "    Elements of one pressure each (MUE 4 or 5, formulation 1) lock the flow: take 6-node "
    "triangles or 8- or 9-node quadrilaterals, the pressure at their corners.";

// Phases that ran out of iterations unconverged: how often, and those already warned.
struct RanOut {
    int32_t times = 0;
    std::string warned;
} g_ran_out;

// True the first time phase `ph` is named in `warned` (phase names blank-separated), which then
// holds it: a warning is given once per phase and run, its next solves being alike.
bool first_time(std::string& warned, std::string_view ph) {
    if (warned.find(ph) != std::string::npos) return false;
    warned += std::string(ph) + " ";
    return true;
}

} // namespace

void solve_failed(std::string_view ph, std::string_view routine, int32_t mode,
                  felib::FrontStatus status) {
    if (const std::string own = felib::last_front_error(); !own.empty()) report(own, false);
    if (const std::string advice = felib::front_failure_advice(status); !advice.empty())
        report(advice, true);
    fatal_stop(fio::fmt("(4X,A,' ERROR: ',A,'(',I1,') found no solution (status',I2,"
                        "'), the run stops.')",
                        ph, routine, mode, int32_t(status)));
}

void solve_reached(std::string_view ph, std::string_view routine, bool flow,
                   const felib::FrontAccuracy& acc) {
    const int32_t steps = std::min<int32_t>(acc.steps, 99);
    if (!acc.owed) {
        report(fio::fmt("(4X,A,1X,A,'(0) lost digits: residual',E10.3,' after',I3,' refinements"
                        "; the answer may be off by',E10.3,' of its largest value')",
                        ph, routine, acc.residual, steps, acc.bound),
               true);
        const FlowRemedy remedy = flow ? flow_remedy() : FlowRemedy::Other;
        if (remedy == FlowRemedy::Lambda)
            report(fio::fmt("('    Give the flow phase a smaller LAMBDA (now',E10.3,'): its "
                            "equations keep no digits in double precision either.')",
                            float(LAMBDA)),
                   true);
        else if (remedy == FlowRemedy::Form)
            report(kFormAdvice, true);
        else
            report("    Hold a fixed or transfer DOF on every part of the model: its equations "
                   "keep no digits in double precision either.",
                   true);
        fatal_stop(fio::fmt("(4X,A,' ERROR: ',A,'(0) lost the digits of its solution, the run "
                            "stops.')",
                            ph, routine));
    }
    if (acc.eliminated_again) {
        // Said in the listing the first time in a phase and run, its next solves being alike.
        const std::string why =
            std::isfinite(acc.initial_error)
                ? fio::fmt("('single precision''s error',E10.3)", acc.initial_error)
                : std::string("single precision found no pivot");
        // A solve that never ran in single precision says so rather than the error of the
        // solve that decided it.
        const std::string line =
            acc.double_from_start
                ? fio::fmt("(4X,A,1X,A,'(0) eliminated in double precision from the start, as "
                           "the solve before it: residual',E10.3,' after',I3,' refinements')",
                           ph, routine, acc.residual, steps)
                : fio::fmt("(4X,A,1X,A,'(0) eliminated again in double precision (',A,'): "
                           "residual',E10.3,' after',I3,' refinements')",
                           ph, routine, why, acc.residual, steps);
        if (first_time(g_reached.again_said, ph))
            report(line, true);
        else
            journal(line);
    } else if (acc.steps > 0 || acc.initial_error > 0)
        journal(fio::fmt("(4X,A,1X,A,'(0) residual',E10.3,' after',I3,' refinements; error "
                         "before them',E10.3)",
                         ph, routine, acc.residual, steps, acc.initial_error));
    else
        journal(fio::fmt("(4X,A,1X,A,'(0) residual',E10.3)", ph, routine, acc.residual));
    {
        const felib::FrontInfo fi = felib::last_front_info();
        journal(fio::fmt("(4X,A,1X,A,'(0) largest front',I7,' equations of',I9,'; store',A,"
                         "' words')",
                         ph, routine, fi.max_front, fi.eliminated, whole(fi.store_words, 11)));
        if (fi.max_front > g_reached.max_front) {
            g_reached.max_front = fi.max_front;
            g_reached.front_of = fi.eliminated;
        }
        g_reached.store_words = std::max(g_reached.store_words, fi.store_words);
    }
    // Once a phase and run: the next solves of the phase are alike.
    if (acc.sensitive && first_time(g_reached.warned, ph)) {
        report(fio::fmt("(' WARNING ',A,': ill-conditioned; the answer may be off by up to',E10.3,"
                        "' of its largest value')",
                        ph, acc.bound),
               true);
        const FlowRemedy remedy = flow ? flow_remedy() : FlowRemedy::Other;
        report(remedy == FlowRemedy::Lambda
                   ? fio::fmt("('    A smaller LAMBDA (now',E10.3,') keeps more digits.')",
                              float(LAMBDA))
               : remedy == FlowRemedy::Form ? std::string(kFormAdvice)
                                            : std::string("    Fewer, larger elements keep more "
                                                          "digits."),
               true);
    }
    ++g_reached.solves;
    if (!(acc.residual <= g_reached.residual) || g_reached.solves == 1) {
        g_reached.residual = acc.residual;
        g_reached.phase = std::string(ph);
    }
    g_reached.most_steps = std::max(g_reached.most_steps, acc.steps);
    if (acc.eliminated_again) ++g_reached.again;
}

void iterations_ran_out(std::string_view ph, int32_t nit, std::string_view residuals) {
    ++g_ran_out.times;
    if (!first_time(g_ran_out.warned, ph)) return;
    report(fio::fmt("(' WARNING ',A,': not converged in',A,' iterations; the results are the "
                    "last one''s, residuals',A)",
                    ph, whole(nit, 4), residuals),
           true);
}

void report_line(std::string_view line) { report(line, true); }

std::string whole(int64_t value, int32_t width) {
    std::string text = std::to_string(value);
    if (int32_t(text.size()) < width) text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

int32_t run_item(int32_t k) {
    const int32_t v = core::ItemInt(k);
    if (const std::string fault = core::item_range_fault(k, v); !fault.empty()) fatal_stop(fault);
    return v;
}

void residual_summary() {
    if (g_ran_out.times > 0)
        report(fio::fmt("(' Iterations that ended unconverged:',I7,' (',A,')')", g_ran_out.times,
                        std::string_view(g_ran_out.warned).substr(0, g_ran_out.warned.size() - 1)),
               true);
    if (g_reached.solves == 0) return;
    report(fio::fmt("(' Residual of the solutions: largest',E10.3,' (',A,') of',I7,', refined "
                    "at most',I3,' times')",
                    g_reached.residual, g_reached.phase, g_reached.solves,
                    std::min(g_reached.most_steps, 99)),
           true);
    report(fio::fmt("(' Largest front of the solutions:',I7,' equations of',I9,'; store',A,"
                    "' words')",
                    g_reached.max_front, g_reached.front_of, whole(g_reached.store_words, 11)),
           true);
    if (g_reached.again > 0)
        report(fio::fmt("(' Solutions eliminated again in double precision:',I7)", g_reached.again),
               true);
}

void refuse_time_settings(float start, float step) {
    const char* names[2] = {"start time", "time step"};
    const float values[2] = {start, step};
    for (int32_t i = 0; i < 2; ++i)
        if (!std::isfinite(values[i]))
            fatal_stop(fio::fmt("(' ERROR the ',A,' is',E10.3,', not a finite number: the run "
                                "stops.')",
                                names[i], values[i]));
}

ModelFile read_model_file(int32_t& error) {
    // Every solver's run starts here: from now on a stop signal ends it after its time step,
    // as a key does, however early it comes (before the first look at the keys, too). Where it
    // stopped is in its log as well: its standard error may lead to a starter that is gone.
    process::take_stop_signals();
    process::set_stop_report([](std::string_view line) { fio::write_line(kLogUnit, line); });
    error = 0;
    if (!fio::open_binary(kModelBin, kModelFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        to_standard_error(" ERROR: $KALVEN.BIN cannot be opened");
        return ModelFile::CannotOpen;
    }
    std::string why;
    core::READBIN(kModelBin, error, &why);
    if (error == 0) return ModelFile::Read;
    const std::string line =
        fio::fmt("(' ERROR reading $KALVEN.BIN (code',I9,'), the file is left as it was.')", error);
    fio::write_line(fio::kConsole, line);
    fio::write_line(fio::kConsole, " " + why);
    to_standard_error(line);
    to_standard_error(" " + why);
    return ModelFile::Unreadable;
}

// The model is written out before the histories are put in place, and itself put in place after
// them: a model that cannot be written (a full disk) stops the run with the histories as they
// were, so the histories never hold a run whose model kvd refuses.
void write_model_file() {
    fio::IoStatus st = fio::open_binary(kModelBin, kModelFile, fio::Status::Rewrite);
    if (st.ok() && !core::WRITEBIN(kModelBin, 0)) st = fio::close_unit(kModelBin);
    if (!st.ok()) write_stop(" ERROR: " + st.message);
    for (int u : {kOutUnit, kTepUnit})
        if (st = fio::close_unit(u); !st.ok()) write_stop(" ERROR: " + st.message);
    if (st = fio::close_unit(kModelBin); !st.ok()) write_stop(" ERROR: " + st.message);
    // A run a signal stopped did not end: its files hold the steps it made, and its status says
    // so as a shell's would (kvd counts it failed), though it ended in order.
    if (const int sig = process::stop_signal(); sig != 0) {
        close_run_units();
        std::exit(core::kExitStopBase + sig);
    }
}

void close_run_units() {
    for (int u : {kOutUnit, kTepUnit, kLogUnit, kModelBin, kBoxUnit}) (void)fio::close_unit(u);
}

namespace {
[[noreturn]] void stop_run(std::string_view message, StopNote where, int code);
} // namespace

void fatal_stop(std::string_view message, StopNote where) {
    stop_run(message, where, core::kExitSolverFailed);
}

void write_stop(std::string_view message) {
    stop_run(message, StopNote::Both, core::kExitNotWritten);
}

namespace {
void stop_run(std::string_view message, StopNote where, int code) {
    if (where == StopNote::Both || where == StopNote::Console)
        fio::write_line(fio::kConsole, message);
    if (where == StopNote::Both || where == StopNote::Log) fio::write_line(kLogUnit, message);
    to_standard_error(message);
    if (g_hook) g_hook(message);
    fio::write_line(kLogUnit, " KALVEN stopped; $KALVEN.BIN keeps the model it was given");
    // Nothing of a failed run replaces a file: the histories and the model file keep what they
    // held before the run.
    fio::drop_whole_files();
    close_run_units();
    std::exit(code);
}
} // namespace

} // namespace korvid::solver
