// KALVEN: the run protocol, the time loop and the phases with their iterations; the phase frame
// and run steps that KALVEND and KALVENP share.
#include "solver/solver_main.hpp"

#include "platform/memory/memory_room.hpp"

#include "core/box_file.hpp"
#include "core/catalogue.hpp"
#include "core/element_access.hpp"
#include "core/element_dofs.hpp"
#include "core/run_status.hpp"
#include "core/postfix_eval.hpp"
#include "core/user_functions.hpp"
#include "felib/frontal.hpp"
#include "felib/model_check.hpp"
#include "platform/fio/clock.hpp"
#include "platform/process/process.hpp"
#include "solver/characteristics.hpp"
#include "solver/dispatcher.hpp"
#include "solver/element_data.hpp"
#include "solver/field_elements.hpp"
#include "solver/histories.hpp"
#include "solver/inner_nodes.hpp"
#include "solver/network_steps.hpp"
#include "solver/pump_notes.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <string>
#include <vector>

namespace korvid::solver {

using namespace core;

namespace {

// The time step and the phase being solved, for what a failure within them names.
int32_t g_step = 0, g_phase = 0;

void set_phase_list(const PhaseDofs& p) {
    NJPHASE = p.count;
    for (int32_t j = 1; j <= p.count; ++j) JPHASE(j) = p.kind[j - 1];
}

int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }
int32_t node_count() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }

// Seconds since midnight, to the hundredth; a phase that runs past midnight still counts right.
double time_of_day() {
    const fio::DateTime t = fio::now();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}
float elapsed(double from, double to) {
    double d = to - from;
    if (d < 0) d += 86400.0;
    return float(d);
}

// The EPAR columns element e's kind uses (0 for an element of no known group or kind).
int32_t result_columns(int32_t e, int32_t& kind) {
    const int32_t g = IEGE(e);
    if (g < 1 || g > kMaxEGroups) return 0;
    kind = EGTAB(g, kEgEname);
    if (kind < 1 || kind > kElementKinds) return 0;
    return std::clamp<int32_t>(NEPK(kind), 0, kEparColumns);
}

// One pass of the frontal solver over phase k. A solve that fails leaves no solution: the run
// cannot go on from it, and nothing of it may reach the model file as a result. The answer of
// mode 0 is measured against the double-precision element equations and refined, or
// eliminated again in double precision; one that keeps no digits stops the run likewise.
void front(int32_t mode, int32_t k, const RunPlan& plan) {
    NELEQ = 0;
    felib::FrontStatus st;
    felib::FrontAccuracy accuracy;
    if (mode == 0)
        st = felib::solve_measured(felib::FrontPrecision::Single, k, EDOF, &IPU(1), &V2(1),
                                   element_count(), PIVOT, plan.ndelay, ELMAT, kValueSetWords,
                                   accuracy);
    else
        st = felib::FMFRON(mode, k, EDOF, &IPU(1), &V2(1), element_count(), PIVOT, plan.ndelay, 0,
                           ELMAT, kValueSetWords);
    if (st != felib::kFrontSolved) solve_failed(PHNAME(k), "FMFRON", mode, st);
    fill_inner_nodes();
    if (mode == 0) solve_reached(PHNAME(k), "FMFRON", k == 2, accuracy);
}

bool converged(const PhaseDofs& p) {
    for (int32_t j = 0; j < p.count; ++j)
        if (!(DEV(p.kind[j]) <= RALG(p.tol_slot[j]))) return false;
    return true;
}

// Journals the record of an unconverged iteration; returns its residuals.
std::string residual_record(std::string_view ph, const PhaseDofs& p, const PhaseFrame& f) {
    std::string values;
    for (int32_t j = 0; j < p.count; ++j)
        if (DEV(p.kind[j]) > 0.0f)
            values += fio::fmt(f.residual_format, DOFNAME(p.kind[j]), DEV(p.kind[j]));
    journal(fio::fmt("(4X,A,' residuals:')", ph) + values + f.residual_end);
    return values;
}

// A run whose iterations went astray ends here, its lines said: the phase's last iteration in
// the current values too, the model written back under the status that says they are no answer
// (the histories keep the steps made before), and the exit code kvd takes for such a run.
[[noreturn]] void stop_unsettled() {
    say_pump_drop_count();
    COPY(2, 3);
    ENDC = kStatusNotAnAnswer;
    fio::write_line(kLogUnit, " KALVEN stopped; $KALVEN.BIN holds the last iteration's values, "
                              "marked as no answer");
    write_model_file();
    close_run_units();
    std::exit(kExitNotAnAnswer);
}

