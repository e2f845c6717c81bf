// KALVEN and KALVEND on model files built here whose elements come in any order, or whose size
// is beyond what a fixed store once held: the same answer as in order, against closed forms,
// and the largest front the log gives.
#include "model_builders.hpp"
#include "solver/element_registry.hpp"
#include "solver/run_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::e2e;

namespace {

constexpr int32_t kTemp = solver::kTEMP, kUx = solver::kUX, kUy = solver::kUY, kRz = solver::kRZ;

class OrderRun : public ModelRun {
  protected:
    static void new_model(const char* problem) { ModelRun::new_model(problem, 1, 1.0f, 0, 0); }
    // KALVEN (SOLVE) or KALVEND (DSOLVE) here; its exit code.
    static int run(bool dbl) { return run_program(dbl ? KALVEND_EXE : KALVEN_EXE); }
    // The largest front of the last solve the log tells of (-1: none).
    static int32_t logged_front() {
        std::istringstream in(slurp("$KALVEN.OUT"));
        int32_t front = -1;
        const std::string head = "(0) largest front";
        for (std::string l; std::getline(in, l);)
            if (const size_t at = l.find(head); at != std::string::npos)
                front = std::stoi(l.substr(at + head.size()));
        return front;
    }
};

// The largest deviation of TEMP from the linear field of a plane wall of nx columns.
double wall_error(int32_t nx) {
    double worst = 0;
    for (int32_t n = 1; n <= ND; ++n)
        worst = std::max(worst, std::fabs(double(V3(dof_index(kTemp, n))) -
                                          (100.0 - 60.0 * double(XND(n)) / nx)));
    return worst;
}

// Before, the elements' own order was the elimination's: a 30 x 30 wall whose elements came
// shuffled had a front of about 800 and was refused ("Front capacity of 476 equations
// reached"). Now every shuffle solves, to the same field, with a front within 1.5 times that of
// the wall numbered across; with its nodes numbered at random too (nothing to follow but the
// connectivity), still within 2 times.
TEST_F(OrderRun, ShuffledElementsSolveAsInOrder) {
    solver::install_elements();
    const int32_t nx = 30, ny = 30;
    struct Case {
        const char* what;
        unsigned element_seed, node_seed;
        double front_ratio;
    };
    const Case cases[] = {{"in order", 0, 0, 1.0},
                          {"shuffled", 11, 0, 1.5},
                          {"shuffled again", 12, 0, 1.5},
                          {"shuffled, nodes at random", 13, 14, 2.0}};
    int32_t own = 0;
    for (const bool dbl : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (dbl ? ", DSOLVE" : ", SOLVE"));
            std::vector<int32_t> cells = cells_in_order(nx * ny);
            if (c.element_seed) {
                std::mt19937 rng(c.element_seed);
                std::shuffle(cells.begin(), cells.end(), rng);
            }
            new_model("WALL");
            ItemInt(7) = 1;
            EGTAB(1, kEgEname) = solver::kPLANE2D;
            MPTAB(1, kMpKX) = 2.0f;
            plane_wall(nx, ny, cells, c.node_seed);
            write_model();
            ASSERT_EQ(run(dbl), 0) << slurp("console.txt") << slurp("errors.txt");
            const int32_t front = logged_front();
            ASSERT_EQ(read_back(), 0);
            EXPECT_EQ(ENDC, 0);
            EXPECT_LT(wall_error(nx), 60 * 1e-5);
            if (c.element_seed == 0) own = front;
            EXPECT_GT(front, 0);
            EXPECT_LE(front, c.front_ratio * own) << "in order: " << own;
        }
    }
}

