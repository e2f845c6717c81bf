// Conditions along curves hold every node that lies on the curve and no other. A ring held at
// two temperatures, its hole's edge at r1 and its rim at r2, is built by command files, meshed
// by MSF (a quarter, two surfaces of 8 keypoints) or by MCT on CIRCLE contours (the whole ring),
// and solved by KALVEN; every node is compared with the exact temperature
// T(r) = T1 - (T1 - T2) ln(r/r1) / ln(r2/r1), and the held nodes with the nodes that lie on the
// curves, found here by the distance of each node from each curve.
#include "../read_model_file.hpp"
#include "kvd_folder.hpp"

#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace core = korvid::core;
using CurveConditions = korvid::e2e::KvdFolder;

constexpr double T1 = 100, T2 = 20;

// The analysis, the material and the radii: steady conduction (the result does not depend on
// the material), integrated finely enough for six-node triangles too.
std::string ring_start(double r1, double r2) {
    std::ostringstream s;
    s.precision(9);
    s << "ANALYS 1\nEGROUP 1,12,0,3,0\nMPROP 1,12,45,0,460,0,7850,0\nA:=" << r1 << "\nB:=" << r2
      << "\n";
    return s.str();
}

// A quarter of the ring: keypoints every 22.5 degrees on both circles and halfway between,
// four arcs of three keypoints, two surfaces of eight (0 to 45 and 45 to 90 degrees), meshed
// with the given MSF items.
std::string quarter_ring_mesh(double r1, double r2, const std::string& msf) {
    return ring_start(r1, r2) +
           "C:=0.92387953\nS:=0.38268343\nH:=0.70710678\n"
           "PT 1,A,0\nPT 2,A*C,A*S\nPT 3,A*H,A*H\nPT 4,A*S,A*C\nPT 5,0,A\n"
           "PT 6,B,0\nPT 7,B*C,B*S\nPT 8,B*H,B*H\nPT 9,B*S,B*C\nPT 10,0,B\n"
           "PT 11,(A+B)/2,0\nPT 12,(A+B)/2*H,(A+B)/2*H\nPT 13,0,(A+B)/2\n"
           "C3P 1,1,3,2\nC3P 2,3,5,4\nC3P 3,6,8,7\nC3P 4,8,10,9\n"
           "S8P 1,1,6,8,3,11,7,12,2\nS8P 2,3,8,10,5,12,9,13,4\n"
           "MSF 1," +
           msf + "\nMSF 2," + msf + "\nNMERGE\n";
}

// The quarter ring held along its arcs by NFCR.
std::string quarter_ring(double r1, double r2, const std::string& msf) {
    return quarter_ring_mesh(r1, r2, msf) +
           "NFCR 1,TEMP,-1,100,100,100\nNFCR 2,TEMP,-1,100,100,100\n"
           "NFCR 3,TEMP,-1,20,20,20\nNFCR 4,TEMP,-1,20,20,20\n"
           "SOLVE 0,1,0,0,0,0,1\n";
}

// The whole ring: CIRCLE contours of the given number of arcs about keypoint 1, the rim
// contour 1 and the hole contour 2, meshed by MCT and held along the contours by NFCT.
std::string whole_ring(double r1, double r2, int arcs, const std::string& mct) {
    const std::string n = std::to_string(arcs);
    return ring_start(r1, r2) + "PT 1,0,0\nPT 2,B,0\nPT 3,A,0\nCIRCLE 0,1,2," + n +
           ",1\nCIRCLE 0,1,3," + n + ",2\nMCT 2," + mct +
           "\nNFCT 1,TEMP,-1,20\nNFCT 2,TEMP,-1,100\nSOLVE 0,1,0,0,0,0,1\n";
}

// Distance of (x, y) from the curve through start p1, end p2 and middle p3 (two points: the
// segment p1-p2), in double: the nearest of 2001 points, then narrowed by golden sections.
double curve_distance(const double* px, const double* py, int n, double x, double y) {
    const auto at = [&](double t, double& cx, double& cy) {
        if (n == 2) {
            cx = px[0] + t * (px[1] - px[0]);
            cy = py[0] + t * (py[1] - py[0]);
            return;
        }
        const double ax = 4 * px[2] - 3 * px[0] - px[1], bx = 2 * (px[0] + px[1]) - 4 * px[2];
        const double ay = 4 * py[2] - 3 * py[0] - py[1], by = 2 * (py[0] + py[1]) - 4 * py[2];
        cx = px[0] + ax * t + bx * t * t;
        cy = py[0] + ay * t + by * t * t;
    };
    const auto d2 = [&](double t) {
        double cx, cy;
        at(t, cx, cy);
        return (cx - x) * (cx - x) + (cy - y) * (cy - y);
    };
    constexpr int kSamples = 2000;
    int best = 0;
    for (int i = 1; i <= kSamples; ++i)
        if (d2(double(i) / kSamples) < d2(double(best) / kSamples)) best = i;
    double lo = std::max(0, best - 1) / double(kSamples);
    double hi = std::min(kSamples, best + 1) / double(kSamples);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 100; ++k) {
        const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        if (d2(m1) < d2(m2))
            hi = m2;
        else
            lo = m1;
    }
    return std::sqrt(d2((lo + hi) / 2));
}

