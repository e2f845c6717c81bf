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
#include "solver/network_steps.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <chrono>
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

void set_phase_list(const PhaseDofs& p) {
    NJPHASE = p.count;
    for (int32_t j = 1; j <= p.count; ++j) JPHASE(j) = p.kind[j - 1];
}

int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }
int32_t node_count() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }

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
    if (mode == 0) solver::solve_reached(PHNAME(k), solver_name(v), k == 2, accuracy);
}

bool converged(const PhaseDofs& p) {
    for (int32_t j = 0; j < p.count; ++j)
        if (!(DEV(p.kind[j]) <= RALG(p.tol_slot[j]))) return false;
    return true;
}

// Journals the record of an unconverged iteration; returns its residuals.
std::string residual_record(std::string_view ph, const PhaseDofs& p) {
    std::string values;
    for (int32_t j = 0; j < p.count; ++j)
        if (DEV(p.kind[j]) > 0.0f)
            values += fio::fmt("(1X,A4,'=',E8.2)", DOFNAME(p.kind[j]), DEV(p.kind[j]));
    journal(fio::fmt("(4X,A,' residuals:')", ph) + values + " ");
    return values;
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
    if (solver::PHASEFUN != 0) {
        solver::I = k;
        (void)CURFUN(solver::PHASEFUN);
    }
    const PhaseDofs p = full_phase_dofs(v, k);
    set_phase_list(p);
    const std::string_view ph = PHNAME(k);
    const std::string name = solver_name(v);
    std::vector<std::string> names;
    for (int32_t j = 0; j < p.count; ++j) names.emplace_back(DOFNAME(p.kind[j]));

    NELEQ = 0;
    felib::FMFRIN(k, EDOF, &IUE(1), &LUE(1), &MUE(1), element_count(), node_count());
    // KALVEND puts seven DOF names on a line and continues on the next.
    journal_fmt(is_double(v) ? "(4X,A,' FMFRIN(',I7,' elements) start solution of',7(1X,A4))"
                             : "(4X,A,' FMFRIN(',I7,' elements) start solution of',12(1X,A4))",
                ph, NELEQ(), names);

    const bool convective = k == 3 || k == 4;
    std::string last_residuals; // of the last iteration, when it did not converge
    for (int32_t it = 1; it <= nit; ++it) {
        LOADIN();
        if (it == 1 && convective && plan.bpipe) {
            int32_t level = 0;
            solver::BPIPE(k, level);
            LOADIN();
            journal_fmt("(4X,A,' BPIPE convective step changed init.conditions. Reccursion "
                        "level=',I2)",
                        ph, level);
        }
        if (it == 1 && convective && plan.bconve) {
            solver::BCONVE(k);
            LOADIN();
            journal_fmt("(4X,A,' BCONVE convective step has changed initial conditions.')", ph);
        }
        if (it == 1 && k == 3 && PHASE == 1 && is_double(v)) {
            journal_fmt("(4X,A,' BPHASE calculates enthalpies from intial temperatures.')", ph);
            solver::BPHASE();
        }
        const auto t0 = std::chrono::steady_clock::now();
        front(v, 0, k, plan);
        const float run_time = seconds_since(t0);
        COPYREL(2, 4);
        if (nit == 1) {
            journal_fmt("(4X,A,1X,A,'(0;',I5,' elements) without accuracy check. RUN time=',F7.2)",
                        ph, name, NELEQ(), run_time);
            break;
        }
        journal_fmt("(I3,1X,A,1X,A,'(0;',I5,') copy result to temporary zone [',F4.2,']')", it, ph,
                    name, NELEQ(), RELFAKT());
        if (converged(p)) {
            last_residuals.clear();
            break;
        }
        last_residuals = residual_record(ph, p);
        if (k == 2) {
            front(v, 2, k, plan);
            journal_fmt("(4X,A,1X,A,'(2;',I5,') flow postprocessing')", ph, name, NELEQ());
        }
    }
    if (!last_residuals.empty()) solver::iterations_ran_out(ph, nit, last_residuals);
    COPY(2, 3);
    solver::POWER(k) = 0.0f;
    front(v, 1, k, plan);
    journal_fmt("(4X,A,1X,A,'(1;',I5,') postprocessing. POWER=',E10.3)", ph, name, NELEQ(),
                solver::POWER(k));

    if (k == 2 && plan.pipes) {
        solver::WPIPE();
        journal_fmt("(4X,A,' Writing $BPIPE.BIN for backtracking')", ph);
        if (IALG(23) >= 1) {
            int32_t npass = 0;
            solver::EQZ(npass);
            journal_fmt("(4X,A,' Thermal boundary layer EQZ calculated in',I3,' iterations.')", ph,
                        npass);
        }
    }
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
    PhaseDofs seed;
    const std::vector<int32_t> kinds =
        is_double(v) ? std::vector<int32_t>{solver::kTEMP, solver::kVX, solver::kVY,  solver::kPRES,
                                            solver::kCN,   solver::kPS, solver::kPSX, solver::kPSY}
                     : std::vector<int32_t>{solver::kTEMP, solver::kVX,   solver::kVY,
                                            solver::kVZ,   solver::kPRES, solver::kCN};
    for (int32_t d : kinds) seed.kind[seed.count++] = d;
    set_phase_list(seed);
    COPY(3, 4);
    if (mode == 0) clear_element_parameters(13, true);
}

