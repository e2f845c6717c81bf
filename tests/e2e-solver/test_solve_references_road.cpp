// SOLVE and DSOLVE answer the equations the model means, on the user's road (kvd headless with
// a command file, the real solvers): each case's reference is computed here, on the very mesh
// kvd made, by tests/e2e-examples/same_mesh.py in double precision, and where a closed form or
// an independent solution of the continuous problem exists, against that too.
#include "kvd_road.hpp"

#include "../same_mesh_model.hpp"

#include <cmath>
#include <string>

namespace korvid::e2e {
namespace {

class SolveReferences : public KvdRoad {
  protected:
    void SetUp() override {
        KvdRoad::SetUp();
        python_ = test::python_with_numpy();
    }
    // The same-mesh solution of the model the last run left, by same_mesh.py's `example` with
    // its options; skips the test, saying why, where no python3 with NumPy and SciPy exists.
    test::SameMeshReference reference(const std::string& example, const std::string& options) {
        test::SameMeshReference ref;
        if (python_.empty()) return ref;
        EXPECT_TRUE(test::write_model_text(path("$KALVEN.BIN"), path("model.txt")));
        EXPECT_TRUE(test::same_mesh_reference(python_, dir_, example, options, ref))
            << text("reference.log");
        return ref;
    }
    bool have_python() const { return !python_.empty(); }
    // The largest difference between kvd's solution of DOF kind `kind` (V2, read back by
    // reference()) and the same-mesh one, relative to the largest magnitude of the latter.
    static double field_difference(const test::SameMeshReference& ref, int kind) {
        const auto it = ref.fields.find(kind);
        if (it == ref.fields.end() || core::LPU(kind) < 0) return HUGE_VAL;
        double scale = 0, worst = 0;
        for (size_t i = 0; i < it->second.size(); ++i) {
            const double r = it->second[i];
            if (!std::isfinite(r)) continue;
            scale = std::max(scale, std::abs(r));
            worst =
                std::max(worst, std::abs(double(core::V2(core::LPU(kind) + int32_t(i) + 1)) - r));
        }
        return worst / scale;
    }

