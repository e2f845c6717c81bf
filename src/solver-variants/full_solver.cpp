// KALVEND and KALVENP: the run, the time loop and the phases with their iterations.
#include "solver-variants/full_solver.hpp"

#include "core/box_file.hpp"
#include "core/catalogue.hpp"
#include "core/element_access.hpp"
#include "core/element_dofs.hpp"
#include "core/user_functions.hpp"
#include "felib/frontal.hpp"
#include "felib/model_check.hpp"
#include "solver-variants/full_dispatchers.hpp"
#include "solver-variants/full_histories.hpp"
#include "solver-variants/particle_velocity.hpp"
#include "solver-variants/variant_frame.hpp"
#include "solver/characteristics.hpp"
#include "solver/inner_nodes.hpp"
#include "solver/network_steps.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace korvid::solver_variants {

using namespace core;
using solver::journal;
using solver::journal_fmt;
using solver::kLogUnit;
using solver::PhaseDofs;
using solver::RunPlan;

namespace {

bool is_double(FullVariant v) { return v == FullVariant::Double; }
const char* solver_name(FullVariant v) { return is_double(v) ? "FDFRON" : "FMFRON"; }

int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }

// Elapsed wall-clock seconds since `from`, to the hundredth.
float seconds_since(std::chrono::steady_clock::time_point from) {
    const auto d = std::chrono::steady_clock::now() - from;
    return float(std::chrono::duration_cast<std::chrono::milliseconds>(d).count() / 10) / 100.0f;
}

// One pass of the variant's frontal solver over phase k; a failed solve leaves no solution, so
// the run cannot go on and nothing of it may reach the model file. The answer of mode 0 is
// measured against the double-precision element equations and refined (in single precision
// eliminated again in double precision where that cannot get there); one that keeps no digits
// stops the run.
void front(FullVariant v, int32_t mode, int32_t k, const RunPlan& plan) {
    NELEQ = 0;
    const felib::ElmatFn elmat = is_double(v) ? ELMATD : ELMATP;
    felib::FrontStatus st;
    felib::FrontAccuracy accuracy;
    if (mode == 0)
        st = felib::solve_measured(is_double(v) ? felib::FrontPrecision::Double
                                                : felib::FrontPrecision::Single,
                                   k, EDOF, &IPU(1), &V2(1), element_count(), solver::PIVOT,
                                   plan.ndelay, elmat, kValueSetWords, accuracy);
    else
        st = (is_double(v) ? felib::FDFRON : felib::FMFRON)(mode, k, EDOF, &IPU(1), &V2(1),
                                                            element_count(), solver::PIVOT,
                                                            plan.ndelay, 0, elmat, kValueSetWords);
    if (st != felib::kFrontSolved) solver::solve_failed(PHNAME(k), solver_name(v), mode, st);
    solver::fill_inner_nodes();
    if (mode == 0) solver::solve_reached(PHNAME(k), solver_name(v), k == 2, accuracy);
}

} // namespace

PhaseDofs full_phase_dofs(FullVariant v, int32_t k) {
    PhaseDofs p = solver::phase_dofs(k);
    if (k == 3 && !is_double(v)) p.count = 1; // TEMP alone
    if (k == 7 && is_double(v)) {
        p.count = 3;
        p.kind[2] = solver::kRZ;
        p.tol_slot[2] = 13;
    }
    return p;
}

void run_full_phase(FullVariant v, int32_t k, int32_t nit, const RunPlan& plan) {
    const bool d = is_double(v);
    solver::PhaseFrame f;
    f.dofs = full_phase_dofs(v, k);
    f.solver = solver_name(v);
    f.front = [v, k, &plan](int32_t mode) { front(v, mode, k, plan); };
    f.timed = [](const std::function<void()>& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return seconds_since(t0);
    };
    // KALVEND puts seven DOF names on a line and continues on the next.
    f.start_format = d ? "(4X,A,' FMFRIN(',I7,' elements) start solution of',7(1X,A4))"
                       : "(4X,A,' FMFRIN(',I7,' elements) start solution of',12(1X,A4))";
    f.residual_format = "(1X,A4,'=',E8.2)";
    f.residual_end = " ";
    f.enthalpies = d;
    f.bpipe_line = "(4X,A,' Writing $BPIPE.BIN for backtracking')";
    solver::run_phase_frame(f, k, nit, plan);
}

