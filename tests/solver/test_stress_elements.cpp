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

constexpr float kE = 2.0E11f;

class StressElements : public SolverModel {
  protected:
    void SetUp() override {
        SolverModel::SetUp();
        install_structural_elements();
        core::testing::activate({kUX, kUY, kUZ, kRX, kRY, kRZ, kTEMP, kPRES});
        MPTAB(1, kMpEX) = kE;
    }
    // ESTIF of one element in mode 0, NEQE x NEQE.
    std::vector<float> stiffness(ElementRoutine fn, int32_t ie, int32_t neqe, int32_t nne,
                                 std::vector<float>* rhs = nullptr) {
        std::vector<float> k(24 * 24, 7.0f), f(24, 7.0f);
        fn(0, ie, neqe, nne, k.data(), f.data());
        k.resize(size_t(neqe * neqe));
        if (rhs) *rhs = std::vector<float>(f.begin(), f.begin() + neqe);
        return k;
    }
    static float col(int32_t ie, int32_t q) { return get_epar(ie, element_kind(ie), q); }
};

// K u for a column-stored n x n matrix.
std::vector<float> times(const std::vector<float>& k, const std::vector<float>& u) {
    const size_t n = u.size();
    std::vector<float> r(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) r[i] += k[i + n * j] * u[j];
    return r;
}

} // namespace

TEST(Mxmul, ColumnStoredProduct) {
    const float a[6] = {1, 4, 2, 5, 3, 6}; // 2 x 3: rows (1 2 3), (4 5 6)
    const float b[3] = {1, 0, -1};
    float c[2] = {9, 9};
    MXMUL(a, b, c, 2, 3, 1);
    EXPECT_FLOAT_EQ(c[0], -2);
    EXPECT_FLOAT_EQ(c[1], -2);
    MXMUL(a, b, c, 0, 3, 1); // N <= 0: nothing
    EXPECT_FLOAT_EQ(c[0], -2);
}

// A cantilever of two plane frame members at an angle, loaded across its tip: PL^3/3EI.
TEST_F(StressElements, PlaneCantileverTipDeflection) {
    const float P = 100.0f, L = 2.0f, I = 1.0E-6f;
    RCTAB(1, kRcAREA) = 0.01f;
    RCTAB(1, kRcJZ) = I;
    group(1, kBEAM2D);
    for (float deg : {0.0f, 90.0f, 30.0f, 200.0f}) {
        const float c = std::cos(deg * 3.14159265f / 180), s = std::sin(deg * 3.14159265f / 180);
        core::NE = 0;
        for (int32_t n = 1; n <= 3; ++n) node(n, c * (n - 1), s * (n - 1));
        element({1, 2});
        element({2, 3});
        for (int32_t d : {kUX, kUY, kRZ}) fix(d, 1);
        load(kUX, 3, -s * P);
        load(kUY, 3, c * P);
        solve(7);
        const float across = -s * v3(kUX, 3) + c * v3(kUY, 3);
        const float along = c * v3(kUX, 3) + s * v3(kUY, 3);
        // Single precision with axial and bending stiffness 1e4 apart: 1e-3 relative.
        const float tip = P * L * L * L / (3 * kE * I);
        EXPECT_NEAR(across, tip, 1e-3f * tip) << deg;
        EXPECT_NEAR(along, 0.0f, 1e-3f * tip) << deg;
        EXPECT_NEAR(v3(kRZ, 3), P * L * L / (2 * kE * I), 1e-3f * P * L * L / (2 * kE * I)) << deg;
        // End forces at node 1 of each member: shear and moment of the reaction.
        EXPECT_NEAR(col(1, kEQZ), -P, 1e-3f * P);
        EXPECT_NEAR(col(1, kEMA), -P * L, 1e-3f * P * L);
        EXPECT_NEAR(col(2, kEMA), -P * L / 2, 1e-3f * P * L);
        EXPECT_NEAR(col(1, kENA), 0.0f, 1e-3f * P);
        EXPECT_EQ(KEPF(kBEAM2D, epar_col(kBEAM2D, kEMA)), 1);
        EXPECT_EQ(KEPF(kBEAM2D, epar_col(kBEAM2D, kENB)), 0); // pipes only
    }
}

