// SOLID field elements and the FLOW3D element against closed forms: the conduction patch test
// on bricks and tetrahedra, heat transfer through a brick face, the Joule power between
// plates, source integration, and a linear shear flow.
#include "field_model.hpp"
#include "solver/field_elements.hpp"

#include <array>
#include <cstdio>
#include <map>
#include <tuple>

namespace korvid::solver::testing {
namespace {

constexpr int32_t FLOW3D = 14, SOLID = 17;
constexpr int32_t kEgCnSrc = 10;

enum class Solid { Tet4, Hex8, Hex20 };

class Solids : public FieldModel {
  protected:
    // Box [0,a] x [0,b] x [0,c] in nx x ny x nz cells; nodes on the half-cell lattice.
    void box(Solid s, int32_t nx, int32_t ny, int32_t nz, float a, float b, float c) {
        nodes_.clear();
        auto at = [&](int32_t i, int32_t j, int32_t k) {
            const auto key = std::make_tuple(i, j, k);
            auto it = nodes_.find(key);
            if (it != nodes_.end()) return it->second;
            const int32_t id = add_node(a * float(i) / float(2 * nx), b * float(j) / float(2 * ny),
                                        c * float(k) / float(2 * nz));
            nodes_[key] = id;
            return id;
        };
        for (int32_t ck = 0; ck < nz; ++ck)
            for (int32_t cj = 0; cj < ny; ++cj)
                for (int32_t ci = 0; ci < nx; ++ci) {
                    const int32_t i = 2 * ci, j = 2 * cj, k = 2 * ck;
                    // Corner (di, dj, dk) of the cell, and midpoints between two corners.
                    auto c3 = [&](int32_t di, int32_t dj, int32_t dk) {
                        return at(i + 2 * di, j + 2 * dj, k + 2 * dk);
                    };
                    auto mid = [&](std::array<int32_t, 3> p, std::array<int32_t, 3> q) {
                        return at(i + p[0] + q[0], j + p[1] + q[1], k + p[2] + q[2]);
                    };
                    const std::array<int32_t, 3> v[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                                         {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                                         {1, 1, 1}, {0, 1, 1}};
                    std::vector<int32_t> hex;
                    for (const auto& p : v) hex.push_back(c3(p[0], p[1], p[2]));
                    if (s == Solid::Hex8) {
                        add_element(hex);
                    } else if (s == Solid::Hex20) {
                        constexpr int32_t edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0},
                                                          {4, 5}, {5, 6}, {6, 7}, {7, 4},
                                                          {0, 4}, {1, 5}, {2, 6}, {3, 7}};
                        for (const auto& e : edges) hex.push_back(mid(v[e[0]], v[e[1]]));
                        add_element(hex);
                    } else {
                        // Six tetrahedra along the cell's diagonal, one per order of the axes.
                        constexpr int32_t orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                          {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
                        for (const auto& o : orders) {
                            std::array<int32_t, 3> p = {0, 0, 0};
                            std::vector<int32_t> tet = {c3(0, 0, 0)};
                            for (int32_t m : o) {
                                p[size_t(m)] = 1;
                                tet.push_back(c3(p[0], p[1], p[2]));
                            }
                            add_element(tet);
                        }
                    }
                }
    }
    static bool on_boundary(int32_t n, float a, float b, float c) {
        const float x = core::XND(n), y = core::YND(n), z = core::ZND(n);
        return x == 0.0f || y == 0.0f || z == 0.0f || x == a || y == b || z == c;
    }

