// KALVENI and KALVENW: settings, result files, start set-up and the time loop of the layer
// programs.
#include "solver-variants/layer_loop.hpp"

#include "core/catalogue.hpp"
#include "core/element_access.hpp"
#include "core/user_functions.hpp"
#include "solver-variants/full_histories.hpp"
#include "solver-variants/heating_plate.hpp"
#include "solver-variants/layer_support.hpp"
#include "solver-variants/sample_heating.hpp"
#include "solver-variants/sample_pressure.hpp"
#include "solver-variants/stage_state.hpp"
#include "solver-variants/staged_pressure.hpp"
#include "solver-variants/variant_frame.hpp"
#include "solver/histories.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"
#include "solver/solver_main.hpp"

#include <algorithm>
#include <string>

namespace korvid::solver_variants {

using namespace core;
using solver::journal;
using solver::journal_fmt;
using solver::kLogUnit;

namespace {

constexpr int32_t kFlowPhase = 2;

void pressure_list() {
    NJPHASE = 1;
    JPHASE(1) = solver::kPRES;
}

int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }

// The answer of mode 0 is measured and refined; one that keeps too few digits stops the run.
void front(const LayerProgram& p, int32_t mode) {
    NELEQ = 0;
    felib::FrontStatus st;
    felib::FrontAccuracy accuracy;
    if (mode == 0)
        st = felib::solve_measured(felib::FrontPrecision::Single, kFlowPhase, p.edof, &IPU(1),
                                   &V2(1), element_count(), solver::PIVOT, solver::NDELAYW, p.elmat,
                                   kValueSetWords, accuracy);
    else
        st = felib::FMFRON(mode, kFlowPhase, p.edof, &IPU(1), &V2(1), element_count(),
                           solver::PIVOT, solver::NDELAYW, 0, p.elmat, kValueSetWords);
    if (st != felib::kFrontSolved) solver::solve_failed(PHNAME(kFlowPhase), "FMFRON", mode, st);
    if (mode == 0) solver::solve_reached(PHNAME(kFlowPhase), "FMFRON", true, accuracy);
}

void result_files(const LayerProgram& p, int32_t mode) {
    solver::open_histories(mode);
    if (mode >= 2) {
        journal("");
        journal(" Append results to files .OUT and .TEP");
        journal("");
        return;
    }
    pressure_list();
    COPY(3, 4);
    if (mode == 0) {
        solver::clear_element_parameters(15, false);
        p.setup();
    }
}

void step(const LayerProgram& p, int32_t n) {
    TIME = TIME + DT;
    journal("");
    journal_fmt("(' BEGIN TIME STEP=',A,' TIME CALCULATED=',E10.3)", solver::whole(n, 4), TIME());
    journal(" " + std::string(50, '-'));
    solver::set_current_step(n);
    p.begin_step(n);

    pressure_list();
    NELEQ = 0;
    felib::FMFRIN(kFlowPhase, p.edof, &IUE(1), &LUE(1), &MUE(1), element_count(),
                  std::clamp<int32_t>(ND, 0, kMaxNodes));
    journal_fmt("(4X,A,' FMFRIN(',I7,' elements) start solution of',12(1X,A4))", PHNAME(kFlowPhase),
                NELEQ(), DOFNAME(solver::kPRES));
    for (int32_t pass = 1, passes = p.passes(); pass <= passes; ++pass) {
        LOADIN();
        p.after_loadin();
        front(p, 0);
        solver::refuse_non_finite_solution(kFlowPhase);
        COPY(2, 3);
    }
    front(p, 1);
    solver::refuse_non_finite_results(kFlowPhase);
    journal_fmt("(4X,A,' FMFRON(1;',I5,') postprocessing. POWER=',E10.3)", PHNAME(kFlowPhase),
                NELEQ(), solver::POWERF());
    p.move_nodes();
    journal("");
    journal_fmt("(' END of TIME STEP=',A,' time=',E9.2,' (no.of steps=',A,')')",
                solver::whole(n, 4), TIME(), solver::whole(STEP(), 4));
    solver::write_step_blocks();
}

} // namespace

