// Iterated phases that must settle on the answer, on the user's road: melting on 6-node
// triangles against the Neumann solution, and the lid-driven cavity at Re = 100 in the flow
// formulations against same-mesh solutions of their own equations computed here
// (tests/e2e-solver/flow_re100_reference.py, double precision, Picard to round-off).
#include "kvd_road.hpp"

#include "../same_mesh_model.hpp"

#include <cmath>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace korvid::e2e {
namespace {

using korvid::e2e::show_node_value;

// Root lambda of lambda exp(lambda^2) erf(lambda) = St / sqrt(pi), by bisection.
double neumann_lambda(double stefan) {
    const double target = stefan / std::sqrt(3.14159265358979323846);
    double lo = 1e-9, hi = 5.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid * std::exp(mid * mid) * std::erf(mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// One-phase Neumann solution, k = rho = c = 1, melting point 0, face held at 1.
double neumann(double x, double t, double stefan) {
    const double lambda = neumann_lambda(stefan);
    const double eta = x / (2 * std::sqrt(t));
    return eta < lambda ? 1.0 - std::erf(eta) / std::erf(lambda) : 0.0;
}

using PhaseRoad = KvdRoad;

// A strip 1 x 0.025 of 40 cells along x in the given element form (`nodes` as MSF takes it),
// all at the melting point 0, its face x = 0 held at 1: latent heat 5, Stefan number 0.2;
// 50 steps of 0.005 by `solve`. Shows A and B, T at x = 0.1 and 0.2, and M, the highest
// temperature of any node (the face's 1 bounds it).
std::string stefan(int nodes, const std::string& solve) {
    std::string s = "ANALYS 2\nEGROUP 1,12,1,0\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,5,0\n"
                    "PHASE:=1\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.025\nPT 4,0,0.025\nSF4PT 1,1,2,3,4\n"
                    "MSF 1,40,1,1,1," +
                    std::to_string(nodes) + ",0\nNFCR 4,1,-1,1,1,1\nINITIA 1,0\n" + solve +
                    " 0,50,0.005,0,0,0,30\n";
    s += show_node_value("A", 1, 0.1, 0.0, 0.0, 1.0);
    s += show_node_value("B", 1, 0.2, 0.0, 0.0, 1.0);
    s += "I:=0\nM:=-1E30\n#LOOP TOP ND\nI:=I+1\nM:=MAX(M,V2(LPU(1)+I))\n#LABEL TOP\nDISP M\n";
    return s;
}

// The enthalpy form on quadratic triangles as on linear ones: within 2 % of the similarity
// solution and inside the range of the boundary values, by both solver programs.
TEST_F(PhaseRoad, QuadraticTrianglesMeltLikeTheNeumannSolution) {
    const double a = neumann(0.1, 0.25, 0.2), b = neumann(0.2, 0.25, 0.2);
    for (int nodes : {3, 4, 6}) {
        for (const char* solve : {"SOLVE", "DSOLVE"}) {
            SCOPED_TRACE(std::to_string(nodes) + " nodes, " + solve);
            ASSERT_EQ(run("STEFAN", stefan(nodes, solve)), 0);
            ASSERT_TRUE(contains("$KALVEN.OUT", "END of TIME STEP=  50"));
            EXPECT_NEAR(value("A"), a, 0.02 * a);
            EXPECT_NEAR(value("B"), b, 0.02 * b);
            EXPECT_LE(value("M"), 1.0 + 1e-5);
        }
    }
}

// The lid-driven unit cavity at Re = 100 (lid VX = 1, rho 1, mu 0.01) in 20 x 20 cells of two
// triangles of `nodes` nodes, FLOW2D formulation `type` with the group's Gauss rule `gauss` and
// the assignments `settings`, solved by `solve` with up to 100 iterations of the flow phase in
// each of `steps` time steps of `dt`.
// The walls in velocities: the lid first, then the standing walls, which keep the corners.
constexpr const char* kMovingLid =
    "NFCR 3,9,-1,1,1,1\nNFCR 3,10,-1,0,0,0\n"
    "NFCR 1,9,-1,0,0,0\nNFCR 1,10,-1,0,0,0\nNFCR 2,9,-1,0,0,0\nNFCR 2,10,-1,0,0,0\n"
    "NFCR 4,9,-1,0,0,0\nNFCR 4,10,-1,0,0,0\n";

std::string cavity(int type, int gauss, const std::string& settings, const std::string& solve,
                   const std::string& dt = "0", const std::string& walls = kMovingLid,
                   int nodes = 6, int steps = 1) {
    return "ANALYS 2\nEGROUP 1,13,0," + std::to_string(gauss) + ",0," + std::to_string(type) +
           "\nVISC(1):=0.01\nDENS(1):=1\nUPW:=0\n"
           "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,20,20,1,1," +
           std::to_string(nodes) + ",0\n" + walls + settings + solve + " 0," +
           std::to_string(steps) + "," + dt + ",0,0,100,0\n";
}

class FlowRe100 : public KvdRoad {
  protected:
    void SetUp() override {
        KvdRoad::SetUp();
        python_ = test::python_with_numpy();
    }
    // The same-mesh solution of `example` (flow_re100_reference.py) of the model the last run
    // left, with its options; false (the script's log in the failure) when it cannot be had.
    bool reference(const std::string& example, const std::string& options,
                   test::SameMeshReference& ref) {
        if (!test::write_model_text(path("$KALVEN.BIN"), path("model.txt"))) return false;
        const std::string cmd = "cd '" + dir_.string() + "' && '" + python_ +
                                "' '" KORVID_SOURCE_DIR
                                "/tests/e2e-solver/flow_re100_reference.py' " +
                                example + " model.txt reference.txt " + options +
                                " > reference.log 2>&1";
        if (std::system(cmd.c_str()) != 0) return false;
        std::ifstream in(path("reference.txt"));
        ref = test::SameMeshReference{};
        for (std::string word; in >> word;) {
            if (word == "field") {
                int kind = 0, n = 0;
                std::string name;
                in >> kind >> name >> n;
                std::vector<double>& v = ref.fields[kind];
                v.resize(size_t(n > 0 ? n : 0));
                for (double& x : v)
                    if (!(in >> x)) return false;
            } else if (word == "value") {
                std::string name;
                in >> name >> ref.values[name];
            } else {
                return false;
            }
        }
        return !ref.fields.empty();
    }
    // The largest difference at any node between the solution (V2) of DOF kind `kind` and the
    // reference, in units of the lid's velocity.
    // With `relative`, in units of the reference's largest magnitude instead.
    static double worst(const test::SameMeshReference& ref, int kind, bool relative = false) {
        const auto it = ref.fields.find(kind);
        if (it == ref.fields.end() || core::LPU(kind) < 0) return HUGE_VAL;
        double w = 0, scale = 0;
        for (size_t i = 0; i < it->second.size(); ++i) {
            w = std::max(w, std::abs(double(core::V2(core::LPU(kind) + int32_t(i) + 1)) -
                                     it->second[i]));
            scale = std::max(scale, std::abs(it->second[i]));
        }
        return relative ? (scale > 0 ? w / scale : HUGE_VAL) : w;
    }
    // Whether the flow phase of the last run ran out of iterations.
    bool ran_out() const { return contains("$KALVEN.OUT", "not converged"); }

    std::string python_;
};

constexpr int kVx = 9, kVy = 10, kOmg = 13, kPs = 14, kPsx = 15, kPsy = 16;

// The walls in vorticity and stream function: PS 0 on every wall, and the lid driven by its
// vorticity (OMG 10, the negative of the usual vorticity; both DOFs prescribed there). On the
// standing walls only PS is prescribed, so the formulation's order of a node's equations decides
// which one holds there: the vorticity's transport or the kinematic equation.
constexpr const char* kVorticityLid = "NFCR 3,13,-1,10,10,10\nNFCR 3,14,-1,0,0,0\n"
                                      "NFCR 1,14,-1,0,0,0\nNFCR 2,14,-1,0,0,0\n"
                                      "NFCR 4,14,-1,0,0,0\n";
// As above with OMG 0 on the standing walls too: both equations of a wall node dropped, in
// either order. (With PS alone there, the transport order would leave OMG 10 everywhere, a
// field no velocity convects.)
constexpr const char* kVorticityWalls = "NFCR 3,13,-1,10,10,10\nNFCR 3,14,-1,0,0,0\n"
                                        "NFCR 1,13,-1,0,0,0\nNFCR 1,14,-1,0,0,0\n"
                                        "NFCR 2,13,-1,0,0,0\nNFCR 2,14,-1,0,0,0\n"
                                        "NFCR 4,13,-1,0,0,0\nNFCR 4,14,-1,0,0,0\n";
// The walls in the stream function and its derivatives (VX = PSY, VY = -PSX): all three 0 on
// the standing walls, PSY 1 on the lid; the lid first, the standing walls keep the corners.
constexpr const char* kStreamLid = "NFCR 3,14,-1,0,0,0\nNFCR 3,15,-1,0,0,0\nNFCR 3,16,-1,1,1,1\n"
                                   "NFCR 1,14,-1,0,0,0\nNFCR 1,15,-1,0,0,0\nNFCR 1,16,-1,0,0,0\n"
                                   "NFCR 2,14,-1,0,0,0\nNFCR 2,15,-1,0,0,0\nNFCR 2,16,-1,0,0,0\n"
                                   "NFCR 4,14,-1,0,0,0\nNFCR 4,15,-1,0,0,0\nNFCR 4,16,-1,0,0,0\n";

// The penalty formulation (velocities alone) iterates to the fixed point of its Picard
// linearisation at Re = 100 with both solver programs: every node within 1E-4 of the lid's
// speed of the same-mesh solution. With LAMBDA 1E7 the penalty's terms exceed the viscous ones
// by 1E9, and the answer moves by 1E-2 when a coordinate moves by 3E-10.
TEST_F(FlowRe100, PenaltyCavitySettlesOnTheSameMeshSolution) {
    if (python_.empty()) GTEST_SKIP() << "no python3 with NumPy and SciPy: no reference";
    for (const char* lambda : {"1E4", "1E7"}) {
        for (const char* solve : {"SOLVE", "DSOLVE"}) {
            SCOPED_TRACE(std::string(solve) + ", LAMBDA " + lambda);
            ASSERT_EQ(run("CAV", cavity(4, 7, std::string("LAMBDA:=") + lambda + "\n", solve)),
                      0);
            EXPECT_FALSE(ran_out()) << text("$KALVEN.OUT");
            test::SameMeshReference ref;
            ASSERT_TRUE(reference("penalty", std::string("mu=0.01 gauss=7 lam=") + lambda, ref))
                << text("reference.log");
            EXPECT_LE(worst(ref, kVx), 1e-4);
            EXPECT_LE(worst(ref, kVy), 1e-4);
        }
    }
}

// The other formulations on the same cavity, each against the same-mesh solution of its own
// equations: the phase settles (no "not converged") on the fixed point of its iteration.
struct Formulation {
    int type;
    const char* settings; // assignments and extra conditions before the solve
    const char* dt;       // the time step the formulation's equations take
    const char* example;  // flow_re100_reference.py case
    const char* options;
    // Held to its residual in the reference's equations where they leave the field poorly
    // determined, else node by node.
    bool by_residual = false;
    int gauss = 0;                  // the group's Gauss rule
    const char* walls = kMovingLid; // the conditions on the walls
    int kinds[3] = {kVx, kVy};      // the fields compared node by node (0: none)
    bool relative = false;          // in units of each field's largest magnitude
    int nodes = 6;                  // of each triangle
    int steps = 1;                  // time steps of dt
};

TEST_F(FlowRe100, EachFormulationSettlesOnItsOwnSameMeshSolution) {
    if (python_.empty()) GTEST_SKIP() << "no python3 with NumPy and SciPy: no reference";
    const Formulation cases[] = {
        // Least dissipation: Stokes-like, the penalty and a density term, no convection.
        {5, "LAMBDA:=1E4\n", "0", "dissipation", "mu=0.01 rho=1 lam=1e4 gauss=6"},
        // Velocity and pressure, and its artificial compressibility, which a time step of 0
        // leaves out: steady Navier-Stokes with streamline upwinding.
        {1, "UPW:=1\nNFPT 1,12,-1,0\n", "0", "uvp", "mu=0.01 rho=1"},
        {2, "UPW:=1\nNFPT 1,12,-1,0\n", "0", "uvp", "mu=0.01 rho=1"},
        // Least kinetic energy: a potential flow, continuity scaled by the time step.
        {3, "NFPT 1,12,-1,0\n", "0.5", "kinetic", "dt=0.5", true},
        // Vorticity and stream function, convected by each element's mean velocity: the
        // transport equation on the OMG row and the kinematic one on the PS row, the wall
        // vorticity given; and exchanged, the kinematic equation giving the wall vorticity.
        {9, "", "0", "psiomega", "mu=0.01 rho=1 care=0 gauss=7", false, 7, kVorticityWalls,
         {kOmg, kPs}, true},
        {10, "", "0", "psiomega", "mu=0.01 rho=1 care=1 gauss=7", false, 7, kVorticityLid,
         {kOmg, kPs}, true},
        // The stream function alone on cubic triangles (PS, PSX, PSY at the corners), always
        // transient: implicit steps from rest, each iterated on the convecting velocities.
        {6, "THETA:=1\n", "1E4", "stream", "mu=0.01 rho=1 dt=1E4 steps=2", false, 0,
         kStreamLid, {kPs, kPsx, kPsy}, true, 3, 2},
    };
    for (const Formulation& c : cases) {
        for (const char* solve : {"SOLVE", "DSOLVE"}) {
            SCOPED_TRACE("TYPE " + std::to_string(c.type) + ", " + solve);
            ASSERT_EQ(run("CAV", cavity(c.type, c.gauss, c.settings, solve, c.dt, c.walls,
                                        c.nodes, c.steps)),
                      0);
            EXPECT_FALSE(ran_out()) << text("$KALVEN.OUT");
            test::SameMeshReference ref;
            ASSERT_TRUE(reference(c.example, c.options, ref)) << text("reference.log");
            if (c.by_residual) {
                // Single-precision values in double-precision equations leave 1.3E-5 here; a
                // coupling 10 % off leaves 3.5E-4.
                EXPECT_LE(ref.values["residual"], 5e-5);
                continue;
            }
            for (int kind : c.kinds) {
                if (kind != 0) {
                    EXPECT_LE(worst(ref, kind, c.relative), 1e-4) << kind;
                }
            }
        }
    }
}

// The least-kinetic-energy element on 6-node triangles scales its continuity rows by the time
// step: with a time step of 0 its velocities have no constraint. Before, the solver stopped on
// "lost the digits of its solution"; now the solve is refused before the run, saying why and
// what to give instead.
TEST_F(FlowRe100, LeastKineticEnergyWithoutATimeStepIsRefused) {
    for (const char* solve : {"SOLVE", "DSOLVE"}) {
        SCOPED_TRACE(solve);
        std::filesystem::remove(dir_ / "$KALVEN.OUT");
        ASSERT_EQ(WEXITSTATUS(run("CAV", cavity(3, 0, "NFPT 1,12,-1,0\n", solve, "0"))), 1);
        EXPECT_TRUE(has_line(console_name(),
                             " ERROR DT=0 leaves TYPE=3 (MIKE) 6-node E     1 no continuity; use "
                             "DT>0 (velocities do not depend on it)"))
            << text(console_name());
        EXPECT_FALSE(std::filesystem::exists(dir_ / "$KALVEN.OUT"));
    }
}

} // namespace
} // namespace korvid::e2e