  private:
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> nodes_;
};

TEST_F(Solids, ConductionPatchTestReproducesLinearTemperature) {
    for (Solid s : {Solid::Tet4, Solid::Hex8, Solid::Hex20}) {
        SCOPED_TRACE(int(s));
        SetUp();
        activate({kTEMP});
        egroup(SOLID, 0, s == Solid::Tet4 ? 1 : 3);
        mp(core::kMpKX, 3.0f);
        box(s, 2, 2, 2, 1.0f, 1.0f, 1.0f);
        auto exact = [](int32_t n) {
            return 1.0f + 2.0f * core::XND(n) + 3.0f * core::YND(n) - core::ZND(n);
        };
        for (int32_t n = 1; n <= core::ND; ++n)
            if (on_boundary(n, 1.0f, 1.0f, 1.0f)) fix(kTEMP, n, exact(n));
        solve(3, THER3D);
        for (int32_t n = 1; n <= core::ND; ++n) EXPECT_NEAR(value(2, kTEMP, n), exact(n), 1e-4f);
        ASSERT_EQ(run(1, 3, THER3D), felib::kFrontSolved);
        const float grad[3] = {2.0f, 3.0f, -1.0f};
        const int32_t q[3] = {kETX, kETY, kETZ};
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t c = epar_col(SOLID, q[k]);
            EXPECT_EQ(core::KEPF(SOLID, c), 1);
            for (int32_t e = 1; e <= core::NE; ++e) EXPECT_NEAR(core::EPAR(e, c), grad[k], 1e-3f);
        }
    }
}

// Every thousandth element reports its settings on the console; a field too narrow for its
// value shows an asterisk.
TEST_F(Solids, ProgressLineEveryThousandthElement) {
    activate({kTEMP});
    egroup(SOLID, 1, 2);
    core::EGTAB(1, kEgHeat) = 12;
    box(Solid::Hex8, 1, 1, 1, 1.0f, 1.0f, 1.0f);
    core::NE = 1000;
    core::LUE(1000) = 0;
    core::MUE(1000) = 8;
    core::IEGE(1000) = core::IRCE(1000) = core::IMPE(1000) = 1;
    double es[576], er[24];
    ::testing::internal::CaptureStdout();
    THER3D(0, 1000, 8, 8, es, er);
    THER3D(0, 1, 8, 8, es, er);
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " Element  1000 NL= 8 S/T=1 Gauss=2 Source=*\n");
}

// A column held at 100 below, its top face exchanging with TE = 20 through h = 10:
// q = 80 / (L/k + 1/h) with L = 2, k = 5.
TEST_F(Solids, TransferFaceGivesSeriesResistance) {
    for (Solid s : {Solid::Hex8, Solid::Hex20}) {
        SCOPED_TRACE(int(s));
        SetUp();
        activate({kTEMP});
        egroup(SOLID, 0, 2);
        mp(core::kMpKX, 5.0f);
        rc(kRcTE, 20.0f);
        box(s, 1, 1, 4, 0.5f, 0.5f, 2.0f);
        for (int32_t n = 1; n <= core::ND; ++n) {
            if (core::ZND(n) == 0.0f) fix(kTEMP, n, 100.0f);
            if (core::ZND(n) == 2.0f) code(kTEMP, n, 21, 10.0f);
        }
        solve(3, THER3D);
        const float q = 80.0f / (2.0f / 5.0f + 0.1f);
        for (int32_t n = 1; n <= core::ND; ++n)
            EXPECT_NEAR(value(2, kTEMP, n), 100.0f - q / 5.0f * core::ZND(n), 0.01f);
    }
}

TEST_F(Solids, JoulePowerBetweenPlates) {
    activate({kVOLT});
    egroup(SOLID, 0, 2);
    mp(core::kMpKAPPA, 2.0f);
    box(Solid::Hex8, 2, 2, 2, 1.0f, 1.0f, 0.5f);
    for (int32_t n = 1; n <= core::ND; ++n) {
        if (core::ZND(n) == 0.0f) fix(kVOLT, n, 0.0f);
        if (core::ZND(n) == 0.5f) fix(kVOLT, n, 10.0f);
    }
    POWERE = 0.0f;
    solve(1, ELEC3D);
    EXPECT_EQ(POWERE, 0.0f);
    for (int32_t n = 1; n <= core::ND; ++n)
        EXPECT_NEAR(value(2, kVOLT, n), 20.0f * core::ZND(n), 1e-4f);
    copy(2, 4, kVOLT);
    ASSERT_EQ(run(1, 1, ELEC3D), felib::kFrontSolved);
    EXPECT_NEAR(POWERE, 2.0f * 20.0f * 20.0f * 0.5f, 0.05f); // kappa E^2 V
}

