// The three pipe methods from kvd on generated networks: an adiabatic pipe keeps its inlet
// temperature, and a double-pipe exchanger built by MCR2 gives the outlet temperatures of the
// effectiveness-NTU relation for the flows the network carries, in counter and parallel flow,
// steady and transient, whatever the number of elements and the length.
#include "kvd_road.hpp"

#include <cmath>
#include <random>
#include <string>

namespace {

using korvid::e2e::KvdRoad;
using PipeMethodRoad = KvdRoad;

using korvid::e2e::num;

// The SOLVE line: steady, one step, or a transient run long enough for the stream to pass
// many times (implicit steps of many transit times).
std::string solve(bool transient, const std::string& steps = "12,100") {
    return transient ? "THETA:=1\nSOLVE 0," + steps + ",0,0,50,1\n" : "SOLVE 0,1,0,0,0,50,1\n";
}

struct Exchanger {
    int hepi;
    bool counter, transient;
    int elements;
    double length;
    std::string steps = ""; // the transient SOLVE's steps and time step, when not the default
    bool marked_outlets = true; // enthalpy balancing: the outlets' TEMP status 21
};

// Hot water enters pipe 1 at x = 0 at 90, cold water pipe 2 at 10 (at x = L in counter flow,
// at x = 0 in parallel flow); the wall passes 1000 W/m^2/K over 0.0628 m^2 per metre. Shows the
// flows Q and R, the outlet temperatures H and C, and the heat capacities per volume W and V.
std::string exchanger(const Exchanger& x) {
    const std::string L = num(x.length);
    std::string s = "ANALYS 1\nEGROUP 1,1\nEGROUP 2,11,0,0\n";
    // A transient network steps its exchangers with its pipes.
    if (x.transient) s += "TRANS(1):=1\nTRANS(2):=1\n";
    s += "RCONST 1,1,0.02,1E-5\nRCONST 2,1,0.02,1E-5\nRCHEX 3,0.0628,1000\nBL:=0\nTAUD:=0\n"
         "PT 1,0,0\nPT 2," +
         L + ",0\nPT 3,0,0.1\nPT 4," + L +
         ",0.1\nCR2PT 1,1,2\nCR2PT 2,3,4\nMCR2 1,2," + std::to_string(x.elements) +
         ",1,2,1,2,3,1,2\n";
    // The pressures give flows of some 0.1 m/s over any length.
    const std::string p1 = num(300 * x.length), p2 = num(200 * x.length);
    const int cold_in = x.counter ? 4 : 3, cold_out = x.counter ? 3 : 4;
    s += "NFPT 1,12,-1," + p1 + "\nNFPT 2,12,-1,0\nNFPT " + std::to_string(cold_in) + ",12,-1," +
         p2 + "\nNFPT " + std::to_string(cold_out) + ",12,-1,0\nNFPT 1,1,-1,90\nNFPT " +
         std::to_string(cold_in) + ",1,-1,10\n";
    // Enthalpy balancing books the outflow only at outlets marked above 20.
    if (x.hepi == 1 && x.marked_outlets)
        s += "NFPT 2,1,21,0\nNFPT " + std::to_string(cold_out) + ",1,21,0\n";
    // The characteristics method moves the streams over a step and exchanges at rest: its
    // steps stay below the time the streams take through an element.
    s += "HEPI:=" + std::to_string(x.hepi) + "\n" +
         solve(x.transient, !x.steps.empty() ? x.steps
                            : x.hepi == 2    ? "300,0.5"
                                             : "12,100");
    const std::string out_x = x.counter ? "0" : L;
    s += "Q:=E1(IEP(EQ,1))\nR:=E1(IEP(EQ,2))\nW:=DENS(1)*CP(1)\nV:=DENS(2)*CP(2)\nH:=0\nC:=0\n"
         "I:=0\n#LOOP NOD ND\nI:=I+1\n#IF ABS(XND(I)-" +
         L + ")+ABS(YND(I))<1E-4\nH:=V2(LPU(TEMP)+I)\n#ENDIF\n#IF ABS(XND(I)-" + out_x +
         ")+ABS(YND(I)-0.1)<1E-4\nC:=V2(LPU(TEMP)+I)\n#ENDIF\n#LABEL NOD\nDISP Q,R,W,V,H,C\n";
    return s;
}

// The outlet temperatures of the effectiveness-NTU relation for capacity flows ch and cc.
void ntu_outlets(double ch, double cc, double kA, bool counter, double& hot, double& cold) {
    const double cmin = std::min(ch, cc), cr = cmin / std::max(ch, cc), ntu = kA / cmin;
    double e;
    if (counter) {
        const double x = std::exp(-ntu * (1 - cr));
        e = std::fabs(1 - cr) < 1e-9 ? ntu / (1 + ntu) : (1 - x) / (1 - cr * x);
    } else {
        e = (1 - std::exp(-ntu * (1 + cr))) / (1 + cr);
    }
    const double duty = e * cmin * (90 - 10);
    hot = 90 - duty / ch;
    cold = 10 + duty / cc;
}

// Enthalpy balancing books each element as an exchanger of its own length: the outlets are
// those of the whole exchanger at any number of elements. Before, it took the area per metre as
// each element's area: right only for elements 1 m long (at 50 and 200 elements 33.52 / 81.19
// and 26.80 / 89.67 for 57.49 / 50.99). The standard method and the characteristics method
// converge to them as the elements shorten.
TEST_F(PipeMethodRoad, DoublePipeExchangerGivesTheEffectivenessOfItsNtu) {
    std::mt19937 random(44);
    std::vector<Exchanger> cases;
    const int counts[] = {5, 10, 50, 200};
    for (int hepi : {0, 1, 2})
        for (bool counter : {true, false}) {
            const int n = counts[random() % 4];
            const double length = std::uniform_real_distribution<double>(1, 20)(random);
            cases.push_back({hepi, counter, false, n, length});
        }
    // Transient runs to the steady state, and the extremes of the range.
    cases.push_back({1, true, true, 50, 10});
    cases.push_back({1, false, true, 5, 20});
    cases.push_back({1, true, false, 200, 1});
    cases.push_back({1, true, false, 5, 20});
    cases.push_back({0, true, true, 50, 10});
    cases.push_back({2, true, true, 10, 10});
    for (const Exchanger& x : cases) {
        SCOPED_TRACE("HEPI " + std::to_string(x.hepi) + (x.counter ? " counter" : " parallel") +
                     (x.transient ? " transient " : " steady ") + std::to_string(x.elements) +
                     " elements, " + num(x.length) + " m");
        ASSERT_EQ(WEXITSTATUS(run("HX", exchanger(x))), 0) << text("kvd.log");
        const double ch = value("W") * std::fabs(value("Q")), cc = value("V") * std::fabs(value("R"));
        ASSERT_GT(ch, 0);
        ASSERT_GT(cc, 0);
        double hot = 0, cold = 0;
        ntu_outlets(ch, cc, 1000 * 0.0628 * x.length, x.counter, hot, cold);
        // Enthalpy balancing is exact for each element; the others are off by their
        // discretisation, which shrinks with the elements.
        const double h = x.length / x.elements;
        const double tolerance = x.hepi == 1 ? 2e-3 * 80 : std::min(0.02, 0.05 * h) * 80 + 0.2;
        EXPECT_NEAR(value("H"), hot, tolerance);
        EXPECT_NEAR(value("C"), cold, tolerance);
    }
}

// Enthalpy balancing with the outlets left free books no outflow there: the exchanger's
// outlets grew without bound (0.78E12 / 0.51E12 at 50 elements, exit 0), since the check of the
// network's ends took the exchanger's couplings for network elements and every pipe end for a
// shared node. It is refused by name at any number of elements, steady and transient.
TEST_F(PipeMethodRoad, EnthalpyBalancedExchangerWithFreeOutletsIsRefusedByName) {
    for (int n : {5, 40, 200})
        for (bool transient : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (transient ? " elements, transient" : " elements"));
            Exchanger x{1, true, transient, n, 10};
            x.marked_outlets = false;
            EXPECT_NE(WEXITSTATUS(run("HX", exchanger(x))), 0) << text("kvd.log");
            // The hot stream's outlet, at x = 10 on pipe 1, is named with its element.
            EXPECT_TRUE(contains("HX.DBG", "ends the network at E")) << text("HX.DBG");
            EXPECT_TRUE(contains("HX.DBG", "give an outlet a TEMP status of 21 or more"))
                << text("HX.DBG");
            EXPECT_FALSE(std::fabs(value("H")) > 100) << "no runaway outlet is shown";
        }
}

