// MSF on plane surfaces of every shape a user draws, given either way round.
#include "mesh_fixture.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace korvid;
using namespace korvid::core;

namespace {

class SurfaceMeshes : public test::MeshTest {};

// splitmix64
struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) * 0x1p-53; }
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
};

// Thin convex quadrilaterals of 8 points, graded both ways and meshed into 6- or 8-node
// elements, given counter-clockwise and clockwise with the same items: each meshes whole both
// ways round, or is refused both ways for a side node its grading put past a quarter of its
// side (few divisions and a steep grading), which folds a quadratic element.
TEST_F(SurfaceMeshes, ThinQuadrilateralsEitherWayRound) {
    Rng rng{75};
    int refused = 0;
    for (int k = 0; k < 62; ++k) {
        const double len = rng.uniform(1, 3), thick = len / rng.uniform(5, 40);
        const double skew = rng.uniform(-0.3, 0.3) * thick, taper = rng.uniform(0.5, 1.5);
        const double c[4][2] = {{0, 0}, {len, skew}, {len, skew + thick * taper}, {0, thick}};
        const int n1 = rng.range(1, 12), n2 = rng.range(1, 12);
        const double q1 = rng.uniform(0.2, 5), q2 = rng.uniform(0.2, 5);
        const int nodes = rng.range(0, 1) ? 6 : 8;
        char items[160];
        std::snprintf(items, sizeof items, "MSF 1,%d,%d,%.3f,%.3f,%d,0", n1, n2, q1, q2, nodes);
        std::string said[2];
        for (int cw = 0; cw < 2; ++cw) {
            clear_area();
            console->lines.clear();
            const int order[4] = {0, cw ? 3 : 1, 2, cw ? 1 : 3};
            int32_t p[8];
            for (int i = 0; i < 4; ++i) p[i] = point(float(c[order[i]][0]), float(c[order[i]][1]));
            for (int i = 0; i < 4; ++i) {
                const double* a = c[order[i]];
                const double* b = c[order[(i + 1) % 4]];
                p[4 + i] = point(float((a[0] + b[0]) / 2), float((a[1] + b[1]) / 2));
            }
            NSF = 1;
            NSFP(1) = 8;
            for (int i = 0; i < 8; ++i) ISF(i + 1, 1) = p[i];
            run(items);
            if (NE() == 0) said[cw] = console->lines.empty() ? "nothing said" : console->lines.back();
        }
        EXPECT_EQ(said[0].empty(), said[1].empty()) << items << ": " << said[0] << said[1];
        for (const std::string& s : said)
            EXPECT_TRUE(s.empty() || s.find("beyond the quarters of their sides") != std::string::npos)
                << items << ": " << s;
        refused += !said[0].empty();
    }
    EXPECT_LE(refused, 8) << "steep gradings over one division";
}

} // namespace