// The relative changes of a phase's fields over its iterations, judged when the iterations ran
// out before the fields came within their tolerances. A field whose changes fall steadily is
// on its way: the rest of its way, r/(1 - r) of the last change for changes that fall by r,
// bounds how far its values are, and the run goes on with a warning that says so. A field whose
// change grew, or did not fall steadily, has no answer the iterations point to (a pump driven
// past its curve, pressures that swing): the run stops, naming it.
class IterationWatch {
  public:
    explicit IterationWatch(const PhaseDofs& p) : p_(p), changes_(size_t(p.count)) {}
    void record() {
        for (int32_t j = 0; j < p_.count; ++j)
            changes_[size_t(j)].push_back({DEV(p_.kind[j]), MEAN(p_.kind[j])});
    }
    // After iterations that ran out: stops the run, or returns the bound of the fields' error.
    double judge(std::string_view ph, int32_t nit) const {
        // Changes of a few units of single precision's rounding of the fields of their kind
        // (the velocities together: a flow with no VY has a VY of the VX's rounding, whose
        // changes are all of it) are the rounding's: no sign that the iteration goes astray.
        constexpr double kRounding = 64 * 1.1920929e-7;
        std::string astray;
        double bound = 0;
        for (int32_t j = 0; j < p_.count; ++j) {
            const std::vector<Change>& c = changes_[size_t(j)];
            const size_t n = c.size();
            const double tol = RALG(p_.tol_slot[j]);
            if (n < 2 || !(c[n - 1].relative > tol)) continue;
            double scale = 0;
            for (int32_t i = 0; i < p_.count; ++i)
                if (p_.tol_slot[i] == p_.tol_slot[j] && !changes_[size_t(i)].empty())
                    scale = std::max(scale, double(changes_[size_t(i)].back().mean));
            if (!(double(c[n - 1].relative) * c[n - 1].mean > kRounding * scale)) continue;
            const double last = c[n - 1].relative, before = c[n - 2].relative;
            const bool falling = last < before && (n < 3 || before < c[n - 3].relative);
            if (falling) {
                const double r = last / before;
                bound = std::max(bound, last * r / (1 - r));
                continue;
            }
            astray += fio::fmt("(1X,A,' changed by',E10.3,' in the last, ',A,' (',E10.3,' the one "
                               "before)')",
                               DOFNAME(p_.kind[j]), float(last),
                               last > before ? "which grew" : "which did not fall steadily",
                               float(before));
        }
        if (astray.empty()) return bound;
        report_line(fio::fmt("(4X,A,' ERROR: the iterations do not settle in',A,':',A)", ph,
                             whole(nit, 4), astray));
        report_line(fio::fmt("('    The values are the last iteration''s, not an answer: the run "
                             "stops, $KALVEN.BIN holds them marked so, and the histories keep "
                             "the steps before. Under-relaxation (RELFAKT, now',F5.2,') or more "
                             "iterations may settle them.')",
                             RELFAKT()));
        stop_unsettled();
    }

  private:
    struct Change {
        float relative, mean; // the field's change relative to it, and its mean magnitude
    };
    const PhaseDofs& p_;
    std::vector<std::vector<Change>> changes_;
};

} // namespace

void run_phase_frame(const PhaseFrame& f, int32_t k, int32_t nit, const RunPlan& plan) {
    if (PHASEFUN != 0) {
        I = k;
        (void)CURFUN(PHASEFUN);
    }
    const PhaseDofs& p = f.dofs;
    g_phase = k;
    set_phase_list(p);
    const std::string_view ph = PHNAME(k);
    std::vector<std::string> names;
    for (int32_t j = 0; j < p.count; ++j) names.emplace_back(DOFNAME(p.kind[j]));

    NELEQ = 0;
    felib::FMFRIN(k, EDOF, &IUE(1), &LUE(1), &MUE(1), element_count(), node_count());
    journal_fmt(f.start_format, ph, NELEQ(), names);

    const bool convective = k == 3 || k == 4;
    std::string last_residuals; // of the last iteration, when it did not converge
    IterationWatch watch(p);
    for (int32_t it = 1; it <= nit; ++it) {
        LOADIN();
        if (it == 1 && convective && plan.bpipe) {
            int32_t level = 0;
            BPIPE(k, level);
            LOADIN();
            journal_fmt("(4X,A,' BPIPE convective step changed init.conditions. Reccursion "
                        "level=',I2)",
                        ph, level);
        }
        if (it == 1 && convective && plan.bconve) {
            BCONVE(k);
            LOADIN();
            journal_fmt("(4X,A,' BCONVE convective step has changed initial conditions.')", ph);
        }
        if (it == 1 && k == 3 && PHASE == 1 && f.enthalpies) {
            journal_fmt("(4X,A,' BPHASE calculates enthalpies from intial temperatures.')", ph);
            BPHASE();
        }
        const float run_time = f.timed([&f] { f.front(0); });
        refuse_non_finite_solution(k);
        COPYREL(2, 4);
        watch.record();
        if (nit == 1) {
            journal_fmt("(4X,A,1X,A,'(0;',I5,' elements) without accuracy check. RUN time=',F7.2)",
                        ph, f.solver, NELEQ(), run_time);
            break;
        }
        journal_fmt("(A,1X,A,1X,A,'(0;',I5,') copy result to temporary zone [',F4.2,']')",
                    whole(it, 3), ph, f.solver, NELEQ(), RELFAKT());
        if (converged(p)) {
            last_residuals.clear();
            break;
        }
        last_residuals = residual_record(ph, p, f);
        if (k == 2) {
            f.front(2);
            journal_fmt("(4X,A,1X,A,'(2;',I5,') flow postprocessing')", ph, f.solver, NELEQ());
        }
    }
    if (!last_residuals.empty()) {
        const double bound = watch.judge(ph, nit);
        iterations_ran_out(ph, nit, last_residuals);
        if (bound > 0)
            report_line(fio::fmt("('    Their changes fall: the fields may be off by up to about',"
                                 "E10.3,' of their size; more iterations bring them in.')",
                                 float(bound)));
    }
    COPY(2, 3);
    POWER(k) = 0.0f;
    f.front(1);
    refuse_non_finite_results(k);
    journal_fmt("(4X,A,1X,A,'(1;',I5,') postprocessing. POWER=',E10.3)", ph, f.solver, NELEQ(),
                POWER(k));

    if (k == 2 && plan.pipes) {
        WPIPE();
        journal_fmt(f.bpipe_line, ph);
        if (PHASEIT(3) >= 1) { // the thermal phase runs
            int32_t niter = 0;
            EQZ(niter);
            journal_fmt("(4X,A,' Thermal boundary layer EQZ calculated in',I3,' iterations.')", ph,
                        niter);
        }
    }
    g_phase = 0;
}