// Sizes the store of 10,000,000 words once refused: a 170 x 170 wall of 4-node elements
// (29,241 nodes) and a 24 x 24 x 24 brick of 8-node SOLID elements (15,625 nodes, a front of
// about 650, past the 500 positions the front once had), by SOLVE and DSOLVE, against the
// linear field between two held faces.
TEST_F(OrderRun, ModelsPastTheOldStoreAndFrontSolve) {
    solver::install_elements();
    for (const bool dbl : {false, true}) {
        SCOPED_TRACE(dbl ? "DSOLVE" : "SOLVE");
        {
            const int32_t n = 170;
            new_model("BIG");
            ItemInt(7) = 1;
            EGTAB(1, kEgEname) = solver::kPLANE2D;
            MPTAB(1, kMpKX) = 1.0f;
            plane_wall(n, n, cells_in_order(n * n), 0);
            write_model();
            ASSERT_EQ(run(dbl), 0) << slurp("console.txt") << slurp("errors.txt");
            ASSERT_EQ(read_back(), 0);
            EXPECT_LT(wall_error(n), 60 * 1e-5);
        }
        {
            const int32_t n = 24, m = n + 1;
            new_model("BRICK");
            ItemInt(7) = 1;
            EGTAB(1, kEgEname) = solver::kSOLID;
            MPTAB(1, kMpKX) = 1.0f;
            const auto id = [&](int32_t i, int32_t j, int32_t k) {
                return (k * m + j) * m + i + 1;
            };
            for (int32_t k = 0; k < m; ++k)
                for (int32_t j = 0; j < m; ++j)
                    for (int32_t i = 0; i < m; ++i) node(id(i, j, k), float(i), float(j), float(k));
            for (int32_t k = 0; k < n; ++k)
                for (int32_t j = 0; j < n; ++j)
                    for (int32_t i = 0; i < n; ++i)
                        element({id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k),
                                 id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1),
                                 id(i, j + 1, k + 1)},
                                1, 1, 1);
            for (int32_t k = 0; k < m; ++k)
                for (int32_t j = 0; j < m; ++j) {
                    hold(kTemp, id(0, j, k), 100.0f);
                    hold(kTemp, id(n, j, k), 40.0f);
                }
            write_model();
            ASSERT_EQ(run(dbl), 0) << slurp("console.txt") << slurp("errors.txt");
            const int32_t front = logged_front();
            EXPECT_GT(front, 500);
            ASSERT_EQ(read_back(), 0);
            EXPECT_LT(wall_error(n), 60 * 1e-5);
        }
    }
}

// A braced portal frame: two columns 3 m high and a beam 4 m long of BEAM2D members (5, 6 and
// 5 elements, 17 nodes, 51 equations) and a TRUSS2D bar from the foot of the first column to the
// head of the second, clamped at both feet and pushed sideways at the head of the first.
// Before, with the bar numbered last, the rotation at the bar's upper node was never taken as
// fully summed (the node's last element, the bar, has no rotation), and the solve stopped with
// "Element 17 rel.pivot 0" and "Front capacity of 476 equations reached". Now it solves, the
// bar first or last or the members in any seeded order alike, to the frame's direct-stiffness
// solution computed here.
struct Frame {
    std::vector<double> x, y;
    std::vector<std::array<int32_t, 2>> members; // 0-based nodes
    std::vector<bool> bar;
};

Frame portal() {
    Frame f;
    const auto add = [&](double x, double y) {
        f.x.push_back(x);
        f.y.push_back(y);
        return int32_t(f.x.size()) - 1;
    };
    int32_t prev = add(0, 0);
    for (int32_t i = 1; i <= 5; ++i) {
        const int32_t n = add(0, 0.6 * i);
        f.members.push_back({prev, n});
        prev = n;
    }
    for (int32_t i = 1; i <= 6; ++i) {
        const int32_t n = add(4.0 * i / 6, 3);
        f.members.push_back({prev, n});
        prev = n;
    }
    const int32_t head2 = prev;
    for (int32_t i = 1; i <= 5; ++i) {
        const int32_t n = add(4, 3 - 0.6 * i);
        f.members.push_back({prev, n});
        prev = n;
    }
    f.bar.assign(f.members.size(), false);
    f.members.push_back({0, head2});
    f.bar.push_back(true);
    return f;
}

constexpr double kE = 2.1e11, kA = 0.01, kI = 8.333e-6, kBarA = 0.001, kPush = 1e4;

