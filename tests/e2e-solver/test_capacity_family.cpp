// Models of every analysis kind grown past the sizes a fixed store and front once refused, meshed
// and solved through kvd by SOLVE and DSOLVE as a user runs them, each against the exact answer
// its elements reproduce; the listing gives the largest front and store of the run. The largest,
// at the program's capacity, are in bench/capacity.
#include "kvd_road.hpp"

#include "../../bench/capacity/capacity_models.hpp"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korvid::e2e {
namespace {

using capacity::Kind;

class CapacityFamily : public KvdRoad {
  protected:
    // Kind `k` at the size past the first one a store of 10,000,000 words or a front of 500
    // positions refused, and at two small sizes drawn by a generator of the given seed.
    void grow(Kind k, int past_old_limit, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> small(2, 24);
        const int first = small(rng), second = small(rng);
        for (int n : {first, second, past_old_limit}) solves_right(k, n);
    }

    // Solves kind `k` on n cells a side by SOLVE and DSOLVE, and checks the answer and the
    // listing's line of the largest front and store.
    void solves_right(Kind k, int n) {
        for (const std::string solve : {"SOLVE", "DSOLVE"}) {
            SCOPED_TRACE(std::string(capacity::kind_name(k)) + " of " + std::to_string(n) +
                         " cells a side by " + solve);
            const std::string problem = capacity::problem_name(k);
            ASSERT_EQ(kvd(problem, capacity::commands(k, n, solve)), 0) << text("kvd.log");
            const std::string listing = problem + ".DBG";
            EXPECT_EQ(shown(listing, "ND"), double(capacity::nodes_of(k, n)));
            EXPECT_LE(shown(listing, "E"), 2e-5 * capacity::field_scale(k)) << text(listing);
            // The run's summary in the listing; each solve's own line in the log.
            long front = 0, of = 0;
            long long store = 0;
            bool summary = false;
            for (const std::string& l : lines(listing))
                if (l.rfind(" Largest front of the solutions:", 0) == 0)
                    summary = std::sscanf(l.c_str(),
                                          " Largest front of the solutions: %ld equations of "
                                          "%ld; store %lld words",
                                          &front, &of, &store) == 3;
            ASSERT_TRUE(summary) << text(listing);
            EXPECT_GT(front, 0);
            EXPECT_LE(front, of);
            // The store holds each eliminated equation's row of the front at the least.
            EXPECT_GE(store, of);
            EXPECT_TRUE(contains("$KALVEN.OUT", "(0) largest front"));
        }
    }
};

} // namespace

// 4-node squares: 170 x 170 (29,241 nodes) was refused for its store.
TEST_F(CapacityFamily, HeatSquaresOfFourNodeElementsSolve) { grow(Kind::Heat4, 170, 50); }

// 8-node squares: 100 x 100 (30,401 nodes) was refused for its store.
TEST_F(CapacityFamily, HeatSquaresOfEightNodeElementsSolve) { grow(Kind::Heat8, 100, 51); }

// 6-node u-v-p flow: 16,705 nodes were refused; 65 x 65 cells have 17,161.
TEST_F(CapacityFamily, CouetteFlowOfSixNodeTrianglesSolves) { grow(Kind::Flow6, 65, 52); }

// 8-node plane stress: 31,826 unknowns were refused; 75 x 75 cells have 34,352.
TEST_F(CapacityFamily, PlaneStressOfEightNodeElementsSolves) { grow(Kind::Stress8, 75, 53); }

// 8-node bricks: 24 x 24 x 24 cells (15,625 nodes) needed a front past the 500 positions.
TEST_F(CapacityFamily, BrickHeatSolves) { grow(Kind::Brick, 24, 54); }

} // namespace korvid::e2e
