// Flow tracking records, the continuity correction, backtracking along the flow and the
// thermal boundary layer on small pipe networks.
#include "solver/network_steps.hpp"

#include "solver_fixture.hpp"

#include <cmath>
#include <filesystem>

using namespace korvid;
using namespace korvid::solver;
using namespace korvid::solver::testing;
using core::EPAR;
using core::MPTAB;

namespace {

class Network : public SolverFolderModel {
  protected:
    void SetUp() override {
        SolverFolderModel::SetUp();
        core::testing::activate({kTEMP, kPRES, kCN});
        group(1, kPIPE2D);
    }
    // A pipe from node a to node b with flow q and velocity v (positive from a to b).
    static int32_t pipe(int32_t a, int32_t b, float q, float v, int32_t g = 1) {
        const int32_t e = element({a, b}, g);
        EPAR(e, epar_col(kPIPE2D, kEQ)) = q;
        EPAR(e, epar_col(kPIPE2D, kEVX)) = v;
        return e;
    }
    static float flow(int32_t e) { return get_epar(e, kPIPE2D, kEQ); }
    static PipeLinks record(int32_t n) {
        EXPECT_TRUE(fio::open_direct(kPipeUnit, kPipeFile, fio::Status::Old, 104).ok());
        const PipeLinks r = read_pipe_links(n);
        (void)fio::close_unit(kPipeUnit);
        return r;
    }
};

} // namespace

TEST_F(Network, RecordsKeepFiveConnections) {
    group(2, kPIPE2D);
    core::EGTAB(2, kEgPipes) = 3;
    node(1, 0, 0);
    for (int32_t i = 1; i <= 6; ++i) {
        node(i + 1, std::cos(float(i)), std::sin(float(i)));
        pipe(1, i + 1, 0.1f * float(i), float(i), i == 2 ? 2 : 1);
    }
    node(8, 5, 5); // outside the network
    WPIPE();
    EXPECT_EQ(std::filesystem::file_size(kPipeFile), 8u * 104u);
    const PipeLinks centre = record(1);
    ASSERT_EQ(centre.ncon, 5);
    const int32_t elements[5] = {1, 2, 3, 4, 6}; // the sixth overwrites the fifth
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t e = elements[k];
        EXPECT_EQ(centre.ie[k], e);
        EXPECT_EQ(centre.nb[k], e + 1);
        EXPECT_FLOAT_EQ(centre.v[k], -float(e)); // node 1 is the first end: flow leaves it
        EXPECT_FLOAT_EQ(centre.q[k], -0.1f * float(e) * (e == 2 ? 3.0f : 1.0f));
        EXPECT_NEAR(centre.l[k], 1.0f, 1e-6f);
    }
    const PipeLinks end = record(3);
    EXPECT_EQ(end.ncon, 1);
    EXPECT_EQ(end.nb[0], 1);
    EXPECT_FLOAT_EQ(end.q[0], 0.6f);
    EXPECT_FLOAT_EQ(end.q[1], 0.0f);
    EXPECT_EQ(record(8).ncon, 0);
}

// A T-junction at node 2 fed by pipe 1 and drained by pipes 2 and 3; nodes 1, 3, 4 prescribed.
TEST_F(Network, ContinuityCorrectionAtAJunction) {
    struct Case {
        int32_t volflow, status2;
        float load2, q1, q2;
    };
    const Case cases[] = {
        {1, 0, 0.0f, 1.0f - 0.2f / 3, 0.4f + 0.2f / 3}, // volume balance
        {0, 0, 0.0f, 0.8f, 0.8f},                       // mass balance: densities 1000, 500
        {1, 1, -0.2f, 1.0f, 0.4f},                      // an outflow load balances the node
        {1, -1, 0.0f, 1.0f, 0.4f},                      // a prescribed pressure: no correction
    };
    group(2, kPIPE2D);
    MPTAB(1, core::kMpDENS) = 1000.0f;
    MPTAB(2, core::kMpDENS) = 500.0f;
    node(1, -1, 0);
    node(2, 0, 0);
    node(3, 1, 0);
    node(4, 0, 1);
    for (const Case& c : cases) {
        core::NE = 0;
        pipe(1, 2, 1.0f, 1.0f);
        for (int32_t b : {3, 4}) core::IMPE(pipe(2, b, 0.4f, 0.4f)) = 2;
        for (int32_t n : {1, 3, 4}) fix(kPRES, n);
        core::IPU(at(kPRES, 2)) = c.status2;
        core::V1(at(kPRES, 2)) = c.load2;
        VOLFLOW = c.volflow;
        ICONT = 0;
        WPIPE();
        EXPECT_FLOAT_EQ(flow(1), 1.0f);
        ICONT = 5;
        WPIPE();
        EXPECT_NEAR(flow(1), c.q1, 1e-6f) << c.volflow << c.status2;
        EXPECT_NEAR(flow(2), c.q2, 1e-6f) << c.volflow << c.status2;
        EXPECT_NEAR(flow(3), c.q2, 1e-6f) << c.volflow << c.status2;
        // The records keep the flows found before the correction.
        EXPECT_FLOAT_EQ(record(2).q[0], 1.0f);
    }
}