// The textbook plane frame and bar stiffness, solved densely: UX, UY, RZ of every node.
std::vector<double> direct_stiffness(const Frame& f) {
    const size_t n = f.x.size() * 3;
    std::vector<double> K(n * n, 0.0), F(n, 0.0);
    for (size_t m = 0; m < f.members.size(); ++m) {
        const int32_t a = f.members[m][0], b = f.members[m][1];
        const double dx = f.x[size_t(b)] - f.x[size_t(a)], dy = f.y[size_t(b)] - f.y[size_t(a)];
        const double L = std::hypot(dx, dy), c = dx / L, s = dy / L;
        double k[6][6] = {};
        const double A = f.bar[m] ? kBarA : kA;
        const double ea = kE * A / L;
        k[0][0] = k[3][3] = ea, k[0][3] = k[3][0] = -ea;
        if (!f.bar[m]) {
            const double b12 = 12 * kE * kI / (L * L * L), b6 = 6 * kE * kI / (L * L),
                         b4 = 4 * kE * kI / L, b2 = 2 * kE * kI / L;
            const double kb[4][4] = {
                {b12, b6, -b12, b6}, {b6, b4, -b6, b2}, {-b12, -b6, b12, -b6}, {b6, b2, -b6, b4}};
            const int32_t at[4] = {1, 2, 4, 5};
            for (int32_t i = 0; i < 4; ++i)
                for (int32_t j = 0; j < 4; ++j) k[at[i]][at[j]] += kb[i][j];
        }
        double T[6][6] = {};
        for (int32_t e = 0; e < 2; ++e) {
            T[3 * e][3 * e] = c, T[3 * e][3 * e + 1] = s;
            T[3 * e + 1][3 * e] = -s, T[3 * e + 1][3 * e + 1] = c;
            T[3 * e + 2][3 * e + 2] = 1;
        }
        const size_t g[6] = {size_t(3 * a), size_t(3 * a + 1), size_t(3 * a + 2),
                             size_t(3 * b), size_t(3 * b + 1), size_t(3 * b + 2)};
        for (int32_t i = 0; i < 6; ++i)
            for (int32_t j = 0; j < 6; ++j) {
                double v = 0;
                for (int32_t p = 0; p < 6; ++p)
                    for (int32_t q = 0; q < 6; ++q) v += T[p][i] * k[p][q] * T[q][j];
                K[g[i] * n + g[j]] += v;
            }
    }
    F[3 * 5] = kPush; // UX at the head of the first column
    std::vector<bool> held(n, false);
    for (size_t d = 0; d < 3; ++d) held[d] = held[3 * (f.x.size() - 1) + d] = true;
    for (size_t d = 0; d < n; ++d)
        if (held[d]) {
            for (size_t j = 0; j < n; ++j) K[d * n + j] = K[j * n + d] = 0;
            K[d * n + d] = 1, F[d] = 0;
        }
    for (size_t p = 0; p < n; ++p) {
        size_t best = p;
        for (size_t r = p + 1; r < n; ++r)
            if (std::fabs(K[r * n + p]) > std::fabs(K[best * n + p])) best = r;
        for (size_t j = 0; j < n; ++j) std::swap(K[p * n + j], K[best * n + j]);
        std::swap(F[p], F[best]);
        for (size_t r = p + 1; r < n; ++r) {
            const double m = K[r * n + p] / K[p * n + p];
            for (size_t j = p; j < n; ++j) K[r * n + j] -= m * K[p * n + j];
            F[r] -= m * F[p];
        }
    }
    std::vector<double> u(n, 0.0);
    for (size_t p = n; p-- > 0;) {
        double s = F[p];
        for (size_t j = p + 1; j < n; ++j) s -= K[p * n + j] * u[j];
        u[p] = s / K[p * n + p];
    }
    return u;
}

TEST_F(OrderRun, BracedFrameWithTheBarLastSolves) {
    solver::install_elements();
    const Frame f = portal();
    const std::vector<double> ref = direct_stiffness(f);
    ASSERT_GT(std::fabs(ref[3 * 5]), 0.0);
    for (const unsigned arrangement : {0u, 1u, 21u, 22u, 23u}) {
        for (const bool dbl : {false, true}) {
            SCOPED_TRACE(std::string(arrangement == 0   ? "bar last"
                                     : arrangement == 1 ? "bar first"
                                                        : "shuffled " + std::to_string(arrangement)) +
                         (dbl ? ", DSOLVE" : ", SOLVE"));
            new_model("FRAME");
            IALG(27) = 1;
            EGTAB(1, kEgEname) = solver::kBEAM2D;
            EGTAB(2, kEgEname) = solver::kTRUSS2D;
            for (int32_t g : {1, 2}) MPTAB(g, 5) = float(kE);
            RCTAB(1, 6) = float(kA);
            RCTAB(1, 11) = float(kI);
            RCTAB(2, 6) = float(kBarA);
            for (size_t i = 0; i < f.x.size(); ++i)
                node(int32_t(i) + 1, float(f.x[i]), float(f.y[i]));
            std::vector<size_t> order(f.members.size());
            std::iota(order.begin(), order.end(), 0);
            if (arrangement == 1) std::rotate(order.begin(), order.end() - 1, order.end());
            if (arrangement > 1) {
                std::mt19937 rng(arrangement);
                std::shuffle(order.begin(), order.end(), rng);
            }
            for (size_t m : order) {
                const int32_t g = f.bar[m] ? 2 : 1;
                element({f.members[m][0] + 1, f.members[m][1] + 1}, g, g, g);
            }
            for (int32_t end : {1, int32_t(f.x.size())})
                for (int32_t d : {kUx, kUy, kRz}) hold(d, end, 0.0f);
            load(kUx, 6, float(kPush));
            write_model();
            ASSERT_EQ(run(dbl), 0) << slurp("console.txt") << slurp("errors.txt");
            EXPECT_EQ(slurp("errors.txt").find("rel.pivot"), std::string::npos);
            ASSERT_EQ(read_back(), 0);
            const double scale = std::fabs(ref[3 * 5]);
            for (size_t i = 0; i < f.x.size(); ++i) {
                EXPECT_NEAR(V3(dof(kUx, int32_t(i) + 1)), ref[3 * i], 1e-4 * scale) << i + 1;
                EXPECT_NEAR(V3(dof(kUy, int32_t(i) + 1)), ref[3 * i + 1], 1e-4 * scale) << i + 1;
            }
        }
    }
}

} // namespace