// A heated, pressurised pipe held at both ends: thermal force, Poisson term, hoop stress.
TEST_F(StressElements, PlanePipeLoadsAndWallStresses) {
    const float D = 0.1f, t = 0.005f, alpha = 1.2E-5f, p = 2.0E6f, nu = 0.3f;
    RCTAB(1, kRcHH) = t;
    RCTAB(1, kRcDD) = D;
    RCTAB(1, kRcTE) = 20.0f;
    MPTAB(1, kMpMI) = nu;
    MPTAB(1, kMpAlfa) = alpha;
    group(1, kPIPE2D);
    node(1, 0, 0);
    node(2, 1, 0);
    const int32_t e = element({1, 2});
    for (int32_t n : {1, 2}) {
        core::V3(at(kTEMP, n)) = 120.0f;
        core::V3(at(kPRES, n)) = p;
    }
    std::vector<float> k(576), f(576);
    core::IALG(23) = 1;                     // the thermal phase gave the temperatures
    PIPE2D(1, e, 6, 2, k.data(), f.data()); // displacements all 0
    // Held at both ends, the member pushes on its ends as it would expand and pulls as the
    // pressure would shorten it.
    const float A = 3.14158f * D * t;
    const float axial = 100 * alpha * A * kE - nu * p * D * A / (2 * t);
    EXPECT_NEAR(col(e, kENA), axial, 1e-5f * axial);
    core::IALG(23) = 0; // no thermal phase: the temperatures are no result, only the pressure acts
    PIPE2D(1, e, 6, 2, k.data(), f.data());
    EXPECT_NEAR(col(e, kENA), -nu * p * D * A / (2 * t), 1e-5f * nu * p * D * A / (2 * t));
    core::IALG(23) = 1;
    EXPECT_NEAR(col(e, kENB), p * D / (2 * t), 1e-5f * p * D / (2 * t));
    EXPECT_GT(col(e, kEMISE), 0.0f);
    // A valve gets the thermal load without the pressure term, and no wall stresses.
    group(1, kVALVE);
    RCTAB(1, kRcAREA) = 0.002f;
    EPAR(e, epar_col(kVALVE, kENB)) = -1.0f;
    PIPE2D(1, e, 6, 2, k.data(), f.data());
    EXPECT_NEAR(col(e, kENA), 100 * alpha * 0.002f * kE, 1e-5f * 100 * alpha * 0.002f * kE);
    EXPECT_FLOAT_EQ(col(e, kENB), -1.0f);
}

TEST_F(StressElements, PumpTakesDefaultSection) {
    MPTAB(1, kMpEX) = 0.0f;
    RCTAB(1, kRcDD) = 0.2f;
    group(1, kPUMP);
    node(1, 0, 0);
    node(2, 2, 0);
    const int32_t e = element({1, 2});
    Captured log(kLogUnit);
    std::vector<float> rhs;
    const std::vector<float> k = stiffness(PIPE2D, e, 6, 2, &rhs);
    const float A = 0.2f * 0.2f * 3.141f * 0.25f;
    EXPECT_NEAR(k[0], 2.0E11f * A / 2, 1e-3f * 2.0E11f * A / 2);
    EXPECT_NEAR(k[1 + 6 * 1], 12 * 2.0E11f * 1.0f / 8, 1e5f); // I = 1
    for (float v : rhs) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(log.count_containing("PUMP-BEAM Area= 0.314E-01 E= 0.200E+12 Jz= 0.100E+01"), 1);
}

TEST_F(StressElements, ZeroLengthFrameContributesNothing) {
    group(1, kBEAM2D);
    node(1, 1, 1);
    node(2, 1, 1);
    const int32_t e = element({1, 2});
    Captured log(kLogUnit);
    std::vector<float> rhs;
    for (float v : stiffness(PIPE2D, e, 6, 2, &rhs)) EXPECT_EQ(v, 0.0f);
    for (float v : rhs) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(log.count_containing(" ERROR PIPE2D element"), 1);
}

