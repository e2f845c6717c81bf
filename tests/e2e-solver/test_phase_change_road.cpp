// Melting built and solved from kvd: a slab at its melting point heated at one face (a Stefan
// problem) by the enthalpy form, against the Neumann similarity solution.
#include "kvd_road.hpp"

#include <cmath>
#include <string>

namespace {

using korvid::e2e::KvdRoad;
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

// Temperature of the one-phase Neumann solution: the solid waits at the melting point tm and
// the face x = 0 is held at tw from t = 0; alpha = k / (rho c), St = c (tw - tm) / HM.
double neumann(double x, double t, double tw, double tm, double alpha, double stefan) {
    const double lambda = neumann_lambda(stefan);
    const double eta = x / (2 * std::sqrt(alpha * t));
    return eta < lambda ? tw - (tw - tm) * std::erf(eta) / std::erf(lambda) : tm;
}

// A strip 4 long meshed with 80 bilinear elements along x, k = rho = c = HM = 1 and the
// melting point tm; initially all at tm, the face x = 0 held at tm + 1 from the first step;
// 100 steps of 0.01 by the enthalpy form.
std::string slab(double tm) {
    const std::string t = std::to_string(tm), tw = std::to_string(tm + 1);
    std::string s = "ANALYS 2\nEGROUP 1,12\nTRANS(1):=1\n"
                    "PT 1,0,0\nPT 2,4,0\nPT 3,4,0.05\nPT 4,0,0.05\nSF4PT 1,1,2,3,4\n"
                    "MSF 1,80,1,1,1,4,0\n"
                    "KX(1):=1\nCP(1):=1\nDENS(1):=1\nHM(1):=1\nTM(1):=" +
                    t + "\nFUNDEF 2," + t + "\nINITIA 1,2\nNFCR 4,1,-1," + tw + "," + tw + "," +
                    tw + "\nPHASE:=1\nSOLVE 0,100,0.01,0,0,0,50\n";
    const char* names[] = {"A", "B", "C", "D", "F"};
    const double xs[] = {0.25, 0.5, 0.75, 1.0, 1.5};
    for (int i = 0; i < 5; ++i) s += show_node_value(names[i], 1, xs[i], 0.0, 0.0, 1.0);
    return s;
}

using StefanRoad = KvdRoad;

// The melting front of the enthalpy form follows the similarity solution; the latent heat
// melting absorbs is HM whatever the melting point.
TEST_F(StefanRoad, TheEnthalpyFormFollowsTheNeumannSolution) {
    for (double tm : {0.0, 10.0}) {
        SCOPED_TRACE(tm);
        ASSERT_EQ(run("SLAB", slab(tm)), 0);
        ASSERT_TRUE(contains("$KALVEN.OUT", "END of TIME STEP= 100"));
        const char* names[] = {"A", "B", "C", "D", "F"};
        const double xs[] = {0.25, 0.5, 0.75, 1.0, 1.5};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(value(names[i]), neumann(xs[i], 1.0, tm + 1, tm, 1.0, 1.0), 0.01) << xs[i];
    }
}

} // namespace
