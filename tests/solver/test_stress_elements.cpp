// Stress elements against closed forms: cantilevers, a two-bar truss, a pressurised cylinder and
// uniform strain fields.
#include "solver/stress_elements.hpp"

#include "solver/element_registry.hpp"
#include "solver_fixture.hpp"

#include <cmath>

using namespace korvid;
using namespace korvid::solver;
using namespace korvid::solver::testing;
using core::EPAR;
using core::KEPF;
using core::kRcDD;
using core::kRcHH;
using core::kRcPE;
using core::MPTAB;
using core::RCTAB;

namespace {

constexpr double kE = 2.0E11;

class StressElements : public SolverModel {
  protected:
    void SetUp() override {
        SolverModel::SetUp();
        install_structural_elements();
        core::testing::activate({kUX, kUY, kUZ, kRX, kRY, kRZ, kTEMP, kPRES});
        MPTAB(1, kMpEX) = kE;
    }
    // ESTIF of one element in mode 0, NEQE x NEQE.
    std::vector<double> stiffness(ElementRoutine fn, int32_t ie, int32_t neqe, int32_t nne,
                                  std::vector<double>* rhs = nullptr) {
        std::vector<double> k(24 * 24, 7.0), f(24, 7.0);
        fn(0, ie, neqe, nne, k.data(), f.data());
        k.resize(size_t(neqe * neqe));
        if (rhs) *rhs = std::vector<double>(f.begin(), f.begin() + neqe);
        return k;
    }
    static double col(int32_t ie, int32_t q) { return get_epar(ie, element_kind(ie), q); }
};

// K u for a column-stored n x n matrix.
std::vector<double> times(const std::vector<double>& k, const std::vector<double>& u) {
    const size_t n = u.size();
    std::vector<double> r(n, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) r[i] += k[i + n * j] * u[j];
    return r;
}

} // namespace

TEST(Mxmul, ColumnStoredProduct) {
    const double a[6] = {1, 4, 2, 5, 3, 6}; // 2 x 3: rows (1 2 3), (4 5 6)
    const double b[3] = {1, 0, -1};
    double c[2] = {9, 9};
    MXMUL(a, b, c, 2, 3, 1);
    EXPECT_FLOAT_EQ(c[0], -2);
    EXPECT_FLOAT_EQ(c[1], -2);
    MXMUL(a, b, c, 0, 3, 1); // N <= 0: nothing
    EXPECT_FLOAT_EQ(c[0], -2);
}

// A cantilever of two plane frame members at an angle, loaded across its tip: PL^3/3EI.
TEST_F(StressElements, PlaneCantileverTipDeflection) {
    const double P = 100.0, L = 2.0, I = 1.0E-6;
    RCTAB(1, kRcAREA) = 0.01;
    RCTAB(1, kRcJZ) = I;
    group(1, kBEAM2D);
    for (double deg : {0.0, 90.0, 30.0, 200.0}) {
        const double c = std::cos(deg * 3.14159265 / 180), s = std::sin(deg * 3.14159265 / 180);
        core::NE = 0;
        for (int32_t n = 1; n <= 3; ++n) node(n, c * (n - 1), s * (n - 1));
        element({1, 2});
        element({2, 3});
        for (int32_t d : {kUX, kUY, kRZ}) fix(d, 1);
        load(kUX, 3, -s * P);
        load(kUY, 3, c * P);
        solve(7);
        const double across = -s * v3(kUX, 3) + c * v3(kUY, 3);
        const double along = c * v3(kUX, 3) + s * v3(kUY, 3);
        // Single precision with axial and bending stiffness 1e4 apart: 1e-3 relative.
        const double tip = P * L * L * L / (3 * kE * I);
        EXPECT_NEAR(across, tip, 1e-3 * tip) << deg;
        EXPECT_NEAR(along, 0.0, 1e-3 * tip) << deg;
        EXPECT_NEAR(v3(kRZ, 3), P * L * L / (2 * kE * I), 1e-3 * P * L * L / (2 * kE * I)) << deg;
        // End forces at node 1 of each member: shear and moment of the reaction.
        EXPECT_NEAR(col(1, kEQZ), -P, 1e-3 * P);
        EXPECT_NEAR(col(1, kEMA), -P * L, 1e-3 * P * L);
        EXPECT_NEAR(col(2, kEMA), -P * L / 2, 1e-3 * P * L);
        EXPECT_NEAR(col(1, kENA), 0.0, 1e-3 * P);
        EXPECT_EQ(KEPF(kBEAM2D, epar_col(kBEAM2D, kEMA)), 1);
        EXPECT_EQ(KEPF(kBEAM2D, epar_col(kBEAM2D, kENB)), 0); // pipes only
    }
}