void run_phase(int32_t k, int32_t nit, const RunPlan& plan) {
    PhaseFrame f;
    f.dofs = phase_dofs(k);
    f.front = [k, &plan](int32_t mode) { front(mode, k, plan); };
    f.timed = [](const std::function<void()>& work) {
        const double t0 = time_of_day();
        work();
        return elapsed(t0, time_of_day());
    };
    f.start_format = "(4X,A,' FMFRIN(',I7,' elements) start solution of',12(1X,A4))";
    f.residual_format = "(1X,A4,'=',E9.2)";
    f.bpipe_line = "(4X,A,' Writing $BPIPE.BIN for backtracking. Continuity correction.')";
    run_phase_frame(f, k, nit, plan);
}

void clear_element_parameters(int32_t shown, bool keep_pipe_numbers) {
    fio::write_line(fio::kConsole, "");
    fio::write_fmt(fio::kConsole, "(' Clear',I3,' columns of EPAR')", shown);
    for (int32_t kind = 1; kind <= kElementKinds; ++kind)
        for (int32_t c = 1; c <= kEparColumns; ++c) KEPF(kind, c) = 0;
    for (int32_t e = 1; e <= element_count(); ++e) {
        int32_t kind = 0;
        const int32_t columns = result_columns(e, kind);
        for (int32_t c = 1; c <= columns; ++c) {
            const int32_t q = KEPN(kind, c);
            if (keep_pipe_numbers && (q == kE1PIPE || q == kE2PIPE)) continue;
            EPAR(e, c) = 0.0f;
        }
    }
}

int32_t read_run_items() {
    TIME = ItemReal(1);
    STEP = run_item(2);
    DT = ItemReal(3);
    refuse_time_settings(TIME, DT);
    const int32_t result_mode = run_item(4);
    for (int32_t k = 1; k <= 5; ++k) PHASEIT(k) = run_item(4 + k);
    return result_mode;
}

namespace {

// The apparent heat capacity (PHASE 2 to 5) takes the latent heat only where the melting point
// crosses an element, estimated from the gradients there: it may miss it, or take it twice.
// The share the latent heat has of the enthalpy between the lowest and the highest temperature
// the run starts from or holds bounds what it can cost the heat stored, and the front with it.
void warn_apparent_capacity() {
    if (PHASEIT(3) < 1 || PHASE < 2 || PHASE > 5) return;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int32_t n = 1; n <= node_count(); ++n)
        if (const int32_t i = dof_index(kTEMP, n)) {
            for (float t : {V3(i), V1(i)})
                if (std::isfinite(t) && (t == V3(i) || IPU(i) < 0)) {
                    lo = std::min(lo, double(t));
                    hi = std::max(hi, double(t));
                }
        }
    double share = 0;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t g = IEGE(e);
        if (g < 1 || g > kMaxEGroups) continue;
        if (const int32_t kind = EGTAB(g, kEgEname); kind != kPLANE2D && kind != kFLOW2D) continue;
        const int32_t m = mpgroup_of(e);
        const double latent = double(MPTAB(m, kMpDENS)) * MPTAB(m, kMpHM);
        if (!(std::fabs(latent) > 0) && MPFUN(m, kMpHM) == 0) continue;
        const double sensible = double(MPTAB(m, kMpDENS)) * MPTAB(m, kMpCP) * (hi > lo ? hi - lo : 0);
        // A latent heat that follows a function has no share to tell: it is all there is.
        const double s = MPFUN(m, kMpHM) != 0 || !(std::fabs(sensible) > 0)
                             ? 1.0
                             : std::fabs(latent) / (std::fabs(latent) + std::fabs(sensible));
        share = std::max(share, s);
    }
    if (!(share > 0)) return;
    report_line(fio::fmt("(' WARNING ',A,': PHASE=',I2,' estimates the latent heat from the "
                         "gradients; it is',F6.3,' of the enthalpy over the temperatures given')",
                         PHNAME(3), PHASE(), float(share)));
    report_line("    The heat stored, and the front with it, may be off by up to about that "
                "share; PHASE=1 takes the latent heat whole.");
}