TEST_F(Network, BacktrackingAlongAChain) {
    time_function(1);
    for (int32_t n = 1; n <= 3; ++n) {
        node(n, float(n - 1), 0);
        core::V3(at(kTEMP, n)) = 10.0f * float(n);
    }
    pipe(1, 2, 1.0f, 0.25f);
    pipe(2, 3, 1.0f, 0.25f);
    load(kTEMP, 1, 3.0f); // the inlet: 3 x TIME
    WPIPE();
    struct Case {
        float time, dt;
        int32_t level;
        float v1, v2, v3;
    };
    const Case cases[] = {
        {2, 2, 1, 6, 15, 25}, // feet inside the adjacent pipes
        {8, 8, 2, 24, 3 * 4, 10},
    };
    for (const Case& c : cases) {
        for (int32_t n = 1; n <= 3; ++n) core::V3(at(kTEMP, n)) = 10.0f * float(n);
        core::TIME = c.time;
        core::DT = c.dt;
        int32_t level = 0;
        BPIPE(3, level);
        EXPECT_EQ(level, c.level);
        EXPECT_FLOAT_EQ(v3(kTEMP, 1), c.v1); // no inflow: the boundary value now
        EXPECT_FLOAT_EQ(v3(kTEMP, 2), c.v2);
        EXPECT_FLOAT_EQ(v3(kTEMP, 3), c.v3);
        EXPECT_FLOAT_EQ(core::V2(at(kTEMP, 3)), c.v3);
        EXPECT_FLOAT_EQ(core::TIME, c.time);
    }
}

TEST_F(Network, BacktrackingMixesInflowsAndSkipsPrescribedNodes) {
    node(1, 0, 0);
    node(2, 0, 2);
    node(3, 1, 1);
    const float values[3] = {10, 50, 0};
    for (int32_t n = 1; n <= 3; ++n) core::V3(at(kCN, n)) = values[n - 1];
    pipe(1, 3, 1.0f, 100.0f); // feet far up both pipes: at nodes 1 and 2
    pipe(2, 3, 3.0f, 100.0f);
    fix(kCN, 2, 7.0f);
    core::V2(at(kCN, 2)) = 7.0f; // what LOADIN left
    WPIPE();
    core::TIME = 1;
    core::DT = 1;
    int32_t level = 0;
    BPIPE(4, level);
    // Node 3: both walks end at the inlets, whose boundary values are V1 (0 and 7).
    EXPECT_FLOAT_EQ(v3(kCN, 3), (1.0f * 0.0f + 3.0f * 7.0f) / 4.0f);
    EXPECT_FLOAT_EQ(v3(kCN, 2), 7.0f);
}