// A heated, pressurised pipe held at both ends: thermal force, Poisson term, hoop stress.
TEST_F(StressElements, PlanePipeLoadsAndWallStresses) {
    const double D = 0.1, t = 0.005, alpha = 1.2E-5, p = 2.0E6, nu = 0.3;
    RCTAB(1, kRcHH) = t;
    RCTAB(1, kRcDD) = D;
    RCTAB(1, kRcTE) = 20.0;
    MPTAB(1, kMpMI) = nu;
    MPTAB(1, kMpALFA) = alpha;
    group(1, kPIPE2D);
    node(1, 0, 0);
    node(2, 1, 0);
    const int32_t e = element({1, 2});
    for (int32_t n : {1, 2}) {
        core::V3(at(kTEMP, n)) = 120.0;
        core::V3(at(kPRES, n)) = p;
    }
    std::vector<double> k(576), f(576);
    core::IALG(23) = 1;                     // the thermal phase gave the temperatures
    PIPE2D(1, e, 6, 2, k.data(), f.data()); // displacements all 0
    // Held at both ends, the member pushes on its ends as it would expand and pulls as the
    // pressure would shorten it.
    const double A = 3.14158 * D * t;
    const double axial = 100 * alpha * A * kE - nu * p * D * A / (2 * t);
    EXPECT_NEAR(col(e, kENA), axial, 1e-5 * axial);
    core::IALG(23) = 0; // no thermal phase: the temperatures are no result, only the pressure acts
    PIPE2D(1, e, 6, 2, k.data(), f.data());
    EXPECT_NEAR(col(e, kENA), -nu * p * D * A / (2 * t), 1e-5 * nu * p * D * A / (2 * t));
    core::IALG(23) = 1;
    EXPECT_NEAR(col(e, kENB), p * D / (2 * t), 1e-5 * p * D / (2 * t));
    EXPECT_GT(col(e, kEMISE), 0.0);
    // A valve gets the thermal load without the pressure term, and no wall stresses.
    group(1, kVALVE);
    RCTAB(1, kRcAREA) = 0.002;
    EPAR(e, epar_col(kVALVE, kENB)) = -1.0;
    PIPE2D(1, e, 6, 2, k.data(), f.data());
    EXPECT_NEAR(col(e, kENA), 100 * alpha * 0.002 * kE, 1e-5 * 100 * alpha * 0.002 * kE);
    EXPECT_FLOAT_EQ(col(e, kENB), -1.0);
}

TEST_F(StressElements, PumpTakesDefaultSection) {
    MPTAB(1, kMpEX) = 0.0;
    RCTAB(1, kRcDD) = 0.2;
    group(1, kPUMP);
    node(1, 0, 0);
    node(2, 2, 0);
    const int32_t e = element({1, 2});
    Captured log(kLogUnit);
    std::vector<double> rhs;
    const std::vector<double> k = stiffness(PIPE2D, e, 6, 2, &rhs);
    const double A = 0.2 * 0.2 * 3.141 * 0.25;
    EXPECT_NEAR(k[0], 2.0E11 * A / 2, 1e-3 * 2.0E11 * A / 2);
    EXPECT_NEAR(k[1 + 6 * 1], 12 * 2.0E11 * 1.0 / 8, 1e5); // I = 1
    for (double v : rhs) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(log.count_containing("PUMP-BEAM Area= 0.314E-01 E= 0.200E+12 Jz= 0.100E+01"), 1);
}

TEST_F(StressElements, ZeroLengthFrameContributesNothing) {
    group(1, kBEAM2D);
    node(1, 1, 1);
    node(2, 1, 1);
    const int32_t e = element({1, 2});
    Captured log(kLogUnit);
    std::vector<double> rhs;
    for (double v : stiffness(PIPE2D, e, 6, 2, &rhs)) EXPECT_EQ(v, 0.0);
    for (double v : rhs) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(log.count_containing(" ERROR PIPE2D element"), 1);
}