// Space frame: rigid motions give no end forces whatever the member's direction.
TEST_F(StressElements, SpaceFrameRigidMotionsAreForceFree) {
    RCTAB(1, kRcAREA) = 0.01f;
    RCTAB(1, kRcJZ) = 2.0E-6f;
    MPTAB(1, kMpMI) = 0.3f;
    group(1, kBEAM3D);
    node(1, 0, 0, 0);
    const float dirs[4][3] = {{2, 0, 0}, {0, 3, 0}, {0, -1, 0}, {1, 2, -2}};
    for (const auto& d : dirs) {
        core::NE = 0;
        node(2, d[0], d[1], d[2]);
        const int32_t e = element({1, 2});
        const std::vector<float> k = stiffness(PIPE3D, e, 12, 2);
        const float L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        std::vector<float> shift(12, 0.0f), twist(12, 0.0f);
        for (int32_t n = 0; n < 2; ++n)
            for (int32_t a = 0; a < 3; ++a) {
                shift[size_t(6 * n + a)] = 0.01f * float(a + 1);
                twist[size_t(6 * n + 3 + a)] = 0.01f * d[a] / L; // about the member axis
            }
        const float scale = kE * 0.01f / L * 0.03f;
        for (const auto& u : {shift, twist})
            for (float r : times(k, u)) EXPECT_NEAR(r, 0.0f, 1e-5f * scale) << d[0] << d[1] << d[2];
        // Along X the rotation is the identity: the axial term sits at (1,1).
        if (d[1] == 0 && d[2] == 0) {
            EXPECT_NEAR(k[0], kE * 0.01f / L, 1e3f);
        }
        if (d[0] == 0 && d[2] == 0) {
            EXPECT_NEAR(k[1 + 12 * 1], kE * 0.01f / L, 1e3f);
        }
    }
}

TEST_F(StressElements, SpaceCantileverDeflections) {
    const float P = 50.0f, A = 0.01f, I = 2.0E-6f;
    RCTAB(1, kRcAREA) = A;
    RCTAB(1, kRcJZ) = I;
    MPTAB(1, kMpMI) = 0.3f;
    group(1, kBEAM3D);
    const float dir[3] = {2.0f / 3, 2.0f / 3, 1.0f / 3}, L = 1.5f;
    node(1, 0, 0, 0);
    node(2, dir[0] * L, dir[1] * L, dir[2] * L);
    element({1, 2});
    for (int32_t d : {kUX, kUY, kUZ, kRX, kRY, kRZ}) fix(d, 1);
    // Across the member (perpendicular to dir) and along it.
    const float across[3] = {2.0f / 3, -1.0f / 3, -2.0f / 3};
    load(kUX, 2, P * (across[0] + dir[0]));
    load(kUY, 2, P * (across[1] + dir[1]));
    load(kUZ, 2, P * (across[2] + dir[2]));
    solve(7);
    const float u[3] = {v3(kUX, 2), v3(kUY, 2), v3(kUZ, 2)};
    const float bend = u[0] * across[0] + u[1] * across[1] + u[2] * across[2];
    const float axial = u[0] * dir[0] + u[1] * dir[1] + u[2] * dir[2];
    EXPECT_NEAR(bend, P * L * L * L / (3 * kE * I), 1e-3f * P * L * L * L / (3 * kE * I));
    EXPECT_NEAR(axial, P * L / (kE * A), 1e-3f * P * L / (kE * A));
    EXPECT_NEAR(get_epar(1, kBEAM3D, kEMA), P * L, 1e-3f * P * L);
    EXPECT_NEAR(get_epar(1, kBEAM3D, kEQZ), P, 1e-3f * P);
}

TEST_F(StressElements, SpacePipeWallStresses) {
    const float D = 0.2f, t = 0.01f, p = 1.0E6f, nu = 0.3f;
    RCTAB(1, kRcHH) = t;
    RCTAB(1, kRcDD) = D;
    MPTAB(1, kMpMI) = nu;
    group(1, kPIPE3D);
    node(1, 0, 0, 0);
    node(2, 0, 0, 4);
    const int32_t e = element({1, 2});
    for (int32_t n : {1, 2}) core::V3(at(kPRES, n)) = p;
    Captured console(fio::kConsole);
    std::vector<float> k(576), f(576);
    PIPE3D(1, e, 12, 2, k.data(), f.data());
    const float A = 3.14158f * D * t, Aw = D * 3.141f * t;
    const float st = p * D / (2 * t), sx = std::fabs(-nu * p * D * A / (2 * t) / Aw);
    const float mises = std::sqrt(0.5f * (sx * sx + st * st + (st - sx) * (st - sx)));
    EXPECT_NEAR(col(e, kENA), -nu * p * D * A / (2 * t), 1e-5f * nu * p * D * A / (2 * t));
    EXPECT_NEAR(col(e, kENB), st, 1e-5f * st);
    EXPECT_NEAR(col(e, kEMISE), mises, 1e-5f * mises);
    EXPECT_EQ(console.count_containing(" TAUM,TAUQ,ST,SX"), 1);
    // A wall of no thickness is reported and replaced by 1 mm.
    RCTAB(1, kRcHH) = 0.0f;
    Captured log(kLogUnit);
    PIPE3D(0, e, 12, 2, k.data(), f.data());
    EXPECT_EQ(log.count(" ERROR wall thickness too small in el.   1"), 1);
}