struct Outcome {
    int nodes = 0, held = 0, on_curves = 0;
    int held_off = 0, free_on = 0, near = 0, wrong_value = 0; // nodes that break the rule
    double worst = 0;                                         // largest |T - exact| over all nodes
    std::string first_fault, worst_at;
};

// Reads the solved model and sets each node against the arcs of the two circles (the curves
// whose ends both lie on one of them; the surfaces' radial sides are curves too). The model's
// tolerance TOL (2E-4 of an arc's chord) decides what lies on an arc; the meshers put their
// boundary nodes within a few hundred-thousandths of the chord, and the nearest other node is a
// mesh step away: a node within 1E-4 of the chord lies on the arc, one beyond 1E-3 does not,
// and none may lie in between, where the outcome would hang on the last digits.
Outcome judge(const fs::path& model, double r1, double r2) {
    Outcome o;
    if (!korvid::test::read_model_file(model.string())) {
        o.first_fault = "no model file";
        return o;
    }
    const auto fault = [&o](int& count, const std::string& what) {
        ++count;
        if (o.first_fault.empty()) o.first_fault = what;
    };
    const int32_t base = core::LPU(1);
    o.nodes = core::ND;
    for (int32_t n = 1; n <= core::ND; ++n) {
        const double x = core::XND(n), y = core::YND(n);
        const double r = std::hypot(x, y);
        int circle = 0;     // 1 the hole's edge, 2 the rim
        double gap = 1e300; // distance from the nearest arc, in its chords
        for (int32_t c = 1; c <= core::NCR; ++c) {
            double px[3], py[3];
            const int np = core::NCRP(c);
            for (int k = 0; k < np; ++k) {
                px[k] = core::XPT(core::ICR(k + 1, c));
                py[k] = core::YPT(core::ICR(k + 1, c));
            }
            const double start = std::hypot(px[0], py[0]), end = std::hypot(px[1], py[1]);
            int on = 0;
            for (const double radius : {r1, r2})
                if (std::abs(start - radius) < 1e-5 * radius &&
                    std::abs(end - radius) < 1e-5 * radius)
                    on = radius == r1 ? 1 : 2;
            if (on == 0) continue;
            const double chord = std::hypot(px[1] - px[0], py[1] - py[0]);
            const double g = curve_distance(px, py, np, x, y) / chord;
            if (g < gap) gap = g, circle = on;
        }
        const bool held = core::IPU(base + n) < 0;
        std::ostringstream where;
        where.precision(9);
        where << "node " << n << " at (" << x << ", " << y << ")";
        o.held += held;
        if (gap <= 1e-4) {
            ++o.on_curves;
            if (!held) fault(o.free_on, where.str() + " is free on a curve");
            const double value = circle == 1 ? T1 : T2;
            if (held && core::V1(base + n) != value)
                fault(o.wrong_value, where.str() + " holds a wrong value");
        } else if (gap < 1e-3) {
            fault(o.near, where.str() + " lies beside a curve, neither on it nor off it");
        } else if (held) {
            fault(o.held_off, where.str() + " is held off the curves");
        }
        const double exact = T1 - (T1 - T2) * std::log(r / r1) / std::log(r2 / r1);
        if (std::abs(core::V2(base + n) - exact) > o.worst) {
            o.worst = std::abs(core::V2(base + n) - exact);
            o.worst_at = where.str() + (held ? ", held" : ", free");
        }
    }
    return o;
}

struct RingCase {
    const char* name; // the problem
    double r1, r2;    // the radii
    int arcs;         // CIRCLE arcs; 0 for the quarter ring of MSF
    const char* mesh; // MSF items after the surface, or MCT items after the contour count
    int on_curves;    // nodes on the curves, counted on the mesh's divisions; -1 not counted
    double tolerance; // of T against the exact temperature, K, from the mesh's fineness
};