// Space frame: rigid motions give no end forces whatever the member's direction.
TEST_F(StressElements, SpaceFrameRigidMotionsAreForceFree) {
    RCTAB(1, kRcAREA) = 0.01;
    RCTAB(1, kRcJZ) = 2.0E-6;
    MPTAB(1, kMpMI) = 0.3;
    group(1, kBEAM3D);
    node(1, 0, 0, 0);
    const double dirs[4][3] = {{2, 0, 0}, {0, 3, 0}, {0, -1, 0}, {1, 2, -2}};
    for (const auto& d : dirs) {
        core::NE = 0;
        node(2, d[0], d[1], d[2]);
        const int32_t e = element({1, 2});
        const std::vector<double> k = stiffness(PIPE3D, e, 12, 2);
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        std::vector<double> shift(12, 0.0), twist(12, 0.0);
        for (int32_t n = 0; n < 2; ++n)
            for (int32_t a = 0; a < 3; ++a) {
                shift[size_t(6 * n + a)] = 0.01 * double(a + 1);
                twist[size_t(6 * n + 3 + a)] = 0.01 * d[a] / L; // about the member axis
            }
        const double scale = kE * 0.01 / L * 0.03;
        for (const auto& u : {shift, twist})
            for (double r : times(k, u)) EXPECT_NEAR(r, 0.0, 1e-5 * scale) << d[0] << d[1] << d[2];
        // Along X the rotation is the identity: the axial term sits at (1,1).
        if (d[1] == 0 && d[2] == 0) {
            EXPECT_NEAR(k[0], kE * 0.01 / L, 1e3);
        }
        if (d[0] == 0 && d[2] == 0) {
            EXPECT_NEAR(k[1 + 12 * 1], kE * 0.01 / L, 1e3);
        }
    }
}

TEST_F(StressElements, SpaceCantileverDeflections) {
    const double P = 50.0, A = 0.01, I = 2.0E-6;
    RCTAB(1, kRcAREA) = A;
    RCTAB(1, kRcJZ) = I;
    MPTAB(1, kMpMI) = 0.3;
    group(1, kBEAM3D);
    const double dir[3] = {2.0 / 3, 2.0 / 3, 1.0 / 3}, L = 1.5;
    node(1, 0, 0, 0);
    node(2, dir[0] * L, dir[1] * L, dir[2] * L);
    element({1, 2});
    for (int32_t d : {kUX, kUY, kUZ, kRX, kRY, kRZ}) fix(d, 1);
    // Across the member (perpendicular to dir) and along it.
    const double across[3] = {2.0 / 3, -1.0 / 3, -2.0 / 3};
    load(kUX, 2, P * (across[0] + dir[0]));
    load(kUY, 2, P * (across[1] + dir[1]));
    load(kUZ, 2, P * (across[2] + dir[2]));
    solve(7);
    const double u[3] = {v3(kUX, 2), v3(kUY, 2), v3(kUZ, 2)};
    const double bend = u[0] * across[0] + u[1] * across[1] + u[2] * across[2];
    const double axial = u[0] * dir[0] + u[1] * dir[1] + u[2] * dir[2];
    EXPECT_NEAR(bend, P * L * L * L / (3 * kE * I), 1e-3 * P * L * L * L / (3 * kE * I));
    EXPECT_NEAR(axial, P * L / (kE * A), 1e-3 * P * L / (kE * A));
    EXPECT_NEAR(get_epar(1, kBEAM3D, kEMA), P * L, 1e-3 * P * L);
    EXPECT_NEAR(get_epar(1, kBEAM3D, kEQZ), P, 1e-3 * P);
}

TEST_F(StressElements, SpacePipeWallStresses) {
    const double D = 0.2, t = 0.01, p = 1.0E6, nu = 0.3;
    RCTAB(1, kRcHH) = t;
    RCTAB(1, kRcDD) = D;
    MPTAB(1, kMpMI) = nu;
    group(1, kPIPE3D);
    node(1, 0, 0, 0);
    node(2, 0, 0, 4);
    const int32_t e = element({1, 2});
    for (int32_t n : {1, 2}) core::V3(at(kPRES, n)) = p;
    Captured console(fio::kConsole);
    std::vector<double> k(576), f(576);
    PIPE3D(1, e, 12, 2, k.data(), f.data());
    const double A = 3.14158 * D * t, Aw = D * 3.141 * t;
    const double st = p * D / (2 * t), sx = std::fabs(-nu * p * D * A / (2 * t) / Aw);
    const double mises = std::sqrt(0.5 * (sx * sx + st * st + (st - sx) * (st - sx)));
    EXPECT_NEAR(col(e, kENA), -nu * p * D * A / (2 * t), 1e-5 * nu * p * D * A / (2 * t));
    EXPECT_NEAR(col(e, kENB), st, 1e-5 * st);
    EXPECT_NEAR(col(e, kEMISE), mises, 1e-5 * mises);
    EXPECT_EQ(console.count_containing(" TAUM,TAUQ,ST,SX"), 1);
    // A wall of no thickness is reported and replaced by 1 mm.
    RCTAB(1, kRcHH) = 0.0;
    Captured log(kLogUnit);
    PIPE3D(0, e, 12, 2, k.data(), f.data());
    EXPECT_EQ(log.count(" ERROR wall thickness too small in el.   1"), 1);
}