// A shell-and-tube exchanger (RCSTUB, segmental baffles) of 1 to 4 tube passes between two
// streams that pass through it alone (the pipes beside it are 0.1 mm wide), enthalpy balanced:
// hot water at 90 in the shell, cold at 10 in the tubes, counter-current. Its outlets are those
// of the effectiveness P it computes for its pass count, H = 90 - 80 P and C = 10 + 80 P |W1/W2|,
// steady at a time step of 0 and transient to the steady state. Before, the pass count sat in
// TRANS: 1 or 3 passes made the exchanger transient, and at a time step of 0 "An equation has no
// coefficients". Shows P, W, V (the effectiveness and the two capacity flows of the exchanger,
// its element parameters 11, 9, 10) and the outlets H and C.
std::string shell_and_tube(int passes, bool transient) {
    std::string s = "ANALYS 1\nHEPI:=1\nEGROUP 1,1\nRCONST 1,1,0.0001,1E-5\n"
                    "RCONST 2,1,0.0001,1E-5\nRCSTUB 2,3,1,2," +
                    std::to_string(passes) +
                    ",0,10,0.02,0.002,3,0.3,0.32,0.25,0.005,0.2,0.0004,0.002,30,0.025,1E-5,50\n"
                    "BL:=0\nTAUD:=0\nPT 1,0,0\nPT 2,3,0\nPT 3,0,0.1\nPT 4,3,0.1\n"
                    "CR2PT 1,1,2\nCR2PT 2,3,4\nMCR2 1,2,1,1,2,1,2,3,1,2\n"
                    "NFPT 1,12,-1,3000\nNFPT 2,12,-1,0\nNFPT 4,12,-1,2000\nNFPT 3,12,-1,0\n"
                    "NFPT 1,1,-1,90\nNFPT 4,1,-1,10\nNFPT 2,1,21,0\nNFPT 3,1,21,0\n";
    if (transient) s += "TRANS(1):=1\nTRANS(2):=1\n";
    s += solve(transient, "40,1");
    return s + "P:=E1(3+400000)\nW:=E1(3+320000)\nV:=E1(3+360000)\nH:=0\nC:=0\nI:=0\n"
               "#LOOP NOD ND\nI:=I+1\n#IF ABS(XND(I)-3)+ABS(YND(I))<1E-4\n"
               "H:=V2(LPU(TEMP)+I)\n#ENDIF\n#IF ABS(XND(I))+ABS(YND(I)-0.1)<1E-4\n"
               "C:=V2(LPU(TEMP)+I)\n#ENDIF\n#LABEL NOD\nDISP P,W,V,H,C\n";
}

