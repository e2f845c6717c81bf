#include "core/command_faults.hpp"
#include "core/element_groups.hpp"
#include "core/messages.hpp"
#include "core/particles.hpp"
#include "element_test_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvid::core;
using korvid::core::testing::add_element;

namespace {

std::vector<std::string> g_messages;
void capture(int, std::string_view text) { g_messages.emplace_back(text); }

class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_area();
        g_messages.clear();
        set_message_hook(capture);
        for (int32_t p = 1; p <= kMaxPoints; ++p) {
            XPT(p) = float(p);
            YPT(p) = float(2 * p);
            ZPT(p) = float(3 * p);
        }
        NPT = kMaxPoints;
        // A small mesh in front of the particles: two nodes, one element.
        ND = 2;
        add_element({1, 2}, 3);
        CURGRP(1) = 1;           // E-group
        CURGRP(2) = 4;           // MP group
        CURGRP(3) = 2;           // RC group
        EGTAB(1, kEgEname) = 19; // CYLINDER
        EGTAB(2, kEgEname) = 18; // SPHERE
        EGTAB(3, kEgEname) = 13;
        RCTAB(2, kRcDD) = 2.0f; // radius 1
        RCTAB(3, kRcDD) = 4.0f; // radius 2
        for (int32_t m = 1; m <= 5; ++m) {
            MPTAB(m, kMpVISC) = 0.1f * m;
            MPTAB(m, kMpDENS) = 1000.0f * m;
            MPTAB(m, kMpCP) = 10.0f * m;
            MPTAB(m, kMpKX) = float(m);
            MPTAB(m, kMpKAPPA) = 0.01f * m;
        }
    }
    void TearDown() override {
        set_message_hook(nullptr);
        clear_area();
    }

    // The point each particle element sits on, by its node's x coordinate.
    static std::vector<int32_t> particle_points() {
        std::vector<int32_t> pts;
        for (int32_t k = 1; k <= NPARTE; ++k) {
            const int32_t e = NE + k;
            pts.push_back(int32_t(XND(std::abs(IUE(LUE(e) + 1)))));
        }
        return pts;
    }
    // Particle elements use MUE 1 and a connectivity block right after the mesh's.
    static void expect_consistent() {
        for (int32_t k = 1; k <= NPARTE; ++k) {
            const int32_t e = NE + k;
            EXPECT_EQ(MUE(e), 1);
            EXPECT_EQ(LUE(e + 1), LUE(e) + 1);
        }
    }
};

struct GenCase {
    int32_t p1, p2, step;
    std::vector<int32_t> points;
    bool message;
};

TEST_F(Particles, GenerationAtEveryStepOfPoints) {
    const GenCase cases[] = {
        {5, 11, 3, {5, 8, 11}, false}, {5, 11, 4, {5, 9}, false},
        {7, 7, 1, {7}, false},         {3, 2, 1, {}, false},
        {0, 5, 1, {}, false},          {5, 11, 0, {}, true}, // would divide by zero
        {5, 11, -2, {}, true},         {5, 5, -1, {}, true},
        {299, 301, 1, {}, true}, // point 301 lies beyond the point table
    };
    for (const GenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p1 << "," << c.p2 << "," << c.step);
        SetUp();
        new_command_line(); // each case a line of its own: its refusal is said again
        PARGEN1(c.p1, c.p2, c.step);
        EXPECT_EQ(particle_points(), c.points);
        EXPECT_EQ(NPARTN(), int32_t(c.points.size()));
        EXPECT_EQ(g_messages.empty(), !c.message);
        EXPECT_EQ(NE(), 1);
        EXPECT_EQ(ND(), 2);
        expect_consistent();
    }
}

TEST_F(Particles, NewParticlesTakeNodesPointsAndCurrentGroups) {
    PARGEN1(4, 5, 1);
    ASSERT_EQ(NPARTE(), 2);
    const int32_t e = NE + 2, n = ND + 2;
    EXPECT_EQ(IUE(LUE(e) + 1), n);
    EXPECT_EQ(LUE(NE + 1), 2); // right after the mesh element's two nodes
    EXPECT_EQ(XND(n), 5.0f);
    EXPECT_EQ(YND(n), 10.0f);
    EXPECT_EQ(ZND(n), 15.0f);
    EXPECT_EQ(IEGE(e), 1);
    EXPECT_EQ(IMPE(e), 4);
    EXPECT_EQ(IRCE(e), 2);
}