// Convection by characteristics (HEPI 2 or more) moves the old values of TEMP and CN along the
// flow over a time step: a steady group gets no time step to move them, and CD and CA are never
// moved. Where the run asks for convection (CONV) and gets none, it is said, once a phase.
void warn_characteristics() {
    // The network's backtracking (HEPI 2) moves TEMP and CN alone, and only over a time step:
    // the CD and CA of a transient network are carried by no flow.
    if (HEPI == 2)
        for (int32_t k = 5; k <= 6; ++k) {
            if (PHASEIT(k) < 1) continue;
            for (int32_t e = 1; e <= element_count(); ++e) {
                const int32_t g = IEGE(e);
                if (g < 1 || g > kMaxEGroups || EGTAB(g, kEgTrans) != 1) continue;
                const int32_t kind = EGTAB(g, kEgEname);
                if (kind != kPIPE2D && kind != kCSTR && kind != kPUMP && kind != kVALVE) continue;
                std::string name(DOFNAME(k == 5 ? kCD : kCA));
                name.erase(name.find_last_not_of(' ') + 1);
                report_line(fio::fmt("(' WARNING ',A,': HEPI= 2 backtracks TEMP and CN only: ',A,"
                                     "' of transient network element',I6,' (E-group',I2,') "
                                     "is not carried by the flow')",
                                     PHNAME(k), name, e, g));
                break;
            }
        }
    if (HEPI < 2 || CONV == 0) return;
    for (int32_t k = 3; k <= 6; ++k) {
        if (PHASEIT(k) < 1) continue;
        int32_t steady = 0, plane = 0;
        for (int32_t e = 1; e <= element_count() && steady == 0; ++e) {
            const int32_t g = IEGE(e);
            if (g < 1 || g > kMaxEGroups) continue;
            if (const int32_t kind = EGTAB(g, kEgEname); kind != kPLANE2D && kind != kFLOW2D)
                continue;
            if (plane == 0) plane = e;
            if (EGTAB(g, kEgTrans) != 1 || DT == 0.0f) steady = e;
        }
        if (plane == 0) continue;
        if (k >= 5)
            report_line(fio::fmt("(' WARNING ',A,': HEPI=',I2,' convects by characteristics TEMP "
                                 "and CN only: ',A,' has diffusion and no convection')",
                                 PHNAME(k), HEPI(), DOFNAME(k == 5 ? kCD : kCA)));
        else if (steady != 0)
            report_line(fio::fmt("(' WARNING ',A,': HEPI=',I2,' convects by characteristics over "
                                 "a time step: steady element',I6,' (E-group',I2,') has no "
                                 "convection')",
                                 PHNAME(k), HEPI(), steady, IEGE(steady)));
    }
}

// The plane elasticity element is a body of unit thickness: a thickness its RC group gives
// (HH) changes nothing of its stiffness, and its loads are per unit thickness. Said once, with
// the first such group.
void warn_unused_thickness() {
    if (PHASEIT(7) < 1) return;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t g = IEGE(e);
        if (g < 1 || g > kMaxEGroups || EGTAB(g, kEgEname) != kPLANE2D) continue;
        const int32_t r = rcgroup_of(e);
        if (const float hh = RCTAB(r, kRcHH); hh != 1.0f) {
            report_line(fio::fmt("(' WARNING ',A,': the plane elasticity element takes a unit "
                                 "thickness: HH=',E10.3,' of RC group',I3,' (element',I6,') is "
                                 "not used')",
                                 PHNAME(7), hh, r, e));
            report_line("    Its loads and reactions are per unit thickness; multiply them by HH "
                        "for the body's.");
            return;
        }
    }
}

// The streams of a plate or shell-and-tube exchanger (a four-node HEXC of TYPE 11 to 13) have
// their flow law under enthalpy balancing alone: any other pipe method gives them none, so their
// flows stay 0 and the heat they should carry is not carried. Said once, naming the first one.
void warn_exchangers_without_flow() {
    if (PHASEIT(2) < 1 || HEPI == 1) return;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t g = IEGE(e);
        if (g < 1 || g > kMaxEGroups || EGTAB(g, kEgEname) != kHEXC || std::abs(MUE(e)) != 4)
            continue;
        if (const int32_t type = EGTAB(g, kEgType); type >= 11 && type <= 13) {
            report_line(fio::fmt("(' WARNING ',A,': the streams of exchanger element',I6,' "
                                 "(E-group',I2,', TYPE',I3,') carry no flow: HEPI=',I2,' gives "
                                 "them none')",
                                 PHNAME(2), e, g, type, HEPI()));
            report_line("    Their flows are solved by enthalpy balancing: set HEPI=1.");
            return;
        }
    }
}

} // namespace