    std::string python_;
};

constexpr int kTemp = 1, kUy = 3, kVx = 9;
const std::string kNoPython = "no python3 with NumPy and SciPy (scripts/install-deps installs "
                              "python3-numpy and python3-scipy): no same-mesh reference";

// Heat in a strip 1 m x 1 mm of 10 x 10 four-node elements (aspect ratio 1000), a source of
// 1000 W/m^3, k = 1, held at 0 and 100 at its ends: T(0.5, 0) = 175, the closed form being
// exact at the nodes of this mesh. Before: 249.03 from both SOLVE and DSOLVE, with a warning
// that the rounding "may move the answer by 0.101" (0.42 was real). SOLVE's single-precision
// factors cannot converge here: it eliminates again in double precision and says so.
TEST_F(SolveReferences, AspectRatioStripHasTheClosedFormAnswer) {
    const std::string strip = "ANALYS 1\nEGROUP 1,12,0,2,0,0,1\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
                              "FUNDEF 1,1000\nOHMI:=1\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.001\n"
                              "PT 4,0,0.001\nSF4PT 1,1,2,3,4\nMSF 1,10,10,1,1,4,0\n"
                              "NFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,100,100,100\n";
    for (const std::string solve : {"SOLVE", "DSOLVE"}) {
        SCOPED_TRACE(solve);
        ASSERT_EQ(kvd("STRIP", strip + solve + " 0,1,0,0,0,0,1\n" +
                                   show_node_value("T", kTemp, 0.5, 0, 0, 1)),
                  0)
            << text("kvd.log");
        const double T = shown("STRIP.DBG", "T");
        EXPECT_NEAR(T, 175.0, 1e-4 * 175.0);
        EXPECT_FALSE(contains("STRIP.DBG", "WARNING")) << text("STRIP.DBG");
        if (solve == "SOLVE") {
            EXPECT_TRUE(contains("STRIP.DBG", "    THER FMFRON(0) eliminated again in double "
                                              "precision (single precision's error"))
                << text("STRIP.DBG");
            EXPECT_TRUE(
                has_line("STRIP.DBG", " Solutions eliminated again in double precision:      1"));
        }
        if (!have_python()) continue;
        const test::SameMeshReference ref = reference("heat_plane", "source=1000 x=0.5 y=0");
        // The nodes' REAL coordinates shear the cells a little: 175 to 1E-8 on this mesh.
        EXPECT_NEAR(ref.values.at("T"), 175.0, 1e-7 * 175.0);
        EXPECT_LE(field_difference(ref, kTemp), 1e-6);
    }
    if (!have_python()) GTEST_SKIP() << kNoPython;
}

// Creeping flow in the 2 x 1 cavity by the penalty formulation, eight-node elements 16 x 8 with
// the 2 x 2 rule, VX(1, 0.75) at LAMBDA 1E3, 1E5 and 1E7: SOLVE and DSOLVE give the answer of
// the discrete equations, which the same-mesh solution confirms (before, at 1E5: 0.30417 from
// both; at 1E7 SOLVE stopped, DSOLVE gave -366). Those equations approach the creeping flow's
// 0.17803 (cavity_2x1_reference.py) within 1 % at LAMBDA 1E3 only: their own answer at 1E5 is
// 0.3077 and at 1E7 7.97 whatever the precision, the penalty on the divergence at the rule's
// four points not converging on these elements.
TEST_F(SolveReferences, PenaltyCavityHasItsEquationsAnswer) {
    const std::string cavity =
        "ANALYS 2\nEGROUP 1,13,0,2,0,4\nVISC(1):=1\nDENS(1):=0\nPT 1,0,0\nPT 2,2,0\n"
        "PT 3,2,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,16,8,1,1,8,0\nNFCR 3,9,-1,1,1,1\n"
        "NFCR 3,10,-1,0,0,0\nNFCR 1,9,-1,0,0,0\nNFCR 1,10,-1,0,0,0\nNFCR 2,9,-1,0,0,0\n"
        "NFCR 2,10,-1,0,0,0\nNFCR 4,9,-1,0,0,0\nNFCR 4,10,-1,0,0,0\n";
    for (const std::string lambda : {"1E3", "1E5", "1E7"})
        for (const std::string solve : {"SOLVE", "DSOLVE"}) {
            SCOPED_TRACE(solve + " at LAMBDA " + lambda);
            ASSERT_EQ(kvd("CAV", cavity + "LAMBDA:=" + lambda + "\n" + solve + " 0,1,0,0,0,1,0\n" +
                                     show_node_value("U", kVx, 1, 0.75, 0, 1)),
                      0)
                << text("kvd.log");
            const double U = shown("CAV.DBG", "U");
            // No warning of precision or convergence; the one warning is that the element's
            // velocities may be far from the incompressible flow, which they are at every
            // LAMBDA here (test_penalty_bound_road.cpp measures how far).
            for (const std::string& l : lines("CAV.DBG")) {
                if (l.find("WARNING") != std::string::npos) {
                    EXPECT_NE(l.find("WARNING FLOW: the penalty velocities may be off by"),
                              std::string::npos)
                        << l;
                }
            }
            EXPECT_TRUE(contains("CAV.DBG", "WARNING FLOW: the penalty velocities may be off by"))
                << text("CAV.DBG");
            if (lambda == "1E3") {
                EXPECT_NEAR(U, 0.17803, 0.01 * 0.17803);
            }
            if (!have_python()) continue;
            const test::SameMeshReference ref =
                reference("penalty_flow", "lam=" + lambda + " x=1 y=0.75");
            EXPECT_NEAR(U, ref.values.at("U"), 1e-5 * std::abs(ref.values.at("U")) + 1e-6);
            EXPECT_LE(field_difference(ref, kVx), 1e-5);
        }
    if (!have_python()) GTEST_SKIP() << kNoPython;
}

// A plane-stress cantilever 10 x 1 (E 2E5, nu 0.25) clamped along x = 0, 1 N down at the middle
// of its free end, 80 x 8 eight-node elements: the tip deflection of the same-mesh solution
// (-0.020130; Timoshenko's beam -0.02015). Before: -0.020516 (1.9 % off) from DSOLVE with no
// word, and from SOLVE with a warning.
TEST_F(SolveReferences, CantileverHasTheSameMeshDeflection) {
    const std::string beam =
        "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,0,0.25,0\n"
        "PT 1,0,0\nPT 2,10,0\nPT 3,10,1\nPT 4,0,1\nPT 5,10,0.5\nSF4PT 1,1,2,3,4\n"
        "MSF 1,80,8,1,1,8,0\nNFCR 4,2,-1,0,0,0\nNFCR 4,3,-1,0,0,0\nNFPT 5,3,1,-1\n";
    const double E = 2e5, nu = 0.25, L = 10, h = 1, I = h * h * h / 12, G = E / (2 * (1 + nu));
    const double timoshenko = -(L * L * L / (3 * E * I) + L / (5.0 / 6.0 * G * h));
    for (const std::string solve : {"SOLVE", "DSOLVE"}) {
        SCOPED_TRACE(solve);
        ASSERT_EQ(kvd("BEAM", beam + solve + " 0,1,0,0,0,0,0,0,0,0,1\n" +
                                  show_node_value("D", kUy, 10, 0.5, 0, 1)),
                  0)
            << text("kvd.log");
        const double D = shown("BEAM.DBG", "D");
        EXPECT_NEAR(D, -0.020130, 0.005 * 0.020130);
        EXPECT_NEAR(D, timoshenko, 0.01 * std::abs(timoshenko));
        EXPECT_FALSE(contains("BEAM.DBG", "WARNING")) << text("BEAM.DBG");
        if (!have_python()) continue;
        const test::SameMeshReference ref = reference("cantilever", "E=2e5 nu=0.25 x=10 y=0.5");
        EXPECT_NEAR(D, ref.values.at("D"), 1e-6); // the last digit DISP shows
        EXPECT_LE(field_difference(ref, kUy), 1e-6);
    }
    if (!have_python()) GTEST_SKIP() << kNoPython;
}

// Heat on the unit square in 150 x 150 four-node elements, a source of 10, the edges held at 0:
// DSOLVE takes every model SOLVE takes (before: " Store capacity of 10000000 words reached"),
// and both give the same-mesh solution.
TEST_F(SolveReferences, DoubleSolveTakesTheModelsSolveTakes) {
    const std::string square = "ANALYS 1\nEGROUP 1,12,0,2,0,0,1\nMPROP 1,12,1,0,1,0,1,0\n"
                               "FUNDEF 1,10\nOHMI:=1\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\n"
                               "PT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,150,150,1,1,4,0\n"
                               "NFCR 1,1,-1,0,0,0\nNFCR 2,1,-1,0,0,0\nNFCR 3,1,-1,0,0,0\n"
                               "NFCR 4,1,-1,0,0,0\n";
    for (const std::string solve : {"DSOLVE", "SOLVE"}) {
        SCOPED_TRACE(solve);
        ASSERT_EQ(kvd("SQ", square + solve + " 0,1,0,0,0,0,1\n" +
                                show_node_value("T", kTemp, 0.5, 0.5, 0, 1)),
                  0)
            << text("kvd.log");
        EXPECT_FALSE(contains("SQ.DBG", "capacity")) << text("SQ.DBG");
        const double T = shown("SQ.DBG", "T");
        EXPECT_NEAR(T, 0.7367383, 1e-6);
        if (!have_python()) continue;
        const test::SameMeshReference ref = reference("heat_plane", "source=10");
        EXPECT_NEAR(T, ref.values.at("T"), 1e-6 * ref.values.at("T"));
        EXPECT_LE(field_difference(ref, kTemp), 1e-6);
    }
    if (!have_python()) GTEST_SKIP() << kNoPython;
}

// A fin 0.1 m long and 2.5 mm thick (its half: the lower face is the symmetry plane), k = 200,
// held at 100 at its base and giving heat to air at 20 through h = 25 on its upper face and its
// tip, in 80 x 4 cells of 3- and 6-node triangles split along either diagonal: T at the tip's
// middle is that of the same-mesh solution, and within 0.1 % of the one-dimensional fin,
// 20 + 80 / (cosh mL + h/(mk) sinh mL), m^2 = h/(k t). Before: 82.41 with 3-node triangles
// (82.79 the reference), no word: the triangle at the corner whose two transfer nodes lie on
// the upper face and the tip took the inner side between them as a transfer edge.
TEST_F(SolveReferences, FinLosesHeatOnlyThroughItsFaces) {
    const double k = 200, hc = 25, t = 0.0025, L = 0.1;
    const double m = std::sqrt(hc / (k * t));
    const double fin = 20 + 80 / (std::cosh(m * L) + hc / (m * k) * std::sinh(m * L));
    // The corners in either order: MSF's cells split along the other diagonal, and the curves
    // the sides become are numbered from the first corner on.
    const struct {
        const char* order;
        const char* divisions;
        int base, top, tip;
    } directions[] = {{"1,2,3,4", "80,4", 4, 3, 2}, {"2,3,4,1", "4,80", 3, 2, 1}};
    for (int nodes : {3, 6})
        for (const auto& d : directions) {
            SCOPED_TRACE(std::to_string(nodes) + "-node triangles, corners " + d.order);
            const std::string fin_cmd =
                "ANALYS 1\nEGROUP 1,12,0,0\nMPROP 1,12,200,0,1,0,1,0\nRCONST 1,12,1,0,20\n"
                "PT 1,0,0\nPT 2,0.1,0\nPT 3,0.1,0.0025\nPT 4,0,0.0025\nSF4PT 1," +
                std::string(d.order) + "\nMSF 1," + d.divisions + ",1,1," + std::to_string(nodes) +
                ",0\nNFCR " + std::to_string(d.base) + ",1,-1,100,100,100\nNFCR " +
                std::to_string(d.top) + ",1,21,25,25,25\nNFCR " + std::to_string(d.tip) +
                ",1,21,25,25,25\nSOLVE 0,1,0,0,0,0,1\n" +
                show_node_value("T", kTemp, 0.1, 0.00125, 0, 1);
            ASSERT_EQ(kvd("FIN", fin_cmd), 0) << text("kvd.log");
            const double T = shown("FIN.DBG", "T");
            EXPECT_NEAR(T, fin, 0.001 * fin);
            if (!have_python()) continue;
            const test::SameMeshReference ref =
                reference("heat_plane", "k=200 source=0 outside=20 x=0.1 y=0.00125");
            EXPECT_NEAR(T, ref.values.at("T"), 1e-5 * ref.values.at("T"));
            EXPECT_LE(field_difference(ref, kTemp), 1e-6);
        }
    if (!have_python()) GTEST_SKIP() << kNoPython;
}

} // namespace
} // namespace korvid::e2e