// Two bars at 45 degrees carrying a load at their apex: delta = P L / (2 E A sin^2).
TEST_F(StressElements, TwoBarTrussApex) {
    const float P = 1000.0f, A = 1.0E-4f;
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
    const float L = std::sqrt(2.0f);
    EXPECT_NEAR(v3(kUY, 3), -P * L / (kE * A), 1e-3f * P * L / (kE * A));
    EXPECT_NEAR(v3(kUX, 3), 0.0f, 1e-9f);
    const float stress = -P / (2 * std::sqrt(0.5f)) / A; // compression
    EXPECT_NEAR(get_epar(1, kTRUSS2D, kENA), stress, 1e-3f * std::fabs(stress));
}

TEST_F(StressElements, TrussStiffnessAndAreaFromDiameter) {
    RCTAB(1, kRcDD) = 0.02f; // AREA 0: the circle of DD
    group(1, kTRUSS2D);
    node(1, 0, 0);
    node(2, 3, 4);
    const int32_t e = element({1, 2});
    const float ea_l = kE * 0.02f * 0.02f * 3.14159f * 0.25f / 5;
    const std::vector<float> k = stiffness(TRUS2D, e, 4, 2);
    const float c = 0.6f, s = 0.8f;
    const float expect[4][4] = {{c * c, c * s, -c * c, -c * s},
                                {c * s, s * s, -c * s, -s * s},
                                {-c * c, -c * s, c * c, c * s},
                                {-c * s, -s * s, c * s, s * s}};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_NEAR(k[size_t(i + 4 * j)], ea_l * expect[i][j], 1e-4f * ea_l);
    // Stretched by 1 mm along its axis in the relaxed iterate: stress E delta / L0.
    core::V4(at(kUX, 2)) = 0.001f * c;
    core::V4(at(kUY, 2)) = 0.001f * s;
    std::vector<float> f(24);
    std::vector<float> kk(576);
    TRUS2D(1, e, 4, 2, kk.data(), f.data());
    EXPECT_NEAR(col(e, kENA), kE * 0.001f / 5, 1e-3f * kE * 0.001f / 5);
}

// A cylinder under internal pressure, free to lengthen: w = p r^2 / (E t), hoop force p r.
TEST_F(StressElements, ShellCylinderUnderPressure) {
    const float r = 1.0f, t = 0.01f, p = 1.0E5f;
    MPTAB(1, kMpMI) = 0.3f;
    RCTAB(1, kRcHH) = t;
    RCTAB(1, kRcPE) = p;
    group(1, kSHELLAX);
    node(1, 0, r);
    node(2, 1, r);
    const int32_t e = element({1, 2});
    std::vector<float> rhs;
    stiffness(SHELAX, e, 6, 2, &rhs);
    const float f = p * 1.0f * 0.125f;
    const float load[6] = {0, 4 * r * f, 0, 0, 4 * r * f, 0};
    for (int32_t i = 0; i < 6; ++i) EXPECT_NEAR(rhs[size_t(i)], load[i], 1e-3f);

    fix(kUX, 1);
    fix(kRZ, 1);
    fix(kRZ, 2);
    solve(7);
    const float w = p * r * r / (kE * t);
    EXPECT_NEAR(v3(kUY, 1), w, 1e-4f * w);
    EXPECT_NEAR(v3(kUY, 2), w, 1e-4f * w);
    EXPECT_NEAR(col(e, kENB), p * r, 1e-3f * p * r);
    EXPECT_NEAR(col(e, kENA), 0.0f, 1e-3f * p * r);

    RCTAB(1, kRcPE) = 0.0f;
    stiffness(SHELAX, e, 6, 2, &rhs);
    for (float v : rhs) EXPECT_EQ(v, 0.0f);
}