void log_run_start(std::string_view program) {
    fio::write_line(kLogUnit, "");
    fio::write_fmt(kLogUnit, "(' ',A,' STARTS',A,' TIME STEPS')", program, whole(STEP(), 4));
    fio::write_line(kLogUnit, " " + std::string(50, '='));
    int32_t ierr = 0, kmeth = 0;
    felib::CHECK(ierr, kLogUnit, kLogUnit, kmeth);
    warn_apparent_capacity();
    warn_unused_thickness();
    warn_characteristics();
    warn_exchangers_without_flow();
}

namespace {

// A user function that cannot be evaluated gives 1.0, which a solver would take for the value:
// the run stops, naming the function, what uses it and where it was evaluated.
void function_failed(int32_t f, int32_t status) {
    const std::string ph = g_phase > 0 ? std::string(PHNAME(g_phase)) + " " : std::string();
    std::string where;
    if (const int32_t ie = element_in_work(); ie != 0) {
        const std::string use = felib::function_use(ie, f);
        where = " for element " + std::to_string(ie) + (use.empty() ? "" : " (" + use + ")");
    } else if (const int32_t n = loading_node(); n != 0) {
        where = " for the loads and held values of node " + std::to_string(n);
    }
    report_line(fio::fmt("(4X,A,'ERROR: function',I4,' cannot be evaluated',A,' in time step',I6,"
                         "':',A)",
                         ph, f, where, g_step, std::string(core::evaluation_error_text(status))));
    fatal_stop("    Its value would be taken as 1: the run stops, and the histories and "
               "$KALVEN.BIN keep what they held.");
}

[[noreturn]] void stop_non_finite(std::string_view ph, const std::string& what, float value) {
    const std::string shown = std::isnan(value) ? "NaN" : value > 0 ? "+Inf" : "-Inf";
    report_line(fio::fmt("(4X,A,' ERROR: ',A,' is ',A,' in time step',I6,', not a finite number "
                         "of single precision')",
                         ph, what, shown, g_step));
    fatal_stop("    Values beyond 3.4E+38 come from the data (material, sources, loads, held "
               "values): the run stops, and the histories and $KALVEN.BIN keep what they held.");
}
} // namespace

void set_current_step(int32_t s) { g_step = s; }

void take_function_failures() { core::set_function_failure_hook(function_failed); }

void refuse_non_finite_solution(int32_t k) {
    const PhaseDofs p = phase_dofs(k);
    const std::string_view ph = PHNAME(k);
    for (int32_t j = 0; j < p.count; ++j) {
        if (dof_index(p.kind[j], 1) == 0) continue;
        for (int32_t n = 1; n <= node_count(); ++n)
            if (const int32_t i = dof_index(p.kind[j], n); i != 0 && !std::isfinite(V2(i)))
                stop_non_finite(ph,
                                std::string(DOFNAME(p.kind[j])) + " of node " + std::to_string(n),
                                V2(i));
    }
}

void refuse_non_finite_results(int32_t k) {
    const std::string_view ph = PHNAME(k);
    if (!std::isfinite(POWER(k))) stop_non_finite(ph, "the phase's power", POWER(k));
    for (int32_t e = 1; e <= element_count(); ++e) {
        int32_t kind = 0;
        const int32_t columns = result_columns(e, kind);
        for (int32_t c = 1; c <= columns; ++c)
            if (!std::isfinite(EPAR(e, c)))
                stop_non_finite(ph,
                                std::string(epar_column_name(kind, c)) + " of element " +
                                    std::to_string(e),
                                EPAR(e, c));
    }
}

void begin_time_step(int32_t s) {
    g_step = s;
    TIME = TIME + DT;
    journal("");
    journal_fmt("(' BEGIN TIME STEP=',A,' TIME CALCULATED=',E10.3)", whole(s, 4), TIME());
    journal(" " + std::string(50, '-'));
}

void seed_relaxation(std::initializer_list<int32_t> kinds) {
    PhaseDofs seed;
    for (int32_t d : kinds) seed.kind[seed.count++] = d;
    set_phase_list(seed);
    COPY(3, 4);
}

