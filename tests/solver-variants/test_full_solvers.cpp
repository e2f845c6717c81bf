// The double-precision and particle solvers' dispatch tables, phase DOF lists and journalled
// phase records.
#include "../solver/solver_fixture.hpp"
#include "solver-variants/full_dispatchers.hpp"
#include "solver-variants/full_solver.hpp"
#include "solver/element_registry.hpp"

#include <string>

using namespace korvid;
using namespace korvid::solver;
using namespace korvid::solver::testing;
using korvid::solver_variants::FullVariant;

namespace {

std::string name_of(const RoutineChoice& r) { return r.name ? r.name : "-"; }

} // namespace

TEST(FullDispatchers, TheVariantsTables) {
    struct Case {
        int32_t hepi, phase, kind, type;
        const char *d, *p;
    };
    const Case cases[] = {
        {0, 2, kFLOW3D, 1, "FL3D", "FL3D"},
        {0, 7, kPUMP, 0, "-", "PIPE2D"},
        {0, 7, kVALVE, 0, "-", "PIPE2D"},
        {0, 7, kBEAM3D, 0, "-", "PIPE3D"},
        {0, 7, kPIPE2D, 0, "PIPE2D", "PIPE2D"},
        {0, 7, kBEAM2D, 0, "PIPE2D", "PIPE2D"},
        {0, 2, kFLOW2D, 7, "-", "-"},
        {0, 2, kFLOW2D, 11, "-", "-"},
        {0, 2, kFLOW2D, 10, "FLCARE", "FLCARE"},
        {3, 3, kPIPE2D, 0, "HEXC", "HEXC"},
        {3, 4, kPUMP, 0, "RTD", "RTD"},
        {3, 3, kPLANE2D, 0, "BTHER", "BTHER"},
        {3, 5, kFLOW2D, 0, "BCONC", "BCONC"},
        {1, 2, kHEXC, 0, "HPIPE", "HPIPE"},
        {0, 0, kUSER, 0, "USEREL", "USEREL"},
        {0, 3, kSPHERE, 0, "-", "-"},
    };
    for (const Case& c : cases) {
        HEPI = c.hepi;
        EXPECT_EQ(name_of(solver_variants::routine_d(c.phase, c.kind, c.type)), c.d)
            << c.phase << " " << c.kind;
        EXPECT_EQ(name_of(solver_variants::routine_p(c.phase, c.kind, c.type)), c.p)
            << c.phase << " " << c.kind;
    }
    HEPI = 0;
}

TEST(FullDispatchers, PhaseDofLists) {
    core::PHASE = 1;
    const PhaseDofs d3 = solver_variants::full_phase_dofs(FullVariant::Double, 3);
    ASSERT_EQ(d3.count, 2);
    EXPECT_EQ(d3.kind[1], kHT);
    EXPECT_EQ(solver_variants::full_phase_dofs(FullVariant::Particles, 3).count, 1);
    core::PHASE = 0;
    const PhaseDofs d7 = solver_variants::full_phase_dofs(FullVariant::Double, 7);
    ASSERT_EQ(d7.count, 3);
    EXPECT_EQ(d7.kind[2], kRZ);
    EXPECT_EQ(d7.tol_slot[1], 12);
    EXPECT_EQ(d7.tol_slot[2], 13);
    const PhaseDofs p7 = solver_variants::full_phase_dofs(FullVariant::Particles, 7);
    ASSERT_EQ(p7.count, 6);
    EXPECT_EQ(p7.kind[5], kRZ);
    EXPECT_EQ(solver_variants::full_phase_dofs(FullVariant::Particles, 2).count, 12);
}

namespace {

class FullPhase : public SolverFolderModel {
  protected:
    void SetUp() override {
        SolverFolderModel::SetUp();
        saved_ = find_element("PIPE2");
        register_element("PIPE2", halving);
    }
    void TearDown() override {
        register_element("PIPE2", saved_);
        SolverFolderModel::TearDown();
    }
    // x = 0.5 x(relaxed) + 1 at every node: converges to 2 by halving the change.
    static void halving(int32_t MODE, int32_t IE, int32_t NEQE, int32_t, double* ESTIF,
                        double* ERHS) {
        if (MODE != 0) return;
        for (int32_t i = 0; i < NEQE * NEQE; ++i) ESTIF[i] = i % (NEQE + 1) == 0 ? 1.0f : 0.0f;
        for (int32_t i = 1; i <= NEQE; ++i)
            ERHS[i - 1] = 0.5f * node_value(4, kPRES, element_node(IE, i)) + 1.0f;
    }
    ElementRoutine saved_ = nullptr;
};

} // namespace

// The flow phase of a pipe: the variant's solver name in every record, the DOF names seven to
// a line (KALVEND) or twelve (KALVENP), residuals in E8.2, the flow post-processing pass.
TEST_F(FullPhase, JournalledRecordsOfTheVariants) {
    core::testing::activate({kPRES, kVX});
    group(1, kPIPE2D);
    node(1, 0, 0);
    node(2, 1, 0);
    element({1, 2});
    RunPlan plan;
    plan.ndelay = 15;
    for (FullVariant v : {FullVariant::Double, FullVariant::Particles}) {
        const bool d = v == FullVariant::Double;
        const std::string name = d ? "FDFRON" : "FMFRON";
        for (int32_t n : {1, 2}) core::V4(at(kPRES, n)) = 0.0f;
        plan.pipes = d;
        Captured console(fio::kConsole);
        solver_variants::run_full_phase(v, 2, 3, plan);
        const std::string head = "    FLOW FMFRIN(      1 elements) start solution of VX   VY   "
                                 "VZ   PRES OMG  PS   PSX ";
        if (d) {
            EXPECT_EQ(console.count(head), 1);
            EXPECT_EQ(console.count(" PSY  PSZ  OMGX OMGY OMGZ"), 1);
        } else {
            EXPECT_EQ(console.count_containing(head + " PSY  PSZ  OMGX OMGY OMGZ"), 1);
        }
        EXPECT_EQ(console.count("  1 FLOW " + name +
                                "(0;    1) copy result to temporary zone "
                                "[1.00]"),
                  1);
        EXPECT_EQ(console.count("    FLOW residuals: PRES=0.10E+01 "), 1);
        EXPECT_EQ(console.count("    FLOW " + name + "(2;    1) flow postprocessing"), 3);
        EXPECT_EQ(console.count("    FLOW " + name + "(1;    1) postprocessing. POWER= 0.000E+00"),
                  1);
        EXPECT_EQ(console.count("    FLOW Writing $BPIPE.BIN for backtracking"), d ? 1 : 0);
        EXPECT_FLOAT_EQ(v3(kPRES, 1), 1.75f);
    }
}

TEST_F(FullPhase, ElementWithoutRoutineAddsNothing) {
    // The double-precision solver has no stress routine of the space frame.
    core::testing::activate({kUX, kUY});
    group(1, kPIPE3D);
    double k[4] = {5, 5, 5, 5}, r[2] = {5, 5};
    solver_variants::ELMATD(0, element({1, 2}), 7, 2, 2, k, r);
    for (float x : k) EXPECT_EQ(x, 0.0f);
    for (float x : r) EXPECT_EQ(x, 0.0f);
}