int run_layer(const LayerProgram& p) {
    if (!begin_run()) return 1;
    fio::write_fmt(fio::kConsole, "(' ',A,' read $KALVEN.BIN successfully [',A,']')", p.name,
                   ProblemName.view());
    fio::write_line(fio::kConsole, " You can quit computation by pressing any key...(time step "
                                   "will be completed).");
    fio::write_fmt(fio::kConsole, "(' User variable DEBUG=',I2)", solver::DEBUG());
    (void)fio::open_text(kLogUnit, solver::kLogFile, fio::Status::Append);

    TIME = ItemReal(1);
    STEP = solver::run_item(2);
    DT = ItemReal(3);
    const int32_t mode = solver::run_item(4);
    p.read_settings();
    // Settings and model are checked before anything is written: a run that cannot compute
    // stops here with the model file as it was given.
    if (const std::string fault = p.check(mode); !fault.empty()) solver::fatal_stop(fault);

    fio::write_line(kLogUnit, "");
    fio::write_fmt(kLogUnit, "(' ',A,' STARTS',A,' TIME STEPS')", p.name, solver::whole(STEP(), 4));
    fio::write_line(kLogUnit, " " + std::string(50, '='));
    if (p.report) p.report();
    result_files(p, mode);

    const int32_t steps = STEP;
    for (int32_t n = 1; n <= steps; ++n) {
        step(p, n);
        if (key_stopped(true, p.name, n, steps)) break;
    }
    exit_texts(p.name, p.name);
    end_run();
    return 0;
}

namespace {

// A layer that must already carry its state: every element has a mass.
std::string check_state(int32_t mode) {
    if (mode == 0) return {};
    for (int32_t e = 1; e <= element_count(); ++e)
        if (!(state(e, kESXX) + state(e, kESYY) + state(e, kESXY) > 0.0f))
            return " ERROR: element " + std::to_string(e) +
                   " has no mass; start the layer with result mode 0";
    return {};
}

void read_sample_settings() {
    LayerRectangle& r = rectangle();
    HeatingPlate& p = plate();
    r.XSIZE = ItemReal(5);
    r.YSIZE = ItemReal(6);
    p.HPLATE = ItemReal(7);
    p.QPOWER = ItemReal(8);
    p.TMIN = ItemReal(9);
    p.TMAX = ItemReal(10);
    p.ATOP = ItemReal(11);
    p.ASIDE = ItemReal(12);
    p.NDIMX = solver::run_item(13);
    p.NDIMY = solver::run_item(14);
}

std::string check_sample(int32_t mode) {
    const HeatingPlate& p = plate();
    if (p.NDIMX < 3 || p.NDIMX > kPlateGrid || p.NDIMY < 3 || p.NDIMY > kPlateGrid)
        return " ERROR: plate grid NDIMX=" + std::to_string(p.NDIMX) +
               ", NDIMY=" + std::to_string(p.NDIMY) + " (3 to 100 points each)";
    if (!(p.HPLATE > 0.0f)) return " ERROR: plate thickness HPLATE must be above 0";
    std::string fault = check_layer_model(true);
    return fault.empty() ? check_state(mode) : fault;
}

void sample_setup() {
    INISAMP();
    PLAMAP();
}

void sample_step(int32_t n) {
    PLATEHT(n);
    for (int32_t e = 1; e <= element_count(); ++e) ELHEAT(e);
}

int32_t one_pass() { return 1; }

int32_t g_stage_passes = 0;

void read_stage_settings() {
    g_stage_passes = solver::run_item(5);
    rectangle().XSIZE = ItemReal(6);
    rectangle().YSIZE = ItemReal(7);
}

std::string check_stage(int32_t mode) {
    std::string fault = check_layer_model(true);
    return fault.empty() ? check_state(mode) : fault;
}

void stage_step(int32_t) {
    for (int32_t e = 1; e <= element_count(); ++e) MFLUX(e);
}

int32_t stage_passes() { return g_stage_passes; }

} // namespace

int MAIN_KALVENI() {
    LayerProgram p;
    p.name = "KALVENI";
    p.read_settings = read_sample_settings;
    p.check = check_sample;
    p.report = sample_report;
    p.setup = sample_setup;
    p.begin_step = sample_step;
    p.passes = one_pass;
    p.after_loadin = PEDGEI;
    p.move_nodes = MOVNODI;
    p.edof = EDOFI;
    p.elmat = ELMATI;
    return run_layer(p);
}

int MAIN_KALVENW() {
    LayerProgram p;
    p.name = "KALVENW";
    p.read_settings = read_stage_settings;
    p.check = check_stage;
    p.setup = INISTAGE;
    p.begin_step = stage_step;
    p.passes = stage_passes;
    p.after_loadin = PEDGE;
    p.move_nodes = MOVNOD;
    p.edof = EDOFW;
    p.elmat = ELMATW;
    return run_layer(p);
}

} // namespace korvid::solver_variants