RunPlan plan_run() {
    RunPlan plan;
    plan.ndelay = NDELAYW;
    int32_t pipes = 0, planes = 0;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t g = IEGE(e);
        if (g < 1 || g > kMaxEGroups) continue;
        const int32_t kind = EGTAB(g, kEgEname);
        // Tanks, pumps and valves are carried by the flow as pipes are: a network of them alone
        // is tracked and backtracked all the same.
        if (kind == kPIPE2D || kind == kCSTR || kind == kPUMP || kind == kVALVE) ++pipes;
        if (kind == kPLANE2D || kind == kFLOW2D) ++planes;
    }
    plan.pipes = pipes > 0;
    plan.bpipe = plan.pipes && HEPI == 2;
    plan.bconve = planes > 0 && HEPI >= 2;
    return plan;
}

namespace {

void choose_result_files(int32_t mode) {
    open_histories(mode);
    if (mode >= 2) {
        journal("");
        journal(" Append results to files .OUT and .TEP");
        journal("");
        return;
    }
    // The relaxation store starts from the initial values of the kinds that iterate.
    seed_relaxation({kTEMP, kVX, kVY, kPRES, kCN, kPS, kPSX, kPSY});
    if (mode == 0) clear_element_parameters(13, true);
}

void end_of_run() {
    if (DEMIN <= DEMAX) {
        fio::write_line(kLogUnit, "");
        fio::write_fmt(kLogUnit, "(' Axial dispersion  De/D [',E10.3,',',E10.3,']')", DEMIN(),
                       DEMAX());
    }
    if (PEMIN <= PEMAX) {
        fio::write_line(kLogUnit, "");
        fio::write_fmt(kLogUnit, "(' Peclet number Pe [',E10.3,',',E10.3,']')", PEMIN(), PEMAX());
    }
    say_pump_drop_count();
    residual_summary();
    fio::write_line(fio::kConsole, " Exit from KALVEN, writing $KALVEN.BIN");
    fio::write_line(kLogUnit, "");
    fio::write_line(kLogUnit, "");
    fio::write_line(kLogUnit, " KALVEN ends");
    write_model_file();
}

} // namespace

PhaseDofs phase_dofs(int32_t k) {
    PhaseDofs p;
    auto add = [&p](int32_t kind, int32_t slot) {
        p.kind[p.count] = kind;
        p.tol_slot[p.count] = slot;
        ++p.count;
    };
    switch (k) {
    case 1:
        add(kVOLT, 14);
        break;
    case 2:
        for (int32_t d : {kVX, kVY, kVZ}) add(d, 15);
        add(kPRES, 16);
        add(kOMG, 17);
        add(kPS, 18);
        for (int32_t d : {kPSX, kPSY, kPSZ}) add(d, 19);
        for (int32_t d : {kOMGX, kOMGY, kOMGZ}) add(d, 17);
        break;
    case 3:
        add(kTEMP, 11);
        if (PHASE == 1) add(kHT, 11);
        break;
    case 4:
        add(kCN, 20);
        break;
    case 5:
        add(kCD, 20);
        break;
    case 6:
        add(kCA, 20);
        break;
    case 7:
        for (int32_t d : {kUX, kUY, kUZ}) add(d, 12);
        for (int32_t d : {kRX, kRY, kRZ}) add(d, 13);
        break;
    default:
        break;
    }
    return p;
}

namespace {

// Whether a status code of a DOF names a function, which may read any field.
bool status_function(int32_t code) { return code != 0 && code != 1 && code != -1 && code <= 20; }

// Whether a phase solved earlier in a step reads what a phase solved after it gives: through a
// function (a property, a source, a characteristic or a status may read any field), buoyancy,
// or the exchangers' hydraulics, which take the temperatures. Where none does, one steady step
// solves each phase from final fields: the phases have settled in it.
bool reads_later_phases() {
    if (PHASEFUN != 0) return true;
    int32_t last = 0; // the last phase the run solves
    for (int32_t k = 1; k <= 7; ++k)
        if (PHASEIT(k) >= 1) last = k;
    const int32_t counted = NELEQ; // EDOF counts
    int32_t nne = 0, iact = 0, nodes[kEdofNodes], ndofn[kEdofNodes];
    int32_t idof[kEdofNodes * kEdofPerNode];
    bool reads = false;
    for (int32_t k = 1; k < last && !reads; ++k) {
        if (PHASEIT(k) < 1) continue;
        for (int32_t e = 1; e <= element_count() && !reads; ++e) {
            EDOF(e, k, nne, nodes, iact, ndofn, idof);
            if (iact <= 0) continue;
            const int32_t g = egroup_of(e), m = mpgroup_of(e);
            const int32_t kind = EGTAB(g, kEgEname);
            for (int32_t p = 1; p <= 26 && !reads; ++p) reads = MPFUN(m, p) != 0;
            for (int32_t s = kEgHydr; s <= kEgCaSink && !reads; ++s) reads = EGTAB(g, s) != 0;
            if (k == 2) {
                const bool buoyant = (MPTAB(m, kMpBETA) != 0.0f || MPFUN(m, kMpBETA) != 0) &&
                                     (GX != 0.0f || GY != 0.0f || core::words::GZ != 0.0f);
                reads = reads || ((kind == kFLOW2D || kind == kFLOW3D) && buoyant) ||
                        (kind != kFLOW2D && kind != kFLOW3D && BUOY != 0) || kind == kHEXC;
            }
            for (int32_t i = 0; i < std::min(nne, kEdofNodes) && !reads; ++i)
                for (int32_t d = 0; d < std::min(ndofn[i], kEdofPerNode) && !reads; ++d) {
                    const int32_t w = idof[i + kEdofNodes * d];
                    reads = IPU.in_range(w) && status_function(IPU(w));
                }
        }
    }
    NELEQ = counted;
    return reads;
}

} // namespace