// A foot that lies more elements upstream than the walk had levels (50) is followed to the
// inlet: before, the walk stopped there and the node took the value of the part walked.
TEST_F(Network, AFootFarUpstreamIsFollowedToTheInlet) {
    for (int32_t n = 1; n <= 56; ++n) node(n, 0.1f * float(n - 1), 0);
    for (int32_t n = 1; n <= 55; ++n) pipe(n, n + 1, 1.0f, 1.0f);
    const int32_t inlet = core::dof_index(kTEMP, 1);
    core::IPU(inlet) = -1;
    core::V1(inlet) = 7.0f;
    WPIPE();
    core::TIME = 10;
    core::DT = 10;
    Captured log(kLogUnit);
    int32_t level = 0;
    BPIPE(3, level);
    EXPECT_EQ(level, 56);
    EXPECT_EQ(log.count("RECURSION LEVEL EXCEEDS"), 0);
    EXPECT_FLOAT_EQ(core::V3(core::dof_index(kTEMP, 56)), 7.0f);
}

// Boundary layer: an inlet pipe grows from 0, a continuing pipe from its upstream pipe, pipes
// leaving a junction of three restart; a turbulent pipe has D/Nu.
TEST_F(Network, BoundaryLayerAlongPipes) {
    const float kx = 0.6f, cp = 4200.0f, dens = 1000.0f, D = 0.02f, w = 0.1f;
    MPTAB(1, core::kMpKX) = kx;
    MPTAB(1, core::kMpCP) = cp;
    MPTAB(1, core::kMpDENS) = dens;
    core::RCTAB(1, core::kRcDD) = D;
    group(2, kCSTR);
    const float xy[7][2] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 2}, {8, 0}, {10, 0}};
    for (int32_t n = 1; n <= 7; ++n) node(n, xy[n - 1][0], xy[n - 1][1]);
    const int32_t chain[4][3] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}};
    for (const auto& p : chain) pipe(p[0], p[1], 1.0f, w, p[2]);
    const int32_t tank = pipe(4, 6, 1.0f, w, 2);
    const int32_t after = pipe(6, 7, 1.0f, w);
    for (int32_t e = 1; e <= core::NE; ++e) EPAR(e, epar_col(kPIPE2D, kERE)) = 100.0f;
    EPAR(after, epar_col(kPIPE2D, kERE)) = 1.0E4f;
    WPIPE();
    int32_t niter = 0;
    EQZ(niter);
    const float a = kx / (dens * cp), gamma = 8 * w / D;
    auto laminar = [&](float din, float x) {
        return std::pow(
            std::min(din * din * din + 5.79624f * a * x / gamma, std::pow(D / 3.66f, 3.0f)),
            0.333333f);
    };
    const float first = laminar(0, 2);
    EXPECT_NEAR(get_epar(1, kPIPE2D, kEQZ), first, 1e-6f);
    EXPECT_NEAR(get_epar(2, kPIPE2D, kEQZ), laminar(first, 2), 1e-6f);
    EXPECT_NEAR(get_epar(3, kPIPE2D, kEQZ), first, 1e-6f); // leaving the junction
    EXPECT_NEAR(get_epar(4, kPIPE2D, kEQZ), laminar(0, std::sqrt(8.0f)), 1e-6f);
    EXPECT_FLOAT_EQ(get_epar(tank, kCSTR, kEQZ), 0.0f);
    const float pr = (w * D / 1.0E4f) / a;
    EXPECT_NEAR(get_epar(after, kPIPE2D, kEQZ),
                D / (0.023f * std::pow(1.0E4f, 0.8f) * std::pow(pr, 0.4f)), 1e-7f);
    EXPECT_EQ(niter, 2);
}

TEST_F(Network, BoundaryLayerOfASinglePipeSettlesAtOnce) {
    MPTAB(1, core::kMpKX) = 1.0f;
    MPTAB(1, core::kMpCP) = 1.0f;
    MPTAB(1, core::kMpDENS) = 1.0f;
    core::RCTAB(1, core::kRcDD) = 0.1f;
    node(1, 0, 0);
    node(2, 100, 0);
    pipe(1, 2, 1.0f, 0.01f);
    EPAR(1, epar_col(kPIPE2D, kERE)) = 10.0f;
    WPIPE();
    int32_t niter = 0;
    EQZ(niter);
    EXPECT_EQ(niter, 1);
    // Long enough to be fully developed: D / 3.66.
    EXPECT_NEAR(get_epar(1, kPIPE2D, kEQZ), 0.1f / 3.66f, 1e-6f);
}