// Two bars at 45 degrees carrying a load at their apex: delta = P L / (2 E A sin^2).
TEST_F(StressElements, TwoBarTrussApex) {
    const double P = 1000.0, A = 1.0E-4;
    RCTAB(1, kRcAREA) = A;
    group(1, kTRUSS2D);
    node(1, -1, 0);
    node(2, 1, 0);
    node(3, 0, 1);
    element({1, 3});
    element({2, 3});
    for (int32_t n : {1, 2})
        for (int32_t d : {kUX, kUY}) fix(d, n);
    load(kUY, 3, -P);
    solve(7);
    const double L = std::sqrt(2.0);
    EXPECT_NEAR(v3(kUY, 3), -P * L / (kE * A), 1e-3 * P * L / (kE * A));
    EXPECT_NEAR(v3(kUX, 3), 0.0, 1e-9);
    const double stress = -P / (2 * std::sqrt(0.5)) / A; // compression
    EXPECT_NEAR(get_epar(1, kTRUSS2D, kENA), stress, 1e-3 * std::fabs(stress));
}

TEST_F(StressElements, TrussStiffnessAndAreaFromDiameter) {
    RCTAB(1, kRcDD) = 0.02; // AREA 0: the circle of DD
    group(1, kTRUSS2D);
    node(1, 0, 0);
    node(2, 3, 4);
    const int32_t e = element({1, 2});
    const double ea_l = kE * 0.02 * 0.02 * 3.14159 * 0.25 / 5;
    const std::vector<double> k = stiffness(TRUS2D, e, 4, 2);
    const double c = 0.6, s = 0.8;
    const double expect[4][4] = {{c * c, c * s, -c * c, -c * s},
                                 {c * s, s * s, -c * s, -s * s},
                                 {-c * c, -c * s, c * c, c * s},
                                 {-c * s, -s * s, c * s, s * s}};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_NEAR(k[size_t(i + 4 * j)], ea_l * expect[i][j], 1e-4 * ea_l);
    // Stretched by 1 mm along its axis in the relaxed iterate: stress E delta / L0.
    core::V4(at(kUX, 2)) = 0.001 * c;
    core::V4(at(kUY, 2)) = 0.001 * s;
    std::vector<double> f(24);
    std::vector<double> kk(576);
    TRUS2D(1, e, 4, 2, kk.data(), f.data());
    EXPECT_NEAR(col(e, kENA), kE * 0.001 / 5, 1e-3 * kE * 0.001 / 5);
}

// A cylinder under internal pressure, free to lengthen: w = p r^2 / (E t), hoop force p r.
TEST_F(StressElements, ShellCylinderUnderPressure) {
    const double r = 1.0, t = 0.01, p = 1.0E5;
    MPTAB(1, kMpMI) = 0.3;
    RCTAB(1, kRcHH) = t;
    RCTAB(1, kRcPE) = p;
    group(1, kSHELLAX);
    node(1, 0, r);
    node(2, 1, r);
    const int32_t e = element({1, 2});
    std::vector<double> rhs;
    stiffness(SHELAX, e, 6, 2, &rhs);
    const double f = p * 1.0 * 0.125;
    const double load[6] = {0, 4 * r * f, 0, 0, 4 * r * f, 0};
    for (int32_t i = 0; i < 6; ++i) EXPECT_NEAR(rhs[size_t(i)], load[i], 1e-3);

    fix(kUX, 1);
    fix(kRZ, 1);
    fix(kRZ, 2);
    solve(7);
    const double w = p * r * r / (kE * t);
    EXPECT_NEAR(v3(kUY, 1), w, 1e-4 * w);
    EXPECT_NEAR(v3(kUY, 2), w, 1e-4 * w);
    EXPECT_NEAR(col(e, kENB), p * r, 1e-3 * p * r);
    EXPECT_NEAR(col(e, kENA), 0.0, 1e-3 * p * r);

    RCTAB(1, kRcPE) = 0.0;
    stiffness(SHELAX, e, 6, 2, &rhs);
    for (double v : rhs) EXPECT_EQ(v, 0.0);
}