void StepSettling::start() {
    kinds_.clear(), slots_.clear();
    int32_t phases = 0;
    for (int32_t k = 1; k <= 7; ++k) {
        if (PHASEIT(k) < 1) continue;
        ++phases;
        const PhaseDofs p = phase_dofs(k);
        for (int32_t j = 0; j < p.count; ++j)
            if (dof_index(p.kind[j], 1) != 0) kinds_.push_back(p.kind[j]), slots_.push_back(p.tol_slot[j]);
    }
    bool transient = false;
    for (int32_t e = 1; e <= element_count() && !transient; ++e) {
        const int32_t g = IEGE(e);
        transient = g >= 1 && g <= kMaxEGroups && EGTAB(g, kEgTrans) % 2 != 0;
    }
    // A phase solved once a step without a check of its accuracy takes the steps for its
    // iterations: the steps must settle it as well.
    bool unchecked = false;
    for (int32_t k = 1; k <= 7; ++k) unchecked = unchecked || PHASEIT(k) == 1;
    watched_ = phases >= 2 && !kinds_.empty() && (DT() == 0.0f || !transient) &&
               (unchecked || reads_later_phases());
    last_.assign(kinds_.size(), 0.0), previous_.assign(kinds_.size(), -1.0);
    whole_.assign(kinds_.size(), false);
    steps_ = 0;
}

void StepSettling::before_step() {
    if (!watched_) return;
    const int32_t nd = node_count();
    before_.assign(kinds_.size() * size_t(nd), 0.0f);
    for (size_t j = 0; j < kinds_.size(); ++j)
        for (int32_t n = 1; n <= nd; ++n)
            if (const int32_t i = dof_index(kinds_[j], n)) before_[j * size_t(nd) + size_t(n - 1)] = V3(i);
}

void StepSettling::after_step() {
    if (!watched_) return;
    const int32_t nd = node_count();
    for (size_t j = 0; j < kinds_.size(); ++j) {
        double change = 0, size = 0, start = 0;
        for (int32_t n = 1; n <= nd; ++n)
            if (const int32_t i = dof_index(kinds_[j], n)) {
                const float b = before_[j * size_t(nd) + size_t(n - 1)];
                change += std::fabs(double(V3(i)) - b);
                size += std::fabs(double(V3(i)));
                start += std::fabs(double(b));
            }
        // A field that starts the step from zero changes whole: that change is no measure for
        // the next one to fall by.
        previous_[j] = steps_ > 0 && !whole_[j] ? last_[j] : -1.0;
        last_[j] = size > 0 ? change / size : 0.0;
        whole_[j] = start == 0;
    }
    ++steps_;
}

void StepSettling::finish() const {
    if (!watched_ || steps_ == 0) return;
    // Each field's figure is its own: a field whose changes do not fall has none, and the figure
    // of another field says nothing of it.
    std::string changes, standing;
    double worst = 0;
    int32_t falling = 0, over = 0;
    for (size_t j = 0; j < kinds_.size(); ++j) {
        const double tol = RALG(slots_[j]);
        // A change within the tolerance shows a settled field where an earlier change gives
        // the rate it falls by, or where it is single precision's rounding: the change of a
        // second step after one that started from zero shows no rate, and the field may be
        // farther from settled than it.
        constexpr double kRounding = 64 * 1.1920929e-7;
        if (!(last_[j] > tol) && (previous_[j] > 0 || !(last_[j] > kRounding))) continue;
        ++over;
        changes += fio::fmt("(1X,A,' by',E10.3,' (tolerance',E10.3,')')", DOFNAME(kinds_[j]),
                            float(last_[j]), float(tol));
        // Changes that fall by a ratio r leave r/(1 - r) of the last one to come; before the
        // ratio has settled the last change itself is of the size of the error, so the figure
        // counts it too.
        const double r = previous_[j] > 0 ? last_[j] / previous_[j] : 1.0;
        if (r < 1 && steps_ > 1) {
            worst = std::max(worst, last_[j] / (1 - r));
            ++falling;
        } else {
            standing += " " + std::string(DOFNAME(kinds_[j]));
        }
    }
    if (changes.empty()) return;
    report_line(" WARNING: the phases have not settled: the last of " + std::to_string(steps_) +
                " steady steps changed" + changes);
    if (falling == over)
        report_line(fio::fmt("('    The fields may be off by up to about',E10.3,' of their size; "
                             "more steps bring the phases together.')",
                             float(worst)));
    else if (steps_ == 1)
        // A first step from the start fields changes them whole: it cannot say whether the
        // phases act on each other, so it cannot say how far they are from settled either.
        report_line("    One step cannot show whether they settle: the change of a second step "
                    "does.");
    else {
        report_line("    The changes of" + standing +
                    " do not fall: more steps, or under-relaxation (RELFAKT), may bring the "
                    "phases together.");
        if (falling > 0)
            report_line(fio::fmt("('    The fields whose changes fall may be off by up to about',"
                                 "E10.3,' of their size.')",
                                 float(worst)));
    }
}