struct CapacityCase {
    const char* what;
    int32_t ne, nd, connectivity;
};

TEST_F(Particles, GenerationRespectsTheMeshCapacities) {
    // Three particles must fit beside the mesh in elements, nodes and connectivity entries.
    const CapacityCase cases[] = {
        {"elements", kMaxElements - 2, 10, 100},
        {"nodes", 10, kMaxNodes - 2, 100},
        {"connectivity", 10, 10, kMaxConnectivity - 2},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear_area();
        g_messages.clear();
        NE = c.ne;
        ND = c.nd;
        LUE(c.ne + 1) = c.connectivity;
        PARGEN1(1, 3, 1);
        EXPECT_EQ(NPARTE(), 0);
        EXPECT_EQ(NPARTN(), 0);
        EXPECT_EQ(g_messages.size(), 1u);
        // Exactly at the limits it fits.
        g_messages.clear();
        PARGEN1(1, 2, 1);
        EXPECT_EQ(NPARTE(), 2);
        EXPECT_TRUE(g_messages.empty());
    }
}

TEST_F(Particles, DeletionShiftsLaterParticlesAndKeepsTheBlockContiguous) {
    PARGEN1(1, 3, 1);
    for (int32_t k = 1; k <= 3; ++k)
        for (int32_t c = 1; c <= 15; ++c) EPAR(NE + k, c) = 100.0f * k + c;
    IEGE(NE + 3) = 2;
    PARDEL(2);
    ASSERT_EQ(NPARTE(), 2);
    EXPECT_EQ(NPARTN(), 3); // nodes stay
    EXPECT_EQ(particle_points(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(EPAR(NE + 2, 1), 301.0f);
    EXPECT_EQ(EPAR(NE + 2, 15), 315.0f);
    EXPECT_EQ(IEGE(NE + 2), 2);
    expect_consistent();

    // The next particle goes after the last one and leaves the moved one's node alone.
    PARGEN1(7, 7, 1);
    EXPECT_EQ(particle_points(), (std::vector<int32_t>{1, 3, 7}));
    expect_consistent();

    for (int32_t k : {0, -1, 4}) {
        PARDEL(k);
        EXPECT_EQ(NPARTE(), 3) << k;
    }
    PARDEL(3);
    PARDEL(1);
    EXPECT_EQ(particle_points(), (std::vector<int32_t>{3}));
    expect_consistent();
}

TEST_F(Particles, PropertiesOfTheFirstParticleHoldingThePoint) {
    // Discs: point 1 (1,2) with radius 1; point 2 (2,4) with radius 2 (RC group 3, MP 5).
    PARGEN1(1, 1, 1);
    CURGRP(2) = 5;
    CURGRP(3) = 3;
    PARGEN1(2, 2, 1);
    // A sphere at point 3 (3,6,9), radius 1, MP group 3.
    CURGRP(1) = 2;
    CURGRP(2) = 3;
    CURGRP(3) = 2;
    PARGEN1(3, 3, 1);

    float visc = -1, dens = -1, cp = -1, kx = -1, kappa = -1;
    PARTMOD2(1.0f, 3.0f, visc, dens, cp, kx, kappa); // on the rim of disc 1, inside disc 2
    EXPECT_FLOAT_EQ(visc, 0.4f);
    EXPECT_FLOAT_EQ(dens, 4000.0f);
    EXPECT_FLOAT_EQ(cp, 40.0f);
    EXPECT_FLOAT_EQ(kx, 4.0f);
    EXPECT_FLOAT_EQ(kappa, 0.04f);

    PARTMOD2(3.5f, 4.0f, visc, dens, cp, kx, kappa); // disc 2 only
    EXPECT_FLOAT_EQ(visc, 0.5f);

    visc = -1;
    PARTMOD2(3.0f, 6.0f, visc, dens, cp, kx, kappa); // the sphere's centre: not a disc
    EXPECT_EQ(visc, -1.0f);

    PARTMOD3(3.0f, 6.0f, 10.0f, visc, dens, cp, kx, kappa); // on the sphere's surface
    EXPECT_FLOAT_EQ(visc, 0.3f);

    visc = -1;
    PARTMOD3(1.0f, 2.0f, 3.0f, visc, dens, cp, kx, kappa); // disc 1's centre: not a sphere
    PARTMOD3(3.0f, 6.0f, 10.5f, visc, dens, cp, kx, kappa);
    EXPECT_EQ(visc, -1.0f);
}

} // namespace