// Uniform strain fields through triangles and quadrilaterals: the same strain and stress.
TEST_F(StressElements, PlaneElasticityPatch) {
    const double nu = 0.25;
    MPTAB(1, kMpMI) = nu;
    group(1, kPLANE2D);
    const double ex = 1.0E-4, ey = -2.0E-5, gxy = 3.0E-5;
    auto ux = [&](double x, double y) { return ex * x + 0.5 * gxy * y; };
    auto uy = [&](double x, double y) { return ey * y + 0.5 * gxy * x; };
    const double xy[8][2] = {{0, 0}, {2, 0},       {2.5, 1.5},   {0, 1},
                             {1, 0}, {2.25, 0.75}, {1.25, 1.25}, {0, 0.5}};
    for (int32_t n = 1; n <= 8; ++n) node(n, xy[n - 1][0], xy[n - 1][1]);
    const int32_t tri = element({1, 2, 3});
    const int32_t quad = element({1, 2, 3, 4});
    const int32_t quad8 = element({1, 2, 3, 4, 5, 6, 7, 8});
    for (int32_t stress : {0, 1}) {
        core::EGTAB(1, kEgStress) = stress;
        const double a =
            stress == 0 ? kE / (1 - nu * nu) : (1 - nu) * kE / ((1 + nu) * (1 - 2 * nu));
        const double n = stress == 0 ? nu : nu / (1 - nu);
        const double f = stress == 0 ? (1 - nu) / 2 : (1 - 2 * nu) / ((1 - nu) * 2);
        const double sx = a * (ex + n * ey), sy = a * (n * ex + ey), txy = a * f * gxy;
        for (auto [e, nne] : {std::pair{tri, 3}, std::pair{quad, 4}, std::pair{quad8, 8}}) {
            std::vector<double> k(576), u(24);
            for (int32_t i = 1; i <= nne; ++i) {
                u[size_t(2 * i - 2)] = ux(xy[i - 1][0], xy[i - 1][1]);
                u[size_t(2 * i - 1)] = uy(xy[i - 1][0], xy[i - 1][1]);
            }
            ELAS2D(1, e, 2 * nne, nne, k.data(), u.data());
            EXPECT_NEAR(col(e, kESXX), sx, 1e-3 * std::fabs(sx)) << nne;
            EXPECT_NEAR(col(e, kESYY), sy, 1e-3 * std::fabs(sx)) << nne;
            EXPECT_NEAR(col(e, kESXY), txy, 1e-3 * std::fabs(sx)) << nne;
            const double mises =
                std::sqrt((sx - sy) * (sx - sy) + sy * sy + sx * sx + 6 * txy * txy) / 3;
            EXPECT_NEAR(col(e, kEMISE), mises, 1e-3 * mises) << nne;
            // Rigid motion: no forces.
            std::vector<double> rigid(size_t(2 * nne));
            for (int32_t i = 1; i <= nne; ++i) {
                rigid[size_t(2 * i - 2)] = 0.1 - 0.01 * xy[i - 1][1];
                rigid[size_t(2 * i - 1)] = 0.2 + 0.01 * xy[i - 1][0];
            }
            for (double r : times(stiffness(ELAS2D, e, 2 * nne, nne), rigid))
                EXPECT_NEAR(r, 0.0, 1e-6 * kE) << nne;
        }
    }
}

TEST_F(StressElements, PlaneElasticityEdgeCases) {
    group(1, kPLANE2D);
    node(1, 0, 0);
    node(2, 1, 0);
    node(3, 0, 1);
    const int32_t ccw = element({1, 2, 3});
    const int32_t cw = element({1, 3, 2});
    // nu = 0: plane stress and plane strain coincide.
    const std::vector<double> plane_stress = stiffness(ELAS2D, ccw, 6, 3);
    core::EGTAB(1, kEgStress) = 1;
    EXPECT_EQ(stiffness(ELAS2D, ccw, 6, 3), plane_stress);
    // Clockwise nodes: the same stiffness, its DOFs in the other order.
    const std::vector<double> k_cw = stiffness(ELAS2D, cw, 6, 3);
    const int32_t perm[6] = {0, 1, 4, 5, 2, 3}; // DOFs of (1, 3, 2) in (1, 2, 3) order
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j)
            EXPECT_NEAR(k_cw[size_t(i + 6 * j)], plane_stress[size_t(perm[i] + 6 * perm[j])],
                        1e-6 * kE);
    // Neither stress nor strain, or a six-node triangle: nothing assembled.
    for (auto [stress, nne] : {std::pair{2, 3}, std::pair{0, 6}}) {
        core::EGTAB(1, kEgStress) = stress;
        for (double v : stiffness(ELAS2D, ccw, 2 * nne, nne)) EXPECT_EQ(v, 0.0);
    }
}
