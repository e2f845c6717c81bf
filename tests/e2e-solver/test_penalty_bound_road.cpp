// Creeping flow by the penalty formulation: when its velocities may be far from the
// incompressible flow on the same mesh, the run says so, with a figure that is no smaller than
// the real root-mean-square error. The real error is measured here against the Taylor-Hood
// solution of the Stokes equations on the very cells kvd made, computed by
// penalty_bound_reference.py (NumPy/SciPy) from the model kvd solved.
#include "kvd_road.hpp"

#include "../same_mesh_model.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace korvid::e2e {
namespace {

constexpr int kVx = 9;
constexpr const char* kWarning = "WARNING FLOW: the penalty velocities may be off by";

// The 2 x 1 cavity: the lid (curve 3) moves at 1, the walls hold; its corners are held at 0.
const std::string kLid = "NFCR 3,9,-1,1,1,1\nNFCR 3,10,-1,0,0,0\nNFCR 1,9,-1,0,0,0\n"
                         "NFCR 1,10,-1,0,0,0\nNFCR 2,9,-1,0,0,0\nNFCR 2,10,-1,0,0,0\n"
                         "NFCR 4,9,-1,0,0,0\nNFCR 4,10,-1,0,0,0\n";
// The 2 x 1 channel: the flow comes in at 1 across x = 0 (curve 4), walls below and above
// (their ends at the inlet held), the outlet (curve 2) free.
const std::string kChannel = "NFCR 4,9,-1,1,1,1\nNFCR 4,10,-1,0,0,0\nNFCR 1,9,-1,0,0,0\n"
                             "NFCR 1,10,-1,0,0,0\nNFCR 3,9,-1,0,0,0\nNFCR 3,10,-1,0,0,0\n";
// Uniform flow at 1 between slip walls: the exact answer is the flow itself.
const std::string kPlug = "NFCR 4,9,-1,1,1,1\nNFCR 4,10,-1,0,0,0\nNFCR 1,10,-1,0,0,0\n"
                          "NFCR 3,10,-1,0,0,0\n";

struct Case {
    int nodes, gauss, nx, ny;
    const char* lambda;
    const std::string* bc;
    const char* name;
};

class PenaltyBound : public KvdRoad {
  protected:
    void SetUp() override {
        KvdRoad::SetUp();
        python_ = test::python_with_numpy();
    }

    std::string model(const Case& c) const {
        return "ANALYS 2\nEGROUP 1,13,0," + std::to_string(c.gauss) +
               ",0,4\nVISC(1):=1\nDENS(1):=0\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
               "SF4PT 1,1,2,3,4\nMSF 1," +
               std::to_string(c.nx) + "," + std::to_string(c.ny) + ",1,1," +
               std::to_string(c.nodes) + ",0\n" + *c.bc + "LAMBDA:=" + c.lambda +
               "\nSOLVE 0,1,0,0,0,1,0\n" + show_node_value("U", kVx, 1, 0.75, 0, 1);
    }

    // The figure the listing's warning gives; NaN when it gives none.
    double warned(const std::string& listing) const {
        for (const std::string& l : lines(listing))
            if (const size_t at = l.find(kWarning); at != std::string::npos)
                return std::strtod(l.c_str() + at + std::string(kWarning).size(), nullptr);
        return NAN;
    }

    // The reference's values (RMS, MAX, SCALE, U, REF) for the model the last run left.
    std::map<std::string, double> reference() {
        std::map<std::string, double> v;
        EXPECT_TRUE(test::write_model_text(path("$KALVEN.BIN"), path("model.txt")));
        const std::string cmd = "cd '" + dir_.string() + "' && '" + python_ +
                                "' '" KORVID_SOURCE_DIR
                                "/tests/e2e-solver/penalty_bound_reference.py' model.txt "
                                "bound.txt > bound.log 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << text("bound.log");
        std::ifstream in(path("bound.txt"));
        std::string word, name;
        double value = 0;
        while (in >> word >> name >> value) v[name] = value;
        return v;
    }

