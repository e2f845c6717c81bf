// FLOW2D formulations against plane Poiseuille flow between plates (u = 6 U y (h - y) / h^2,
// pressure drop 12 mu U L / h^2, dissipated power = pressure drop times flow), uniform potential
// flow, Couette flow in the stream function, and the routines' stops and skipped forms.
#include "field_model.hpp"
#include "solver/element_registry.hpp"
#include "solver/field_elements.hpp"

#include <cmath>
#include <cstdlib>

namespace korvid::solver::testing {
namespace {

constexpr int32_t FLOW2D = 13;
constexpr float kL = 4.0f; // channel length; height 1, mean velocity 1, viscosity 1

float poiseuille(float y) { return 6.0f * y * (1.0f - y); }
float poiseuille_psi(float y) { return 3.0f * y * y - 2.0f * y * y * y; }

class Channel : public FieldModel {
  protected:
    // Channel [0, 4] x [0, 1] of formulation `type`; viscosity 1, density rho.
    void build(Mesh m, int32_t type, int32_t nx, int32_t ny, float rho, int32_t trans = 0,
               int32_t gauss = 3) {
        egroup(FLOW2D, trans, gauss, 0, type);
        mp(core::kMpVISC, 1.0f);
        mp(core::kMpDENS, rho);
        rectangle(m, nx, ny, kL, 1.0f);
    }
    bool on_wall(int32_t n) const { return core::YND(n) == 0.0f || core::YND(n) == 1.0f; }
    bool at_inlet(int32_t n) const { return core::XND(n) == 0.0f; }
    bool at_outlet(int32_t n) const { return core::XND(n) == kL; }
    // No slip on the walls and the parabolic profile at the inlet (and outlet when asked).
    void fix_velocities(bool outlet) {
        for (int32_t n = 1; n <= core::ND; ++n) {
            const bool in = at_inlet(n) || (outlet && at_outlet(n));
            if (on_wall(n) || in) {
                fix(kVX, n, in ? poiseuille(core::YND(n)) : 0.0f);
                fix(kVY, n, 0.0f);
            }
        }
    }
    // Solves a few times, each solution linearising the next, as the time steps of a run do.
    void steps(int32_t count, const RoutineFn& routine) {
        for (int32_t s = 0; s < count; ++s) {
            solve(2, routine);
            for (int32_t k : {kVX, kVY, kPRES}) {
                copy(2, 3, k);
                copy(2, 4, k);
            }
        }
    }
    void expect_profile(float tol, bool interior_only) {
        for (int32_t n = 1; n <= core::ND; ++n) {
            if (interior_only && (at_inlet(n) || at_outlet(n))) continue;
            EXPECT_NEAR(value(2, kVX, n), poiseuille(core::YND(n)), tol)
                << core::XND(n) << "," << core::YND(n);
            EXPECT_NEAR(value(2, kVY, n), 0.0f, tol);
        }
    }
};

TEST_F(Channel, VelocityPressurePoiseuille) {
    struct Case {
        const char* name;
        ElementRoutine fn;
        Mesh mesh;
    };
    const Case cases[] = {{"FLUVP Q9", FLUVP, Mesh::Q9},
                          {"FLUVP T6", FLUVP, Mesh::T6},
                          {"FLUVPP Q9", FLUVPP, Mesh::Q9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        activate({kVX, kVY, kPRES});
        build(c.mesh, c.fn == FLUVP ? 1 : 2, 8, 4, 1.0e-3f);
        LAMBDA = 1.0e6f;
        fix_velocities(false);
        steps(3, c.fn);
        expect_profile(0.01f, false);
        // Outlet pressure 0 by the free outflow; the drop is 12 mu U L / h^2.
        for (int32_t j = 0; j <= lattice_ny(); j += 2)
            EXPECT_NEAR(value(2, kPRES, lattice(0, j)), 12.0f * kL, 0.5f);
        POWERF = 0.0f;
        ASSERT_EQ(run(1, 2, c.fn), felib::kFrontSolved);
        EXPECT_NEAR(POWERF, 12.0f * kL, 0.5f); // pressure drop times the flow 1
    }
}

TEST_F(Channel, PenaltyAndMinimumDissipationPoiseuille) {
    struct Case {
        const char* name;
        ElementRoutine fn;
        int32_t type;
        bool outlet;
    };
    // FLPENS with a free outlet: the penalty coupling of the two components is not averaged.
    const Case cases[] = {{"FLPENS", FLPENS, 4, false}, {"FLMIDE", FLMIDE, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        activate({kVX, kVY});
        build(Mesh::Q8, c.type, 8, 4, c.type == 4 ? 1.0e-3f : 0.0f, 0, 2);
        LAMBDA = 1.0e5f;
        fix_velocities(c.outlet);
        steps(2, c.fn);
        expect_profile(0.02f, false);
    }
}

// Least kinetic energy under continuity: uniform flow, the pressure multiplier falling by
// 2 U / DT per unit length to 0 at the free outlet.
TEST_F(Channel, MinimumKineticEnergyUniformFlow) {
    for (float dt : {1.0f, 0.5f}) {
        SCOPED_TRACE(dt);
        SetUp();
        activate({kVX, kVY, kPRES});
        build(Mesh::T6, 3, 4, 2, 1.0f, 0, 7);
        core::DT = dt;
        for (int32_t n = 1; n <= core::ND; ++n) {
            if (at_inlet(n)) fix(kVX, n, 1.0f);
            if (at_inlet(n) || on_wall(n)) fix(kVY, n, 0.0f);
        }
        solve(2, FLMIKE);
        for (int32_t n = 1; n <= core::ND; ++n) {
            EXPECT_NEAR(value(2, kVX, n), 1.0f, 1e-4f);
            EXPECT_NEAR(value(2, kVY, n), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(value(2, kPRES, lattice(0, 0)), 2.0f * kL / dt, 1e-3f);
    }
}

TEST_F(Channel, StreamFunctionCreepingPoiseuille) {
    activate({kVX, kVY, kPS, kPSX, kPSY});
    build(Mesh::T3, 8, 16, 4, 1.0f); // square cells: the cubic triangle dislikes long ones
    for (int32_t n = 1; n <= core::ND; ++n) {
        if (!on_wall(n) && !at_inlet(n) && !at_outlet(n)) continue;
        const float y = core::YND(n);
        fix(kPS, n, poiseuille_psi(y));
        fix(kPSX, n, 0.0f);
        fix(kPSY, n, poiseuille(y));
    }
    solve(2, FLCREE);
    ASSERT_EQ(run(1, 2, FLCREE), felib::kFrontSolved);
    for (int32_t n = 1; n <= core::ND; ++n) {
        const float y = core::YND(n);
        EXPECT_NEAR(value(2, kPS, n), poiseuille_psi(y), 0.005f);
        EXPECT_NEAR(value(3, kVX, n), poiseuille(y), 0.03f); // written by the post-processing
        EXPECT_NEAR(value(3, kVY, n), 0.0f, 0.03f);
    }
}

// Couette flow u = y: psi = y^2 / 2, reached by implicit steps from rest.
TEST_F(Channel, StreamFunctionCouetteByTimeSteps) {
    activate({kVX, kVY, kPS, kPSX, kPSY});
    build(Mesh::T3, 6, 4, 2, 1.0e-3f);
    core::DT = 100.0f;
    for (int32_t n = 1; n <= core::ND; ++n) {
        if (!on_wall(n) && !at_inlet(n) && !at_outlet(n)) continue;
        const float y = core::YND(n);
        fix(kPS, n, 0.5f * y * y);
        fix(kPSX, n, 0.0f);
        fix(kPSY, n, y);
    }
    for (int32_t s = 0; s < 3; ++s) {
        solve(2, FLPSIN);
        ASSERT_EQ(run(1, 2, FLPSIN), felib::kFrontSolved);
        for (int32_t k : {kPS, kPSX, kPSY}) copy(2, 3, k);
    }
    for (int32_t n = 1; n <= core::ND; ++n) {
        const float y = core::YND(n);
        EXPECT_NEAR(value(2, kPS, n), 0.5f * y * y, 1e-3f);
        EXPECT_NEAR(value(3, kVX, n), y, 1e-3f);
    }
}

// Vorticity and stream function: FLPSOM with both prescribed on the boundary; FLCARE with the
// stream function alone, its kinematic rows giving the wall vorticity.
TEST_F(Channel, VorticityStreamFunctionPoiseuille) {
    for (bool care : {false, true}) {
        SCOPED_TRACE(care ? "FLCARE" : "FLPSOM");
        SetUp();
        activate({kOMG, kPS});
        build(Mesh::Q8, care ? 10 : 9, 8, 4, 1.0f);
        const ElementRoutine fn = care ? FLCARE : FLPSOM;
        for (int32_t n = 1; n <= core::ND; ++n) {
            if (!on_wall(n) && !at_inlet(n) && !at_outlet(n)) continue;
            const float y = core::YND(n);
            fix(kPS, n, poiseuille_psi(y));
            if (!care) fix(kOMG, n, 6.0f - 12.0f * y);
        }
        for (int32_t s = 0; s < 2; ++s) {
            solve(2, fn);
            ASSERT_EQ(run(1, 2, fn), felib::kFrontSolved);
        }
        for (int32_t n = 1; n <= core::ND; ++n) {
            const float y = core::YND(n);
            EXPECT_NEAR(value(2, kPS, n), poiseuille_psi(y), 0.005f);
            EXPECT_NEAR(value(2, kOMG, n), 6.0f - 12.0f * y, care ? 0.3f : 0.02f);
        }
        // The element mean velocity: (psi(top) - psi(bottom)) / height, along the flow.
        const int32_t cvx = epar_col(FLOW2D, kEVX), cvy = epar_col(FLOW2D, kEVY);
        for (int32_t e = 1; e <= core::NE; ++e) {
            const float y0 = core::YND(std::abs(core::IUE(core::LUE(e) + 1)));
            const float y1 = core::YND(std::abs(core::IUE(core::LUE(e) + 3)));
            EXPECT_NEAR(core::EPAR(e, cvx), (poiseuille_psi(y1) - poiseuille_psi(y0)) / (y1 - y0),
                        0.01f);
            EXPECT_NEAR(core::EPAR(e, cvy), 0.0f, 0.01f);
        }
        EXPECT_EQ(core::KEPF(FLOW2D, cvx), 1);
    }
}

TEST_F(Channel, ZeroViscosityStopsTheRun) {
    activate({kVX, kVY, kPRES});
    build(Mesh::Q4, 1, 1, 1, 1.0f);
    core::MUE(1) = 5; // a quadrilateral with its pressure node
    core::IUE(5) = add_node(2.0f, 0.5f);
    core::LUE(2) = 5;
    mp(core::kMpVISC, 0.0f);
    double es[576] = {}, er[24] = {};
    EXPECT_EXIT(FLUVP(0, 1, 9, 5, es, er), ::testing::ExitedWithCode(1), "");
}

// An element form a routine does not take adds nothing, instead of the previous element's
// matrix left in the solver's arrays.
TEST_F(Channel, UnacceptedFormsAddNothing) {
    activate({kVX, kVY, kPRES});
    build(Mesh::Q4, 3, 1, 1, 1.0f);
    struct Case {
        const char* name;
        ElementRoutine fn;
        int32_t neqe, nne;
    };
    const Case cases[] = {{"FLMIKE quadrilateral", FLMIKE, 9, 5},
                          {"FLMIKE 6 nodes, 12 equations", FLMIKE, 12, 6},
                          {"FLUVP 7 nodes", FLUVP, 17, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double es[576], er[24];
        for (double& v : es) v = 7.0;
        for (double& v : er) v = 7.0;
        c.fn(0, 1, c.neqe, c.nne, es, er);
        for (int32_t i = 0; i < c.neqe * c.neqe; ++i) ASSERT_EQ(es[i], 0.0f);
        for (int32_t i = 0; i < c.neqe; ++i) ASSERT_EQ(er[i], 0.0f);
        c.fn(1, 1, c.neqe, c.nne, es, er); // and post-processes nothing
    }
}

} // namespace
} // namespace korvid::solver::testing