TEST_F(CurveConditions, RingsHoldEveryNodeOnTheirCurvesAndMatchTheExactTemperature) {
    // A quarter ring of n divisions along each of its two surfaces has 2n + 1 nodes on each
    // circle (4n + 1 with mid-side nodes); the whole rings' meshes decide their own counts. A
    // three-point arc of 45 degrees lies up to 0.07 % of its radius off the circle, which puts
    // the quarter rings' held nodes up to 0.053 K off the exact ring; an arc of 90 degrees lies
    // up to 1.1 % off (0.8 K), and the whole rings' grids are coarser near the hole.
    const RingCase cases[] = {
        {"Q10CM", 0.05, 0.15, 0, "10,8,1,1,3,0", 2 * (2 * 8 + 1), 0.1},
        {"Q7CM", 0.05, 0.15, 0, "7,5,1,1,3,0", 2 * (2 * 5 + 1), 0.1},
        {"Q13CM", 0.05, 0.15, 0, "13,11,1,1,6,0", 2 * (4 * 11 + 1), 0.1},
        {"Q10M", 50, 150, 0, "10,8,1,1,3,0", 2 * (2 * 8 + 1), 0.1},
        {"Q16M", 50, 150, 0, "16,12,1,1,6,0", 2 * (4 * 12 + 1), 0.1},
        {"W4CM", 0.05, 0.15, 4, "12,12,3,0", -1, 1.5},
        {"W4M", 50, 150, 4, "12,12,3,0", -1, 1.5},
        {"W8CM", 0.05, 0.15, 8, "24,24,3,0", -1, 0.5},
        {"W8M", 50, 150, 8, "16,16,3,0", -1, 1.5},
        {"W8CMF", 0.05, 0.15, 8, "32,32,3,0", -1, 0.3},
        {"W8MF", 50, 150, 8, "32,32,3,0", -1, 0.3},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".cmd";
        put(file, c.arcs == 0 ? quarter_ring(c.r1, c.r2, c.mesh)
                              : whole_ring(c.r1, c.r2, c.arcs, c.mesh));
        ASSERT_EQ(kvd(std::string(c.name) + " " + file), 0) << text("kvd.log");
        const Outcome o = judge(dir_ / "$KALVEN.BIN", c.r1, c.r2);
        ASSERT_GT(o.nodes, 50) << o.first_fault;
        EXPECT_GT(o.on_curves, 20);
        if (c.on_curves >= 0) {
            EXPECT_EQ(o.on_curves, c.on_curves);
        }
        EXPECT_EQ(o.held, o.on_curves) << o.first_fault;
        EXPECT_EQ(o.free_on, 0) << o.first_fault;
        EXPECT_EQ(o.held_off, 0) << o.first_fault;
        EXPECT_EQ(o.near, 0) << o.first_fault;
        EXPECT_EQ(o.wrong_value, 0) << o.first_fault;
        EXPECT_LT(o.worst, c.tolerance) << o.worst_at;
    }
}

// NFSF holds the nodes of the first surface of the quarter ring, 0 to 45 degrees, and no other,
// at every size: each gets the value interpolated from its keypoints' values, which are their
// x, so that it holds its own x.
TEST_F(CurveConditions, SurfaceConditionHoldsItsNodesAtEverySize) {
    for (const double r1 : {0.05, 50.0, 5000.0, 5e5}) {
        SCOPED_TRACE(r1);
        std::ostringstream x;
        x.precision(9);
        const double c = 0.92387953, h = 0.70710678, r2 = 3 * r1;
        const double m = (r1 + r2) / 2;
        // The keypoints of surface 1 in its order: 1, 6, 8, 3, 11, 7, 12, 2.
        for (const double v : {r1, r2, r2 * h, r1 * h, m, r2 * c, m * h, r1 * c}) x << "," << v;
        put("S.cmd", quarter_ring_mesh(r1, r2, "10,8,1,1,3,0") + "NFSF 1,TEMP,-1" + x.str() +
                         "\nSOLVE 0,1,0,0,0,0,1\n");
        ASSERT_EQ(kvd("S S.cmd"), 0) << text("kvd.log");
        ASSERT_TRUE(korvid::test::read_model_file((dir_ / "$KALVEN.BIN").string()));
        const int32_t base = core::LPU(1);
        int held = 0, inside = 0, wrong = 0;
        std::string first;
        for (int32_t n = 1; n <= core::ND; ++n) {
            const double xn = core::XND(n), yn = core::YND(n);
            // At most 45 degrees, to the last places of the coordinates.
            const bool in = yn <= xn * (1 + 1e-6);
            const bool fixed = core::IPU(base + n) < 0;
            inside += in;
            held += fixed;
            if (fixed != in || (fixed && std::abs(core::V1(base + n) - xn) > 1e-5 * r2)) {
                ++wrong;
                if (first.empty()) {
                    std::ostringstream w;
                    w.precision(9);
                    w << "node " << n << " at (" << xn << ", " << yn << ") held " << fixed
                      << " value " << core::V1(base + n);
                    first = w.str();
                }
            }
        }
        EXPECT_EQ(inside, 11 * 9);
        EXPECT_EQ(held, inside);
        EXPECT_EQ(wrong, 0) << first;
    }
}

} // namespace