    std::string python_;
};

// Meshes of 4-, 6- and 8-node elements from 4 x 2 to 16 x 8, LAMBDA 1E2 to 1E9, a lid, an
// inflow and a uniform flow: wherever the real error passes a tenth of the largest prescribed
// speed the run warns, and the figure it gives is no smaller than the real error.
TEST_F(PenaltyBound, AWarningWheneverTheErrorIsLargeAndItsFigureBoundsIt) {
    if (python_.empty()) GTEST_SKIP() << "no python3 with NumPy and SciPy: no reference";
    const Case cases[] = {
        {8, 2, 16, 8, "1E5", &kLid, "the cavity of the issue"},
        {8, 2, 16, 8, "1E3", &kLid, "8-node lid, LAMBDA 1E3"},
        {8, 2, 4, 2, "1E9", &kLid, "8-node lid, coarse"},
        {8, 3, 8, 4, "1E5", &kLid, "8-node 3 x 3 rule, lid"},
        {6, 0, 8, 4, "1E5", &kLid, "6-node triangles, lid"},
        {4, 2, 16, 8, "1E7", &kLid, "4-node lid"},
        {8, 2, 16, 8, "1E2", &kChannel, "8-node channel, LAMBDA 1E2"},
        {8, 2, 16, 8, "1E5", &kChannel, "8-node channel, LAMBDA 1E5"},
        {6, 0, 8, 4, "1E4", &kChannel, "6-node channel"},
        {8, 2, 8, 4, "1E7", &kPlug, "8-node uniform flow"},
        {3, 0, 8, 4, "1E3", &kPlug, "3-node uniform flow"},
    };
    int warnings = 0, silent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(kvd("CAV", model(c)), 0) << text("kvd.log");
        const double figure = warned("CAV.DBG");
        std::map<std::string, double> ref = reference();
        const double rms = ref["RMS"], scale = ref["SCALE"];
        ASSERT_GT(scale, 0.5);
        if (rms > 0.1 * scale) {
            EXPECT_FALSE(std::isnan(figure)) << "real error " << rms << ", no warning\n"
                                             << text("CAV.DBG");
        }
        if (!std::isnan(figure)) {
            EXPECT_GE(figure, rms) << text("CAV.DBG");
            ++warnings;
        } else {
            EXPECT_LE(rms, 0.1 * scale);
            ++silent;
        }
    }
    // The family holds both: a figure that never warned would meet the first check vacuously.
    EXPECT_GT(warnings, 0);
    EXPECT_GT(silent, 0);
}

// The cavity of the issue (8-node 16 x 8, LAMBDA 1E5): the answer of its equations stays
// 0.307688, the incompressible flow on the same cells gives 0.17803, and the warning's figure
// exceeds both the error at that point and the root mean square over the nodes; the run still
// ends with exit 0 (a warning, not a failure).
TEST_F(PenaltyBound, TheIssuesCavityWarnsWithAFigureAboveItsError) {
    const Case c{8, 2, 16, 8, "1E5", &kLid, "issue"};
    ASSERT_EQ(kvd("CAV", model(c)), 0) << text("kvd.log");
    const double U = shown("CAV.DBG", "U"), figure = warned("CAV.DBG");
    EXPECT_NEAR(U, 0.307688, 1e-5);
    ASSERT_FALSE(std::isnan(figure)) << text("CAV.DBG");
    // The console window wraps the long lines; the listing holds them whole.
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, std::string(" ") + kWarning)) << where;
        EXPECT_TRUE(contains(where, "    At LAMBDA 0.100E+06 the penalty may lock these elements"))
            << where;
    }
    EXPECT_TRUE(has_line("CAV.DBG", "    At LAMBDA 0.100E+06 the penalty may lock these elements "
                                    "or make them oscillate: a smaller LAMBDA may come nearer; "
                                    "compare the figures."))
        << text("CAV.DBG");
    if (python_.empty()) GTEST_SKIP() << "no python3 with NumPy and SciPy: no reference";
    std::map<std::string, double> ref = reference();
    EXPECT_NEAR(ref["REF"], 0.17803, 1e-4);
    EXPECT_GE(figure, std::abs(U - ref["REF"]));
    EXPECT_GE(figure, ref["RMS"]);
}

} // namespace
} // namespace korvid::e2e
