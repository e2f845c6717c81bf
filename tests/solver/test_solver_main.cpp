// The phases of a time step: iterations with relaxation and the residual test, the flow
// post-processing, a failed solve, and the node enthalpies of the phase-change model.
#include "solver/solver_main.hpp"

#include "solver/element_registry.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"
#include "solver/stress_elements.hpp"
#include "solver_fixture.hpp"

using namespace korvid;
using namespace korvid::solver;
using namespace korvid::solver::testing;
using core::MPTAB;

namespace {

class Phases : public SolverFolderModel {};

// A two-node flow element whose solution follows x = 0.5 x(relaxed) + 1: it converges to 2
// by halving its change in every iteration.
int32_t g_calls[3];
void halving(int32_t MODE, int32_t IE, int32_t NEQE, int32_t, double* ESTIF, double* ERHS) {
    ++g_calls[MODE];
    if (MODE != 0) return;
    for (int32_t i = 0; i < NEQE * NEQE; ++i) ESTIF[i] = i % (NEQE + 1) == 0 ? 1.0f : 0.0f;
    for (int32_t i = 1; i <= NEQE; ++i)
        ERHS[i - 1] = 0.5f * node_value(4, kPRES, element_node(IE, i)) + 1.0f;
}

} // namespace

TEST(PhaseTable, DofKindsAndTolerances) {
    core::PHASE = 0;
    EXPECT_EQ(phase_dofs(3).count, 1);
    core::PHASE = 1;
    const PhaseDofs ther = phase_dofs(3);
    ASSERT_EQ(ther.count, 2);
    EXPECT_EQ(ther.kind[1], kHT);
    EXPECT_EQ(ther.tol_slot[1], 11);
    core::PHASE = 0;
    const PhaseDofs flow = phase_dofs(2);
    ASSERT_EQ(flow.count, 12);
    EXPECT_EQ(flow.kind[3], kPRES);
    EXPECT_EQ(flow.tol_slot[3], 16);
    EXPECT_EQ(flow.tol_slot[11], 17);
    EXPECT_EQ(phase_dofs(7).tol_slot[4], 13);
    EXPECT_EQ(phase_dofs(6).kind[0], kCA);
    EXPECT_EQ(phase_dofs(8).count, 0);
}

TEST_F(Phases, IterationsUntilTheResidualsAreSmall) {
    core::testing::activate({kPRES, kVX});
    group(1, kPIPE2D);
    node(1, 0, 0);
    node(2, 1, 0);
    element({1, 2});
    const ElementRoutine saved = find_element("PIPE2");
    register_element("PIPE2", halving);
    core::RALG(16) = 1.0E-3f;
    struct Case {
        int32_t nit, mode0, mode2, residual_records;
    };
    // 1/2^k <= 1e-3 * 2 first at the 10th iteration.
    const Case cases[] = {{1, 1, 0, 0}, {4, 4, 4, 4}, {30, 10, 9, 9}};
    for (const Case& c : cases) {
        for (int32_t n : {1, 2}) core::V4(at(kPRES, n)) = 0.0f;
        g_calls[0] = g_calls[1] = g_calls[2] = 0;
        Captured console(fio::kConsole);
        solve(2, c.nit);
        EXPECT_EQ(g_calls[0], c.mode0) << c.nit;
        EXPECT_EQ(g_calls[2], c.mode2) << c.nit;
        EXPECT_EQ(g_calls[1], 1) << c.nit;
        EXPECT_EQ(console.count_containing(" residuals:"), c.residual_records) << c.nit;
        EXPECT_EQ(console.count_containing("without accuracy check"), c.nit == 1 ? 1 : 0);
        if (c.nit == 4) {
            EXPECT_EQ(console.count("  1 FLOW FMFRON(0;    1) copy result to temporary zone "
                                    "[1.00]"),
                      1);
            EXPECT_EQ(console.count("    FLOW residuals: PRES= 0.10E+01"), 1);
            EXPECT_EQ(console.count("    FLOW FMFRON(2;    1) flow postprocessing"), 4);
            EXPECT_FLOAT_EQ(v3(kPRES, 1), 1.875f);
        }
        EXPECT_EQ(console.count_containing("Writing $BPIPE.BIN for backtracking"), 1);
    }
    EXPECT_NEAR(v3(kPRES, 2), 2.0f, 2e-3f);
    register_element("PIPE2", saved);
}