// A constant source (an undefined function counts as 1) integrates to the element volume
// whatever OHMI is; the concentration routine does nothing after assembly.
TEST_F(Solids, ConcentrationSourceIntegratesToVolume) {
    for (Solid s : {Solid::Tet4, Solid::Hex8, Solid::Hex20}) {
        SCOPED_TRACE(int(s));
        SetUp();
        activate({kCA});
        egroup(SOLID, 0, 3);
        core::EGTAB(1, kEgCnSrc + 4) = 9;
        OHMI = 0;
        box(s, 1, 1, 1, 2.0f, 1.0f, 0.5f);
        const int32_t nne = std::abs(core::MUE(1));
        double es[576], er[24];
        CONC3D(6, 0, 1, nne, nne, es, er);
        float sum = 0.0f;
        for (int32_t i = 0; i < nne; ++i) sum += er[i];
        EXPECT_NEAR(sum, s == Solid::Tet4 ? 1.0f / 6.0f : 1.0f, 1e-5f);
        er[0] = 5.0f;
        CONC3D(6, 1, 1, nne, nne, es, er);
        EXPECT_EQ(er[0], 5.0f);
    }
}

// Creeping flow with the penalty: a linear shear u = z prescribed on the boundary is
// divergence-free and harmonic, so the inner node takes it exactly.
TEST_F(Solids, PenaltyFlowKeepsLinearShear) {
    activate({kVX, kVY, kVZ});
    egroup(FLOW3D, 0, 2, 0, 4);
    mp(core::kMpVISC, 1.0f);
    mp(core::kMpDENS, 1.0f);
    LAMBDA = 1.0e4f;
    box(Solid::Hex8, 2, 2, 2, 1.0f, 1.0f, 1.0f);
    for (int32_t n = 1; n <= core::ND; ++n)
        if (on_boundary(n, 1.0f, 1.0f, 1.0f)) {
            fix(kVX, n, core::ZND(n));
            fix(kVY, n, 0.0f);
            fix(kVZ, n, 0.0f);
        }
    solve(2, FL3D);
    for (int32_t n = 1; n <= core::ND; ++n) {
        EXPECT_NEAR(value(2, kVX, n), core::ZND(n), 1e-4f);
        EXPECT_NEAR(value(2, kVY, n), 0.0f, 1e-4f);
        EXPECT_NEAR(value(2, kVZ, n), 0.0f, 1e-4f);
    }
}

// Poiseuille flow between the plates z = 0 and z = 1 with a free outlet: the profile
// u = 6 z (1 - z) set at the inlet holds along the channel.
TEST_F(Solids, PenaltyFlowPoiseuilleWithFreeOutlet) {
    activate({kVX, kVY, kVZ});
    egroup(FLOW3D, 0, 2, 0, 4);
    mp(core::kMpVISC, 1.0f);
    LAMBDA = 1.0e5f;
    box(Solid::Hex8, 16, 1, 8, 4.0f, 0.25f, 1.0f);
    for (int32_t n = 1; n <= core::ND; ++n) {
        const float z = core::ZND(n);
        fix(kVY, n, 0.0f);
        if (core::XND(n) == 0.0f || z == 0.0f || z == 1.0f) {
            fix(kVX, n, core::XND(n) == 0.0f ? 6.0f * z * (1.0f - z) : 0.0f);
            fix(kVZ, n, 0.0f);
        }
    }
    solve(2, FL3D);
    for (int32_t n = 1; n <= core::ND; ++n) {
        const float z = core::ZND(n);
        EXPECT_NEAR(value(2, kVX, n), 6.0f * z * (1.0f - z), 0.01f);
        EXPECT_NEAR(value(2, kVZ, n), 0.0f, 0.01f);
    }
}

} // namespace
} // namespace korvid::solver::testing
