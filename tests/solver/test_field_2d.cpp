// Plane field elements against closed forms: conduction through plane and cylindrical walls,
// Robin and fouling edges, a transient step against erfc, upwinded convection, electric
// potential between plates, sources, phase change; the shared edge search and upwind rule.
#include "field_model.hpp"
#include "solver/element_registry.hpp"
#include "solver/field_elements.hpp"
#include "solver/transfer_edges.hpp"
#include "solver/upwinding.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>

namespace korvid::solver::testing {
namespace {

constexpr int32_t PLANE2D = 12;
constexpr int32_t kMpDN = 9;
constexpr int32_t kEgCnSrc = 10;

class Field2D : public FieldModel {};

TEST_F(Field2D, SteadyPlaneWallIsLinearForEveryForm) {
    for (Mesh m : {Mesh::T3, Mesh::Q4, Mesh::T6, Mesh::Q8, Mesh::Q9}) {
        SCOPED_TRACE(int(m));
        SetUp();
        activate({kTEMP});
        egroup(PLANE2D, 0, 3);
        mp(core::kMpKX, 5.0f);
        rc(core::kRcHH, 1.0f);
        rectangle(m, 4, 2, 2.0f, 1.0f);
        for (int32_t j = 0; j <= lattice_ny(); ++j) {
            if (int32_t n = lattice(0, j)) fix(kTEMP, n, 100.0f);
            if (int32_t n = lattice(lattice_nx(), j)) fix(kTEMP, n, 0.0f);
        }
        solve(3, THER);
        for (int32_t n = 1; n <= core::ND; ++n)
            EXPECT_NEAR(value(2, kTEMP, n), 100.0f - 50.0f * core::XND(n), 1e-3f) << n;
        ASSERT_EQ(run(1, 3, THER), felib::kFrontSolved);
        const int32_t ctx = epar_col(PLANE2D, kETX), cty = epar_col(PLANE2D, kETY);
        for (int32_t e = 1; e <= core::NE; ++e) {
            EXPECT_NEAR(core::EPAR(e, ctx), -50.0f, 1e-2f);
            EXPECT_NEAR(core::EPAR(e, cty), 0.0f, 1e-2f);
        }
        EXPECT_EQ(core::KEPF(PLANE2D, ctx), 1);
    }
}

// Left face held at 100, right face exchanging with TE = 20 through h = 10 (and a fouling layer
// of thickness d and conductivity 2 in series): q = 80 / (L/k + 1/h + d/kxf).
TEST_F(Field2D, RobinEdgeGivesSeriesResistance) {
    struct Case {
        const char* name;
        ElementRoutine routine;
        int32_t rt;
        float d;
    };
    const Case cases[] = {
        {"THER", THER, 0, 0.0f}, {"THER fouling", THER, 1, 0.2f}, {"BTHER", BTHER, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        activate({kTEMP, kVOLT});
        egroup(PLANE2D);
        mp(core::kMpKX, 5.0f);
        mp(kMpKXF, 2.0f);
        mp(kMpKAPPAF, 1.0f);
        rc(core::kRcHH, 1.0f);
        rc(kRcTE, 20.0f);
        RT = c.rt;
        rectangle(Mesh::Q4, 4, 2, 2.0f, 1.0f);
        for (int32_t e = 1; e <= core::NE; ++e) core::EPAR(e, epar_col(PLANE2D, kEFOUL)) = c.d;
        for (int32_t j = 0; j <= lattice_ny(); j += 2) {
            fix(kTEMP, lattice(0, j), 100.0f);
            code(kTEMP, lattice(lattice_nx(), j), 21, 10.0f);
        }
        solve(3, c.routine);
        const float q = 80.0f / (2.0f / 5.0f + 0.1f + c.d / 2.0f);
        for (int32_t n = 1; n <= core::ND; ++n)
            EXPECT_NEAR(value(2, kTEMP, n), 100.0f - q / 5.0f * core::XND(n), 0.05f) << n;
    }
}

TEST_F(Field2D, AxisymmetricCylinderWallHasLogProfile) {
    activate({kTEMP});
    egroup(PLANE2D, 0, 3, 1);
    mp(core::kMpKX, 1.0f);
    rectangle(Mesh::Q8, 1, 8, 0.5f, 2.0f, 1.0f);
    for (int32_t i = 0; i <= lattice_nx(); ++i) {
        if (int32_t n = lattice(i, 0)) fix(kTEMP, n, 100.0f);
        if (int32_t n = lattice(i, lattice_ny())) fix(kTEMP, n, 0.0f);
    }
    solve(3, THER);
    for (int32_t n = 1; n <= core::ND; ++n) {
        const float r = core::YND(n);
        EXPECT_NEAR(value(2, kTEMP, n), 100.0f * (1.0f - std::log(r) / std::log(3.0f)), 0.05f) << r;
    }
}

// A semi-infinite bar whose end jumps to 1: T = erfc(x / (2 sqrt(t))) for unit diffusivity.
TEST_F(Field2D, TransientStepFollowsErfc) {
    activate({kTEMP});
    egroup(PLANE2D, 1, 2);
    mp(core::kMpKX, 1.0f);
    mp(core::kMpCP, 1.0f);
    mp(core::kMpDENS, 1.0f);
    rc(core::kRcHH, 1.0f);
    THETA = 0.5f;
    core::DT = 0.0005f;
    rectangle(Mesh::Q4, 80, 1, 2.0f, 0.1f);
    fix(kTEMP, lattice(0, 0), 1.0f);
    fix(kTEMP, lattice(0, 2), 1.0f);
    for (int32_t step = 0; step < 100; ++step) {
        solve(3, THER);
        copy(2, 3, kTEMP);
        copy(2, 4, kTEMP);
    }
    for (int32_t n = 1; n <= core::ND; ++n) {
        const float x = core::XND(n);
        if (x > 0.5f) continue;
        EXPECT_NEAR(value(2, kTEMP, n), std::erfc(x / (2.0f * std::sqrt(0.05f))), 0.01f) << x;
    }
}

class Upwinding : public FieldModel {
  protected:
    // Steady CN along a strip with u = 1, C(0) = 1, C(1) = 0: node values on y = 0.
    std::vector<float> strip(float D, int32_t upw) {
        activate({kCN, kVX, kVY});
        egroup(PLANE2D, 0, 2);
        mp(kMpDN, D);
        rc(core::kRcHH, 1.0f);
        CONV = 1;
        UPW = upw;
        rectangle(Mesh::Q4, 10, 1, 1.0f, 0.1f);
        for (int32_t n = 1; n <= core::ND; ++n) value(3, kVX, n) = 1.0f;
        for (int32_t j : {0, 2}) {
            fix(kCN, lattice(0, j), 1.0f);
            fix(kCN, lattice(lattice_nx(), j), 0.0f);
        }
        solve(4, with_phase(4, CONC2D));
        std::vector<float> c;
        for (int32_t i = 0; i <= lattice_nx(); i += 2) c.push_back(value(2, kCN, lattice(i, 0)));
        return c;
    }
};

TEST_F(Upwinding, GalerkinOscillatesAtHighPecletAndUpwindingDoesNot) {
    const std::vector<float> galerkin = strip(0.001f, 0);
    const float lo = *std::min_element(galerkin.begin(), galerkin.end());
    const float hi = *std::max_element(galerkin.begin(), galerkin.end());
    EXPECT_TRUE(lo < -0.1f || hi > 1.1f);

    SetUp();
    const std::vector<float> upwind = strip(0.001f, 1);
    for (size_t i = 1; i < upwind.size(); ++i) {
        EXPECT_LE(upwind[i], upwind[i - 1] + 1e-5f);
        EXPECT_GE(upwind[i], -1e-5f);
    }
    // The element Peclet number u h / (2 D) = 50 enters the run's range.
    EXPECT_FLOAT_EQ(PEMAX, 50.0f);
}

// With the optimal upwind parameter linear elements are nodally exact in one dimension.
TEST_F(Upwinding, NodallyExactAtModeratePeclet) {
    const float D = 0.05f;
    const std::vector<float> c = strip(D, 1);
    const double pel = 1.0 / D;
    for (size_t i = 0; i < c.size(); ++i) {
        const double x = 0.1 * double(i);
        const double exact = (std::exp(pel) - std::exp(x / D)) / (std::exp(pel) - 1.0);
        EXPECT_NEAR(c[i], exact, 2e-4) << x;
    }
}

TEST(UpwindRule, ClampsRecordsAndSwitchesOff) {
    core::clear_area();
    RUPW = 1.0f;
    PEMIN = 1.0e10f;
    PEMAX = -1.0e10f;
    const Streamline sl{0.2f, 2.0f};
    const double tau50 = upwind_tau(50.0f, sl, 0.01f, false);
    EXPECT_NEAR(tau50, (1.0f / std::tanh(50.0f) - 1.0f / 50.0f) * 0.2f / 4.0f, 1e-7f);
    EXPECT_EQ(upwind_tau(80.0f, sl, 0.01f, true), tau50);
    EXPECT_EQ(PEMAX, 50.0f);
    EXPECT_EQ(upwind_tau(0.005f, sl, 0.01f, true), 0.0f);
    EXPECT_EQ(PEMIN, 0.005f);
    EXPECT_EQ(upwind_tau(0.1f, sl, 0.1f, false), 0.0f);
    EXPECT_EQ(upwind_tau(std::nanf(""), sl, 0.01f, true), 0.0f);
    // A mean flow against the box extents: negative length, no upwinding.
    const double mean[2] = {-1.0, 0.0}, ext[2] = {1.0, 1.0};
    const Streamline back = streamline(mean, ext, 2);
    EXPECT_EQ(back.h, -1.0f);
    const double none[2] = {0.0, 0.0};
    EXPECT_FLOAT_EQ(streamline(none, ext, 2).h, std::sqrt(2.0f));
}

TEST_F(Field2D, ElectricPotentialBetweenPlates) {
    struct Case {
        float g; // contact conductance at the upper plate (0: potential prescribed there)
        float top;
    };
    for (const Case& c : {Case{0.0f, 10.0f}, Case{4.0f, 5.0f}}) {
        SCOPED_TRACE(c.g);
        SetUp();
        activate({kVOLT});
        egroup(PLANE2D);
        mp(core::kMpKAPPA, 2.0f);
        rc(core::kRcHH, 0.1f);
        rc(kRcUE, 10.0f);
        rectangle(Mesh::Q4, 2, 4, 1.0f, 0.5f);
        for (int32_t i = 0; i <= lattice_nx(); i += 2) {
            fix(kVOLT, lattice(i, 0), 0.0f);
            const int32_t top = lattice(i, lattice_ny());
            if (c.g > 0.0f)
                code(kVOLT, top, 21, c.g);
            else
                fix(kVOLT, top, 10.0f);
        }
        solve(1, ELEC);
        for (int32_t n = 1; n <= core::ND; ++n)
            EXPECT_NEAR(value(2, kVOLT, n), c.top * core::YND(n) / 0.5f, 1e-3f);
        copy(2, 4, kVOLT);
        POWERE = 0.0f;
        ASSERT_EQ(run(1, 1, ELEC), felib::kFrontSolved);
        // kappa E^2 over the volume: area 0.5 times thickness 0.1.
        const float e = c.top / 0.5f;
        EXPECT_NEAR(POWERE, 2.0f * e * e * 0.5f * 0.1f, 1e-3f);
    }
}

// A constant source (an undefined function counts as 1) integrates to the element's volume.
TEST_F(Field2D, ConcentrationSourceIntegratesToVolume) {
    struct Case {
        const char* name;
        ConcentrationRoutine fn;
        Mesh mesh;
        int32_t axis;
    };
    const Case cases[] = {{"CONC2D Q4", CONC2D, Mesh::Q4, 0},
                          {"CONC2D T6", CONC2D, Mesh::T6, 0},
                          {"BCONC Q8", BCONC, Mesh::Q8, 0},
                          {"BCONC Q4 axisymmetric", BCONC, Mesh::Q4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        activate({kCN});
        egroup(PLANE2D, 0, 3, c.axis);
        core::EGTAB(1, kEgCnSrc) = 7;
        OHMI = 0;
        mp(kMpDN, 1.0f);
        rc(core::kRcHH, 0.25f);
        rectangle(c.mesh, 1, 1, 2.0f, 1.0f, 1.0f);
        const int32_t nne = std::abs(core::MUE(1));
        double es[576], er[24];
        c.fn(4, 0, 1, nne, nne, es, er);
        float sum = 0.0f;
        for (int32_t i = 0; i < nne; ++i) sum += er[i];
        // Triangles cover half the square; the axisymmetric weight is the mean radius 1.5.
        const float area = c.mesh == Mesh::T6 ? 1.0f : 2.0f;
        EXPECT_NEAR(sum, area * (c.axis == 1 ? 1.5f : 0.25f), 1e-4f);
        er[0] = 123.0f;
        c.fn(4, 1, 1, nne, nne, es, er);
        EXPECT_EQ(er[0], 123.0f); // no post-processing
    }
}

struct EdgeCase {
    const char* name;
    int32_t nne;
    std::vector<int32_t> list;
    std::vector<std::array<int32_t, 3>> edges;
    // Neighbours of element 1, by its node positions: each shares the side of its first two.
    std::vector<std::vector<int32_t>> neighbours = {};
};

// Element 1 of nne nodes (its corners at the unit square's corners or a triangle's, the midside
// nodes between), alone or beside elements that share sides with it: the edges found are the
// Part's choice among the element's boundary sides. A side another element shares, and a
// quadrilateral's diagonal, are no transfer edge.
TEST_F(Field2D, TransferEdgeSearch) {
    const EdgeCase cases[] = {
        {"triangle two nodes", 3, {1, 3}, {{1, 3, 0}}},
        {"triangle two nodes on a shared side", 3, {1, 3}, {}, {{1, 3}}},
        {"triangle own node 2", 3, {1, 2, 3}, {{2, 3, 0}, {2, 1, 0}}, {{1, 3}}},
        {"triangle no own node", 3, {1, 2, 3}, {{2, 3, 0}}, {{1, 2}, {3, 1}}},
        {"quad opposite corners", 4, {1, 3}, {}},
        {"quad adjacent corners", 4, {2, 3}, {{2, 3, 0}}},
        {"quad adjacent corners on a shared side", 4, {2, 3}, {}, {{2, 3}}},
        {"quad all corners", 4, {1, 2, 3, 4}, {{1, 2, 0}, {2, 3, 0}}},
        {"quad all corners, 2-3 shared", 4, {1, 2, 3, 4}, {{1, 2, 0}}, {{2, 3}}},
        {"quad 1 3 4", 4, {1, 3, 4}, {{3, 4, 0}, {4, 1, 0}}},
        {"quad 1 2 4", 4, {1, 2, 4}, {{1, 2, 0}, {4, 1, 0}}},
        {"T6 one edge", 6, {1, 2, 4}, {{1, 2, 4}}},
        {"T6 one edge, shared", 6, {1, 2, 4}, {}, {{1, 2}}},
        {"T6 two edges", 6, {1, 2, 3, 4, 5}, {{1, 2, 4}, {2, 3, 5}}},
        {"T6 closing edge", 6, {1, 3, 6}, {{3, 1, 6}}},
        {"Q8 closing edge", 8, {1, 4, 8}, {{4, 1, 8}}},
        {"Q8 corners only", 8, {1, 2}, {}},
        {"Q9", 9, {1, 2, 5}, {}},
        {"one node", 4, {2}, {}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        egroup(PLANE2D);
        const bool tri = c.nne == 3 || c.nne == 6;
        const int32_t corners = tri ? 3 : 4;
        const double cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
        const double tx[3] = {0, 1, 0}, ty[3] = {0, 0, 1};
        std::vector<int32_t> nodes;
        for (int32_t i = 0; i < corners; ++i)
            nodes.push_back(add_node(float(tri ? tx[i] : cx[i]), float(tri ? ty[i] : cy[i])));
        for (int32_t i = corners; i < c.nne; ++i) {
            const int32_t a = nodes[size_t(i - corners)],
                          b = nodes[size_t((i - corners + 1) % corners)];
            nodes.push_back(add_node(0.5f * (core::XND(a) + core::XND(b)),
                                     0.5f * (core::YND(a) + core::YND(b))));
        }
        add_element(nodes);
        for (const std::vector<int32_t>& side : c.neighbours) {
            // A triangle on the far side of the side, its corners the side's ends reversed.
            const int32_t a = nodes[size_t(side[0] - 1)], b = nodes[size_t(side[1] - 1)];
            const int32_t far = add_node(core::XND(a) + core::XND(b) + 5.0f, 7.0f);
            add_element({b, a, far});
        }
        TransferList list;
        for (int32_t p : c.list) list.add(p);
        EdgeList edges;
        double coeff[9] = {};
        find_transfer_edges(1, c.nne, list, edges, kTEMP, coeff);
        ASSERT_EQ(edges.count, int32_t(c.edges.size()));
        for (int32_t k = 0; k < edges.count; ++k)
            for (int32_t m = 0; m < 3; ++m)
                EXPECT_EQ(edges.edge[k][m], c.edges[size_t(k)][size_t(m)]);
    }
}

// Rectangles of every form in both diagonal directions, the nodes of their whole boundary (and
// in odd trials some inner ones) transfer nodes: every edge the search gives is a side of its
// element that no other element has, and where only the boundary's nodes are transfer nodes and
// the mesh has two cells or more across, the edges make up the perimeter once.
// Before, the triangle in a corner of the mesh whose two transfer nodes lie on the two faces
// took the inner side between them (the fin's tip lost heat through its inside).
TEST_F(Field2D, TransferEdgesAreBoundarySidesOfGeneratedMeshes) {
    std::mt19937 rng(28);
    for (Mesh m : {Mesh::T3, Mesh::T3R, Mesh::Q4, Mesh::T6, Mesh::T6R, Mesh::Q8})
        for (int32_t trial = 0; trial < 12; ++trial) {
            const int32_t nx = 1 + int32_t(rng() % 5), ny = 1 + int32_t(rng() % 4);
            const float lx = 0.5f + float(rng() % 100) / 25.0f,
                        ly = 0.1f + float(rng() % 100) / 50.0f;
            SCOPED_TRACE(::testing::Message() << int(m) << ": " << nx << " x " << ny);
            SetUp();
            activate({kTEMP});
            egroup(PLANE2D);
            rectangle(m, nx, ny, lx, ly);
            const int32_t wx = lattice_nx(), wy = lattice_ny();
            std::vector<char> transfer(size_t(core::ND) + 1, 0);
            for (int32_t i = 0; i <= wx; ++i)
                for (int32_t j = 0; j <= wy; ++j) {
                    const int32_t n = lattice(i, j);
                    const bool edge = i == 0 || j == 0 || i == wx || j == wy;
                    if (n && (edge || (trial % 2 == 1 && rng() % 4 == 0))) transfer[size_t(n)] = 1;
                }
            // Sides by their end nodes, counted over the mesh.
            std::map<std::pair<int32_t, int32_t>, int32_t> sides;
            const auto key = [](int32_t a, int32_t b) {
                return std::make_pair(std::min(a, b), std::max(a, b));
            };
            const auto corner_count = [](int32_t n) { return n == 3 || n == 6 ? 3 : 4; };
            for (int32_t e = 1; e <= core::NE; ++e) {
                const int32_t c = corner_count(core::MUE(e));
                for (int32_t i = 1; i <= c; ++i)
                    ++sides[key(core::IUE(core::LUE(e) + i), core::IUE(core::LUE(e) + i % c + 1))];
            }
            double length = 0;
            for (int32_t e = 1; e <= core::NE; ++e) {
                const int32_t nne = core::MUE(e), c = corner_count(nne);
                TransferList list;
                for (int32_t i = 1; i <= nne; ++i)
                    if (transfer[size_t(core::IUE(core::LUE(e) + i))]) list.add(i);
                EdgeList edges;
                double coeff[9] = {};
                find_transfer_edges(e, nne, list, edges, kTEMP, coeff);
                for (int32_t k = 0; k < edges.count; ++k) {
                    const int32_t a = edges.edge[k][0], b = edges.edge[k][1];
                    ASSERT_TRUE(b == a % c + 1 || a == b % c + 1)
                        << "element " << e << ": " << a << "-" << b;
                    const int32_t na = core::IUE(core::LUE(e) + a),
                                  nb = core::IUE(core::LUE(e) + b);
                    EXPECT_EQ(sides[key(na, nb)], 1)
                        << "element " << e << ": side " << a << "-" << b;
                    length += std::hypot(double(core::XND(na) - core::XND(nb)),
                                         double(core::YND(na) - core::YND(nb)));
                }
            }
            if (trial % 2 == 0 && nx >= 2 && ny >= 2) {
                EXPECT_NEAR(length, 2.0 * (double(lx) + double(ly)), 1e-5 * (lx + ly));
            }
        }
}

// Melting of a bar at TM = 0 heated to 1 at one end: the latent heat holds the temperature
// back (Neumann's solution for a Stefan number of 1 gives T(0.3) = 0.41 at t = 0.2).
class PhaseChange : public FieldModel {
  protected:
    float temperature_at_03(int32_t phase, float hm) {
        activate({kTEMP, kHT});
        core::PHASE = phase;
        egroup(PLANE2D, 1, 2);
        for (int32_t p : {core::kMpKX, core::kMpCP, core::kMpDENS}) mp(p, 1.0f);
        mp(kMpHM, hm);
        rc(core::kRcHH, 1.0f);
        core::DT = 0.001f;
        rectangle(Mesh::Q4, 40, 1, 1.0f, 0.05f);
        for (int32_t j : {0, 2}) fix(kTEMP, lattice(0, j), 1.0f);
        const RoutineFn routine = phase == 0 ? RoutineFn(THER) : RoutineFn(HTHER);
        for (int32_t step = 0; step < 200; ++step) {
            for (int32_t it = 0; it < 6; ++it) {
                solve(3, routine);
                copy(2, 4, kTEMP);
                copy(2, 4, kHT);
            }
            copy(2, 3, kTEMP);
            copy(2, 3, kHT);
        }
        return value(2, kTEMP, lattice(24, 0));
    }
};

TEST_F(PhaseChange, LatentHeatSlowsTheFront) {
    const float plain = temperature_at_03(0, 0.0f);
    EXPECT_NEAR(plain, std::erfc(0.3f / (2.0f * std::sqrt(0.2f))), 0.02f);
    SetUp();
    EXPECT_NEAR(temperature_at_03(2, 0.0f), plain, 0.02f);
    SetUp();
    const float enthalpy = temperature_at_03(1, 1.0f);
    EXPECT_LT(enthalpy, plain - 0.1f);
    EXPECT_NEAR(enthalpy, 0.41f, 0.08f);
}

// The enthalpy row of a node follows the branch of its enthalpy iterate in a transient step:
// solid HT = rho c T, melting T = TM, liquid HT = rho c T + L. Without a time term, and at a
// prescribed temperature, the temperature decides: at the melting point exactly it is solid.
TEST_F(PhaseChange, EnthalpyRowsFollowTheStateOfTheNode) {
    struct Row {
        float ht, temp, rhs; // coefficients of HT_i and TEMP_i, right-hand side
    };
    constexpr Row kSolid{1.0f, -6.0f, 0.0f}, kMelting{0.0f, -6.0f, -6.0f},
        kLiquid{1.0f, -6.0f, 15.0f};
    struct Case {
        const char* what;
        int32_t trans;
        bool prescribed;
        float t[4], h[4];
        Row row[4];
    };
    // rho c = 6, TM = 1, L = rho HM = 15: melting between HT = 6 and 21.
    const Case cases[] = {
        {"transient, by the enthalpy",
         1,
         false,
         {1.0f, 1.0f, 1.0f, 2.0f},
         {3.0f, 6.0f, 10.0f, 27.0f},
         {kSolid, kSolid, kMelting, kLiquid}},
        {"steady, by the temperature",
         0,
         false,
         {1.0f, 2.0f, 0.0f, 1.5f},
         {10.0f, 10.0f, 10.0f, 10.0f},
         {kSolid, kLiquid, kSolid, kLiquid}},
        {"prescribed temperatures",
         1,
         true,
         {1.0f, 2.0f, 0.0f, 1.5f},
         {10.0f, 10.0f, 10.0f, 10.0f},
         {kSolid, kLiquid, kSolid, kLiquid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        activate({kTEMP, kHT});
        core::PHASE = 1;
        egroup(PLANE2D, c.trans, 2);
        mp(core::kMpCP, 2.0f);
        mp(core::kMpDENS, 3.0f);
        mp(kMpTM, 1.0f);
        mp(kMpHM, 5.0f);
        rc(core::kRcHH, 1.0f);
        rectangle(Mesh::Q4, 1, 1, 1.0f, 1.0f);
        for (int32_t n = 1; n <= 4; ++n) {
            value(4, kTEMP, n) = c.t[n - 1];
            value(4, kHT, n) = c.h[n - 1];
            if (c.prescribed) fix(kTEMP, n, c.t[n - 1]);
        }
        double es[576], er[24];
        HTHER(0, 1, 8, 4, es, er);
        for (int32_t i = 1; i <= 4; ++i) {
            const int32_t row = 2 * i - 1; // 0-based row of HT_i
            EXPECT_EQ(es[row + 8 * row], c.row[i - 1].ht) << i;
            EXPECT_EQ(es[row + 8 * (row - 1)], c.row[i - 1].temp) << i;
            EXPECT_FLOAT_EQ(er[row], c.row[i - 1].rhs) << i;
        }
    }
}

TEST(FieldRegistry, EveryRoutineUnderItsDispatchName) {
    install_field_elements();
    const std::pair<const char*, ElementRoutine> plain[] = {
        {"THER", THER},     {"ELEC", ELEC},     {"BTHER", BTHER},   {"HTHER", HTHER},
        {"FLUVP", FLUVP},   {"FLUVPP", FLUVPP}, {"FLMIKE", FLMIKE}, {"FLPENS", FLPENS},
        {"FLMIDE", FLMIDE}, {"FLPSIN", FLPSIN}, {"FLCREE", FLCREE}, {"FLPSOM", FLPSOM},
        {"FLCARE", FLCARE}, {"FL3D", FL3D},     {"THER3D", THER3D}, {"ELEC3D", ELEC3D}};
    for (const auto& [name, fn] : plain) EXPECT_EQ(find_element(name), fn) << name;
    EXPECT_EQ(find_concentration_element("CONC2D"), CONC2D);
    EXPECT_EQ(find_concentration_element("BCONC"), BCONC);
    EXPECT_EQ(find_concentration_element("CONC3D"), CONC3D);
}

} // namespace
} // namespace korvid::solver::testing