void BPHASE() {
    if (LPU(kTEMP) < 0 || LPU(kHT) < 0) return;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t m = mpgroup_of(e);
        const float cp = MPTAB(m, kMpCP), dens = MPTAB(m, kMpDENS);
        const float tm = MPTAB(m, kMpTM), hm = MPTAB(m, kMpHM);
        for (int32_t i = 1; i <= element_entries(e); ++i) {
            const int32_t n = element_node(e, i);
            const int32_t t = dof_index(kTEMP, n), h = dof_index(kHT, n);
            if (n < 1 || !t || !h) continue;
            // The element's relation, keeping the latent heat a melting node has taken; the
            // iterate starts from it.
            V3(h) = step_enthalpy(V3(t), V3(h), dens * cp, dens * hm, tm);
            V4(h) = V3(h);
        }
    }
}

namespace {

// A run's large work arrays are made and dropped again phase after phase and pass after pass
// (an element's matrices, the front's records as they grow). Each one given back to the system
// and asked for again costs a fault for every page at its next touch; kept in the program's
// heap, the next one takes the pages already touched. The program ends with its run, so
// nothing is lost by not giving memory back before it does.
void keep_freed_memory() {
    constexpr int kLargest = 32 << 20; // the most the C library lets the heap serve
    (void)mallopt(M_MMAP_THRESHOLD, kLargest);
    (void)mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

int run_kalven();

} // namespace

// Memory that cannot be had (an element's matrices, the front's arrays) stops the run by name:
// the model file and the histories keep what they held.
int KALVEN() {
    try {
        return run_kalven();
    } catch (const std::bad_alloc&) {
        fatal_stop(memory::out_of_memory_line("KALVEN") +
                   " $KALVEN.BIN and the histories keep what they held.");
    }
}

namespace {

int run_kalven() {
    keep_freed_memory();
    // A stop signal ends the run after its time step, as a key does.
    process::take_stop_signals();
    take_function_failures();
    ENDC = kEndcStarted;
    int32_t error = 0;
    if (read_model_file(error) != ModelFile::Read) {
        close_run_units();
        return kExitSolverFailed;
    }
    ENDC = 0;
    fio::write_fmt(fio::kConsole, "(' KALVEN read $KALVEN.BIN successfully [',A,']')",
                   ProblemName.view());
    fio::write_line(fio::kConsole, " You can quit computation by pressing any key...(time step "
                                   "will be completed).");
    fio::write_fmt(fio::kConsole, "(' User variable DEBUG=',I2)", DEBUG());
    (void)fio::open_text(kLogUnit, kLogFile, fio::Status::Append);

    const int32_t result_mode = read_run_items();
    DEMIN = 1.0E10f;
    PEMIN = 1.0E10f;
    DEMAX = -1.0E10f;
    PEMAX = -1.0E10f;
    log_run_start("KALVEN");

    const RunPlan plan = plan_run();
    // Without the box file no foot of a characteristic is located, and nothing is convected.
    if (plan.bconve && !open_box_file(kBoxUnit).ok())
        report_line(" WARNING: box file $BRAXEL.BIN not found (run BOX first); the "
                    "characteristics step keeps the nodes' values");
    choose_result_files(result_mode);

    const int32_t steps = STEP;
    StepSettling settling;
    settling.start();
    for (int32_t s = 1; s <= steps; ++s) {
        begin_time_step(s);
        settling.before_step();
        for (int32_t k = 1; k <= 7; ++k)
            if (const int32_t nit = PHASEIT(k); nit >= 1) run_phase(k, nit, plan);
        settling.after_step();
        journal("");
        journal_fmt("(' END of TIME STEP=',A,' time=',E9.2,' (no.of steps=',A,')')", whole(s, 4),
                    TIME(), whole(steps, 4));
        write_step_blocks();
        fio::write_list(fio::kConsole, " Key pressed checking...");
        if (const int key = process::poll_key(); key >= 0) {
            ENDC = key;
            process::report_stop("KALVEN", s, steps);
            break;
        }
    }
    settling.finish();
    end_of_run();
    close_run_units();
    return kExitWritten;
}

} // namespace

} // namespace korvid::solver