TEST_F(PipeMethodRoad, ShellAndTubeExchangerOfAnyPassCountSteadyAndTransient) {
    std::vector<double> effectiveness;
    for (bool transient : {false, true})
        for (int passes = 1; passes <= 4; ++passes) {
            SCOPED_TRACE(std::to_string(passes) + (transient ? " passes, transient" : " passes"));
            ASSERT_EQ(WEXITSTATUS(run("ST", shell_and_tube(passes, transient))), 0)
                << text("kvd.log");
            EXPECT_FALSE(contains("ST.DBG", "no coefficients")) << text("ST.DBG");
            const double P = value("P"), ratio = std::fabs(value("W") / value("V"));
            ASSERT_GT(P, 0);
            ASSERT_LT(P, 1);
            EXPECT_NEAR(value("H"), 90 - 80 * P, 0.05);
            EXPECT_NEAR(value("C"), 10 + 80 * P * ratio, 0.05);
            if (!transient)
                effectiveness.push_back(P);
            else
                EXPECT_NEAR(P, effectiveness[size_t(passes - 1)], 1e-4) << "the steady state";
        }
}

// A pipe with no exchange keeps the inlet temperature to its outlet, steady and transient, by
// every method, at any number of elements. Before: enthalpy balancing with the outlet free gave
// 2.4E11 (now refused by the model check), and the steady characteristics method 76.83: a
// steady element convected nothing.
TEST_F(PipeMethodRoad, AdiabaticPipeKeepsItsInletTemperature) {
    for (int hepi : {0, 1, 2})
        for (bool transient : {false, true})
            for (int n : {5, 50}) {
                SCOPED_TRACE("HEPI " + std::to_string(hepi) + (transient ? " transient " : " steady ") +
                             std::to_string(n) + " elements");
                std::string s = "ANALYS 1\nEGROUP 1,1\n";
                if (transient) s += "TRANS(1):=1\n";
                s += "RCONST 1,1,0.02,1E-5\nBL:=0\nTAUD:=0\nPT 1,0,0\nPT 2,10,0\nCR2PT 1,1,2\nMCR 1," +
                     std::to_string(n) +
                     ",1,2,1\nNFPT 1,12,-1,1000\nNFPT 2,12,-1,0\nNFPT 1,1,-1,90\n";
                if (hepi == 1) s += "NFPT 2,1,21,0\n";
                s += "HEPI:=" + std::to_string(hepi) + "\n" + solve(transient) +
                     "T:=0\nI:=0\n#LOOP NOD ND\nI:=I+1\n#IF ABS(XND(I)-10)+ABS(YND(I))<1E-4\n"
                     "T:=V2(LPU(TEMP)+I)\n#ENDIF\n#LABEL NOD\nDISP T\n";
                ASSERT_EQ(WEXITSTATUS(run("PIPE", s)), 0) << text("kvd.log");
                EXPECT_NEAR(value("T"), 90.0, 0.05);
            }
}