void range_lines(FullVariant v) {
    if (RALG(32) <= RALG(33))
        fio::write_fmt(kLogUnit,
                       is_double(v) ? "(' Axial dispersion De=',E10.3,'-min, ',E10.3,'-max')"
                                    : "(' Axial dispersion  De/D [',E10.3,',',E10.3,']')",
                       RALG(32), RALG(33));
    if (RALG(34) <= RALG(35))
        fio::write_fmt(kLogUnit,
                       is_double(v) ? "(' Peclet number Pe=',E10.3,'-min, ',E10.3,'-max')"
                                    : "(' Peclet number Pe [',E10.3,',',E10.3,']')",
                       RALG(34), RALG(35));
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

    TIME = ItemReal(1);
    STEP = ItemInt(2);
    DT = ItemReal(3);
    solver::refuse_time_settings(TIME, DT);
    const int32_t result_mode = ItemInt(4);
    for (int32_t k = 1; k <= 5; ++k) IALG(20 + k) = ItemInt(4 + k);
    if (d) {
        RALG(32) = 1.0E10f;
        RALG(33) = -1.0E10f;
        RALG(34) = 1.0E10f;
        RALG(35) = -1.0E10f;
    }

    fio::write_line(kLogUnit, "");
    fio::write_fmt(kLogUnit,
                   d ? "(' KALVEND STARTS',I4,' TIME STEPS')"
                     : "(' KALVENP STARTS',I4,' TIME STEPS')",
                   STEP());
    fio::write_line(kLogUnit, " " + std::string(50, '='));
    int32_t nerr = 0, method = 0;
    felib::CHECK(nerr, kLogUnit, kLogUnit, method);

    if (d) {
        plan = solver::plan_run();
        if (plan.bconve && !open_box_file(solver::kBoxUnit).ok())
            journal(" Warning: box file $BRAXEL.BIN not found (run BOX first); the "
                    "characteristics step keeps the nodes' values");
    }
    choose_result_files(v, result_mode);

    const int32_t steps = STEP;
    for (int32_t s = 1; s <= steps; ++s) {
        TIME = TIME + DT;
        journal("");
        journal_fmt("(' BEGIN TIME STEP=',I4,' TIME CALCULATED=',E10.3)", s, TIME());
        journal(" " + std::string(50, '-'));
        for (int32_t k = 1; k <= 7; ++k) {
            if (const int32_t nit = IALG(20 + k); nit >= 1) run_full_phase(v, k, nit, plan);
            if (!d) PARVEL();
        }
        journal("");
        if (d)
            journal_fmt("(' END of TIME STEP=',I4,' time=',E9.2)", s, TIME());
        else
            journal_fmt("(' END of TIME STEP=',I4,' time=',E9.2,' (no.of steps=',I4,')')", s,
                        TIME(), steps);
        write_full_step_blocks();
        if (key_stopped(!d)) break;
    }
    range_lines(v);
    exit_texts(d ? "KALVEND" : "KALVEN", d ? "KALVEND" : "KALVEN");
    end_run();
    return 0;
}

} // namespace

int MAIN_KALVEND() { return run_full(FullVariant::Double); }
int MAIN_KALVENP() { return run_full(FullVariant::Particles); }

} // namespace korvid::solver_variants