// Uniform strain fields through triangles and quadrilaterals: the same strain and stress.
TEST_F(StressElements, PlaneElasticityPatch) {
    const float nu = 0.25f;
    MPTAB(1, kMpMI) = nu;
    group(1, kPLANE2D);
    const float ex = 1.0E-4f, ey = -2.0E-5f, gxy = 3.0E-5f;
    auto ux = [&](float x, float y) { return ex * x + 0.5f * gxy * y; };
    auto uy = [&](float x, float y) { return ey * y + 0.5f * gxy * x; };
    const float xy[8][2] = {{0, 0}, {2, 0},         {2.5f, 1.5f},   {0, 1},
                            {1, 0}, {2.25f, 0.75f}, {1.25f, 1.25f}, {0, 0.5f}};
    for (int32_t n = 1; n <= 8; ++n) node(n, xy[n - 1][0], xy[n - 1][1]);
    const int32_t tri = element({1, 2, 3});
    const int32_t quad = element({1, 2, 3, 4});
    const int32_t quad8 = element({1, 2, 3, 4, 5, 6, 7, 8});
    for (int32_t stress : {0, 1}) {
        core::EGTAB(1, kEgStress) = stress;
        const float a =
            stress == 0 ? kE / (1 - nu * nu) : (1 - nu) * kE / ((1 + nu) * (1 - 2 * nu));
        const float n = stress == 0 ? nu : nu / (1 - nu);
        const float f = stress == 0 ? (1 - nu) / 2 : (1 - 2 * nu) / ((1 - nu) * 2);
        const float sx = a * (ex + n * ey), sy = a * (n * ex + ey), txy = a * f * gxy;
        for (auto [e, nne] : {std::pair{tri, 3}, std::pair{quad, 4}, std::pair{quad8, 8}}) {
            std::vector<float> k(576), u(24);
            for (int32_t i = 1; i <= nne; ++i) {
                u[size_t(2 * i - 2)] = ux(xy[i - 1][0], xy[i - 1][1]);
                u[size_t(2 * i - 1)] = uy(xy[i - 1][0], xy[i - 1][1]);
            }
            ELAS2D(1, e, 2 * nne, nne, k.data(), u.data());
            EXPECT_NEAR(col(e, kESXX), sx, 1e-3f * std::fabs(sx)) << nne;
            EXPECT_NEAR(col(e, kESYY), sy, 1e-3f * std::fabs(sx)) << nne;
            EXPECT_NEAR(col(e, kESXY), txy, 1e-3f * std::fabs(sx)) << nne;
            const float mises =
                std::sqrt((sx - sy) * (sx - sy) + sy * sy + sx * sx + 6 * txy * txy) / 3;
            EXPECT_NEAR(col(e, kEMISE), mises, 1e-3f * mises) << nne;
            // Rigid motion: no forces.
            std::vector<float> rigid(size_t(2 * nne));
            for (int32_t i = 1; i <= nne; ++i) {
                rigid[size_t(2 * i - 2)] = 0.1f - 0.01f * xy[i - 1][1];
                rigid[size_t(2 * i - 1)] = 0.2f + 0.01f * xy[i - 1][0];
            }
            for (float r : times(stiffness(ELAS2D, e, 2 * nne, nne), rigid))
                EXPECT_NEAR(r, 0.0f, 1e-6f * kE) << nne;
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
    const std::vector<float> plane_stress = stiffness(ELAS2D, ccw, 6, 3);
    core::EGTAB(1, kEgStress) = 1;
    EXPECT_EQ(stiffness(ELAS2D, ccw, 6, 3), plane_stress);
    // Clockwise nodes: the stiffness changes its sign.
    const std::vector<float> k_cw = stiffness(ELAS2D, cw, 6, 3);
    const int32_t perm[6] = {0, 1, 4, 5, 2, 3}; // DOFs of (1, 3, 2) in (1, 2, 3) order
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j)
            EXPECT_NEAR(k_cw[size_t(i + 6 * j)], -plane_stress[size_t(perm[i] + 6 * perm[j])],
                        1e-6f * kE);
    // Neither stress nor strain, or a six-node triangle: nothing assembled.
    for (auto [stress, nne] : {std::pair{2, 3}, std::pair{0, 6}}) {
        core::EGTAB(1, kEgStress) = stress;
        for (float v : stiffness(ELAS2D, ccw, 2 * nne, nne)) EXPECT_EQ(v, 0.0f);
    }
}