// The characteristics method moves the streams over a step and exchanges them at rest: at time
// steps long against the time an element's stream takes through it, the outlets drift from
// e-NTU (at 50 elements and a step of 100 s: 34.6 / 65.4 for 57.5 / 51.0, and nothing said).
// Over generated steps, element counts and lengths, each transient run is within the
// discretisation's tolerance of e-NTU or says, on standard error and in the listing, the
// exchanger, its step in transit times, a bound that covers its real error and a step that
// keeps it in range.
TEST_F(PipeMethodRoad, CharacteristicsExchangerAtLongStepsIsRightOrWarnedWithABound) {
    const std::string warning = " WARNING HEXC element";
    const std::string bound_text = "may be off by up to";
    std::mt19937 random(4402);
    std::vector<Exchanger> cases;
    const int counts[] = {5, 10, 50, 200};
    const auto add = [&](bool counter, int n, double length, double dt) {
        // Long enough for the streams to pass some three times.
        const int steps = int(std::ceil(30 * length / dt));
        cases.push_back({2, counter, true, n, length, std::to_string(steps) + "," + num(dt)});
    };
    add(true, 50, 10, 100); // the case found silent
    add(true, 10, 10, 0.5);
    add(false, 10, 2, 0.05);
    for (int k = 0; k < 10; ++k) {
        const bool counter = random() % 2 == 0;
        const int n = counts[random() % 4];
        const double length = std::uniform_real_distribution<double>(2, 10)(random);
        const double dt = std::exp(
            std::uniform_real_distribution<double>(std::log(0.05), std::log(100.0))(random));
        add(counter, n, length, dt);
    }
    int warned_runs = 0;
    for (const Exchanger& x : cases) {
        SCOPED_TRACE((x.counter ? "counter " : "parallel ") + std::to_string(x.elements) +
                     " elements, " + num(x.length) + " m, steps " + x.steps);
        ASSERT_EQ(WEXITSTATUS(run("HX", exchanger(x))), 0) << text("kvd.log");
        const double ch = value("W") * std::fabs(value("Q")),
                     cc = value("V") * std::fabs(value("R"));
        double hot = 0, cold = 0;
        ntu_outlets(ch, cc, 1000 * 0.0628 * x.length, x.counter, hot, cold);
        const double error = std::max(std::fabs(value("H") - hot), std::fabs(value("C") - cold));
        // The figure of the warning on standard error (kvd's log) and in the listing.
        double bound = std::nan("");
        int said = 0;
        for (const std::string name : {"kvd.log", "HX.DBG"})
            for (const std::string& l : lines(name))
                if (l.find(warning) != std::string::npos) {
                    const size_t at = l.find(bound_text);
                    ASSERT_NE(at, std::string::npos) << l;
                    bound = std::stod(l.substr(at + bound_text.size()));
                    ++said;
                    break;
                }
        if (said == 0) {
            const double h = x.length / x.elements;
            EXPECT_NEAR(value("H"), hot, std::min(0.02, 0.05 * h) * 80 + 0.2);
            EXPECT_NEAR(value("C"), cold, std::min(0.02, 0.05 * h) * 80 + 0.2);
            continue;
        }
        ++warned_runs;
        EXPECT_EQ(said, 2) << "on standard error and in the listing";
        EXPECT_TRUE(contains("HX.DBG", "    A time step of at most")) << text("HX.DBG");
        EXPECT_LE(error / 80, bound);
    }
    EXPECT_GE(warned_runs, 1);
}

} // namespace