namespace {

void choose_result_files(FullVariant v, int32_t mode) {
    open_full_histories(mode, is_double(v) ? "E11.3" : "E10.3");
    if (mode >= 2) {
        journal("");
        journal(" Append results to files .OUT and .TEP");
        journal("");
        return;
    }
    // The relaxation store starts from the initial values of the kinds that iterate.
    if (is_double(v))
        solver::seed_relaxation({solver::kTEMP, solver::kVX, solver::kVY, solver::kPRES,
                                 solver::kCN, solver::kPS, solver::kPSX, solver::kPSY});
    else
        solver::seed_relaxation(
            {solver::kTEMP, solver::kVX, solver::kVY, solver::kVZ, solver::kPRES, solver::kCN});
    if (mode == 0) solver::clear_element_parameters(13, true);
}

void range_lines(FullVariant v) {
    if (solver::DEMIN() <= solver::DEMAX())
        fio::write_fmt(kLogUnit,
                       is_double(v) ? "(' Axial dispersion De=',E10.3,'-min, ',E10.3,'-max')"
                                    : "(' Axial dispersion  De/D [',E10.3,',',E10.3,']')",
                       solver::DEMIN(), solver::DEMAX());
    if (solver::PEMIN() <= solver::PEMAX())
        fio::write_fmt(kLogUnit,
                       is_double(v) ? "(' Peclet number Pe=',E10.3,'-min, ',E10.3,'-max')"
                                    : "(' Peclet number Pe [',E10.3,',',E10.3,']')",
                       solver::PEMIN(), solver::PEMAX());
}

int run_full(FullVariant v) {
    if (!begin_run()) return 1;
    const bool d = is_double(v);
    if (d) {
        fio::write_line(fio::kConsole, " KALVEN read $KALVEN.BIN successfully");
        fio::write_line(fio::kConsole, " You can quit computation by pressing any key...");
    } else {
        fio::write_line(fio::kConsole, " KALVENP read $KALVEN.BIN successfully");
        fio::write_line(fio::kConsole, " You can quit computation by pressing any key...(time "
                                       "step will be completed).");
        fio::write_fmt(fio::kConsole, "(' User variable DEBUG=',I2)", solver::DEBUG());
    }
    (void)fio::open_text(kLogUnit, solver::kLogFile, fio::Status::Append);
    RunPlan plan;
    plan.ndelay = solver::NDELAYW;

    const int32_t result_mode = solver::read_run_items();
    if (d) {
        solver::DEMIN() = 1.0E10f;
        solver::DEMAX() = -1.0E10f;
        solver::PEMIN() = 1.0E10f;
        solver::PEMAX() = -1.0E10f;
    }

    solver::log_run_start(d ? "KALVEND" : "KALVENP");

    if (d) {
        plan = solver::plan_run();
        if (plan.bconve && !open_box_file(solver::kBoxUnit).ok())
            solver::report_line(" WARNING: box file $BRAXEL.BIN not found (run BOX first); the "
                                "characteristics step keeps the nodes' values");
    }
    choose_result_files(v, result_mode);

    const int32_t steps = STEP;
    solver::StepSettling settling;
    settling.start();
    for (int32_t s = 1; s <= steps; ++s) {
        solver::begin_time_step(s);
        settling.before_step();
        for (int32_t k = 1; k <= 7; ++k) {
            if (const int32_t nit = solver::PHASEIT(k); nit >= 1) run_full_phase(v, k, nit, plan);
            if (!d) PARVEL();
        }
        settling.after_step();
        journal("");
        if (d)
            journal_fmt("(' END of TIME STEP=',A,' time=',E9.2)", solver::whole(s, 4), TIME());
        else
            journal_fmt("(' END of TIME STEP=',A,' time=',E9.2,' (no.of steps=',A,')')",
                        solver::whole(s, 4), TIME(), solver::whole(steps, 4));
        write_full_step_blocks();
        if (key_stopped(!d, d ? "KALVEND" : v == FullVariant::Particles ? "KALVENP" : "KALVEN", s,
                        steps))
            break;
    }
    settling.finish();
    range_lines(v);
    exit_texts(d ? "KALVEND" : "KALVEN", d ? "KALVEND" : "KALVEN");
    end_run();
    return 0;
}

} // namespace

int MAIN_KALVEND() { return run_full(FullVariant::Double); }
int MAIN_KALVENP() { return run_full(FullVariant::Particles); }

} // namespace korvid::solver_variants