TEST_F(Phases, FailedSolveStopsTheRun) {
    install_structural_elements();
    core::testing::activate({kUX, kUY});
    group(1, kPLANE2D);
    core::EGTAB(1, kEgStress) = 2; // neither stress nor strain: no stiffness
    node(1, 0, 0);
    node(2, 1, 0);
    node(3, 0, 1);
    element({1, 2, 3});
    try {
        solve(7);
        ADD_FAILURE() << "no stop";
    } catch (const FatalStop& stop) {
        EXPECT_NE(std::string(stop.what()).find("STAT ERROR: FMFRON(0) found no solution"),
                  std::string::npos)
            << stop.what();
    }
}

TEST_F(Phases, EnthalpiesFromInitialTemperatures) {
    core::testing::activate({kTEMP, kHT});
    group(1, kPLANE2D);
    for (int32_t m : {1, 2}) {
        MPTAB(m, core::kMpCP) = 2.0f * float(m);
        MPTAB(m, core::kMpDENS) = 10.0f;
        MPTAB(m, kMpTM) = 100.0f;
        MPTAB(m, kMpHM) = 1000.0f;
    }
    for (int32_t n = 1; n <= 4; ++n) node(n, float(n), 0);
    element({1, 2, 3});
    core::IMPE(element({3, 4, 2})) = 2;
    const float temps[4] = {50, 150, 80, 100};
    for (int32_t n = 1; n <= 4; ++n) core::V3(at(kTEMP, n)) = temps[n - 1];
    BPHASE();
    // Sensible heat rho c T, and the latent heat rho HM above the melting point.
    EXPECT_FLOAT_EQ(v3(kHT, 1), 10 * 2 * 50);              // solid
    EXPECT_FLOAT_EQ(v3(kHT, 2), 10 * 4 * 150 + 10 * 1000); // last element's material
    EXPECT_FLOAT_EQ(v3(kHT, 4), 10 * 4 * 100);             // at the melting point: solid
    EXPECT_FLOAT_EQ(core::V4(at(kHT, 2)), v3(kHT, 2));     // the iterate starts from it
    // A node melting at the melting point keeps the latent heat it has taken.
    core::V3(at(kHT, 4)) = 7000.0f;
    BPHASE();
    EXPECT_FLOAT_EQ(v3(kHT, 4), 7000.0f);
    EXPECT_FLOAT_EQ(v3(kHT, 2), 10 * 4 * 150 + 10 * 1000);
    // Without HT among the active kinds nothing is written.
    core::testing::activate({kTEMP});
    core::V3(at(kTEMP, 1)) = 1;
    BPHASE();
    EXPECT_FLOAT_EQ(core::V3(core::kMaxNodes + 1), 1000.0f);
}

// What keeps more digits in the flow phase is said by what its elements are: LAMBDA only where a
// formulation reads it; the linear triangles of one pressure each (formulation 1, MUE 4) lock,
// and only another form helps (before: "A smaller LAMBDA ... keeps more digits" for them too).
TEST_F(Phases, AnIllConditionedFlowIsAdvisedByItsElements) {
    struct Case {
        int32_t kind, type, mue;
        const char* advice;
    };
    const Case cases[] = {
        {13, 1, 4, "    Elements of one pressure each (MUE 4 or 5, formulation 1) lock the flow: "
                   "take 6-node triangles or 8- or 9-node quadrilaterals, the pressure at their "
                   "corners."},
        {13, 4, 4, "    A smaller LAMBDA (now 0.100E+08) keeps more digits."},
        {14, 0, 8, "    A smaller LAMBDA (now 0.100E+08) keeps more digits."},
        {13, 1, 6, "    Fewer, larger elements keep more digits."},
    };
    felib::FrontAccuracy acc;
    acc.sensitive = true;
    acc.bound = 0.05;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advice);
        core::clear_area();
        core::SETCOM();
        group(1, c.kind);
        core::EGTAB(1, core::kEgType) = c.type;
        core::NE = 1;
        core::IEGE(1) = 1;
        core::MUE(1) = c.mue;
        LAMBDA = 1e7f;
        ::testing::internal::CaptureStderr();
        // Each case's phase name is new: the warning is given once per phase and run.
        const std::string phase = "FLOW" + std::to_string(c.kind * 100 + c.type * 10 + c.mue);
        solve_reached(phase, "FMFRON", true, acc);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string(c.advice) + "\n"), std::string::npos) << said;
    }
}
