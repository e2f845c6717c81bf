// Grid files written and read back, and the finite-difference foam step: its tridiagonal
// solve and the heat balance of its conduction.
#include "../platform/fio/temp_folder.hpp"
#include "analysis-programs/foam/foamfd.hpp"
#include "analysis-programs/pulse/grid_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace korvid::analysis;

namespace {

struct Grid {
    int n1 = -1, n2 = -1;
    std::string header;
    std::vector<std::string> lines;
    std::vector<double> values;
};

// kvd's reading: the counts from the first 50 characters of line 1, then n1 * n2 values in
// free format across line ends.
Grid read_grid(const std::string& name) {
    Grid g;
    std::ifstream in(name);
    std::getline(in, g.header);
    std::istringstream head(g.header.substr(0, 50));
    head >> g.n1 >> g.n2;
    for (std::string l; std::getline(in, l);) g.lines.push_back(l);
    std::istringstream body([&] {
        std::string all;
        for (const auto& l : g.lines) all += l + "\n";
        return all;
    }());
    double v;
    while (g.values.size() < size_t(g.n1) * size_t(g.n2) && body >> v) g.values.push_back(v);
    return g;
}

} // namespace

class GridFile : public TempFolder {};

TEST_F(GridFile, RoundTripWithLongRows) {
    EXPECT_EQ(grid_file_name(1), "$T0001.OUT");
    EXPECT_EQ(grid_file_name(12), "$T0012.OUT");
    const int n1 = 151, n2 = 3, stride = 160;
    std::vector<double> values(size_t(n2) * stride, 99.0);
    for (int k = 0; k < n2; ++k)
        for (int i = 0; i < n1; ++i) values[size_t(k) * stride + i] = (i - 75) * 1.5e3 * (k + 1);
    ASSERT_TRUE(write_grid_file(3, 2, " NX,NT  pressures [Pa]", n1, n2, values.data(), stride));
    const Grid g = read_grid("$T0002.OUT");
    EXPECT_EQ(g.header, "   151     3 NX,NT  pressures [Pa]");
    ASSERT_EQ(g.lines.size(), 6u); // every row on two lines: 100 values, then 51
    EXPECT_EQ(g.lines[0].size(), 1100u);
    EXPECT_EQ(g.lines[1].size(), 561u);
    EXPECT_EQ(g.lines[0].substr(0, 22), " -1.125E+05 -1.110E+05");
    ASSERT_EQ(g.values.size(), size_t(n1 * n2));
    for (int k = 0; k < n2; ++k)
        for (int i = 0; i < n1; ++i)
            EXPECT_NEAR(g.values[size_t(k * n1 + i)], values[size_t(k) * stride + i],
                        5e-4 * std::fabs(values[size_t(k) * stride + i]) + 1e-12);
    EXPECT_NE(slurp("$T0002.OUT").find("  0.000E+00"), std::string::npos); // i = 75
}

TEST_F(GridFile, EmptyGridIsTheHeaderAlone) {
    ASSERT_TRUE(write_grid_file(3, 1, " NX,NT  flowrate [m3/s]", 0, 0, nullptr, 0));
    EXPECT_EQ(slurp("$T0001.OUT"), "     0     0 NX,NT  flowrate [m3/s]\n");
}

TEST(FoamTridiagonal, SolvesTheProgramsOrder) {
    // -u(j-1) + 4 u(j) - u(j+1) = r with u = j: 121 equations, more than the library's solver
    // of the rest of the package takes.
    const int n = kFoamNodes;
    std::vector<float> a(n, -1), b(n, 4), c(n, -1), r(n), u(n);
    for (int j = 1; j <= n; ++j)
        r[j - 1] = 4.0f * j - (j > 1 ? float(j - 1) : 0.0f) - (j < n ? float(j + 1) : 0.0f);
    TRIDAG(a.data(), b.data(), c.data(), r.data(), u.data(), n);
    for (int j = 1; j <= n; ++j) EXPECT_NEAR(u[j - 1], float(j), 1e-4f * j);
}

TEST(FoamFiniteDifferences, FirstStepKeepsTheHeatBalance) {
    // Start: interior at 30 deg C, the surface at 180. In the first step every interior node is
    // below 100, so its rows are plain conduction: the heat stored between the mid-plane and
    // the surface equals the heat that entered through the last interval.
    static FoamFdState s;
    foamfd_start(s);
    EXPECT_EQ(s.T[kFoamNodes], 180.0f);
    const std::vector<float> before(s.T, s.T + kFoamNodes + 1);
    foamfd_step(s);
    const double dx = 1.666667e-5, dt = 0.02;
    double stored = 0.0;
    for (int j = 2; j <= kFoamNodes - 1; ++j)
        stored += double(s.rho[j]) * s.C[j] * (double(s.T[j]) - before[size_t(j)]) * dx;
    const int n = kFoamNodes;
    const double flux = (double(s.lam[n]) + s.lam[n - 1]) / (2 * dx) * (s.T[n] - s.T[n - 1]);
    EXPECT_GT(stored, 0.0);
    EXPECT_NEAR(stored, flux * dt, 1e-3 * stored);
    EXPECT_EQ(s.T[1], s.T[2]); // no gradient at the mid-plane
    EXPECT_EQ(s.T[n], 180.0f);
    for (int j = 1; j < n; ++j) EXPECT_EQ(s.eps[j], 0.0f); // only the surface was above 100
    EXPECT_GT(s.eps[n], 0.0f);
}

TEST(FoamFiniteDifferences, WholeRunStaysBetweenStartAndSurfaceTemperature) {
    static FoamFdState s;
    foamfd_start(s);
    for (int k = 1; k <= 2500; ++k) {
        foamfd_step(s);
        for (int j = 1; j <= kFoamNodes; ++j) {
            ASSERT_GE(s.T[j], 30.0f - 1e-3f) << "step " << k << " node " << j;
            ASSERT_LE(s.T[j], 180.0f + 1e-3f) << "step " << k << " node " << j;
            ASSERT_GE(s.eps[j], 0.0f);
            ASSERT_LE(s.eps[j], 0.98f);
        }
    }
    EXPECT_NEAR(s.t, 50.0f, 1e-3f);
    EXPECT_GT(s.eps[1], 0.0f); // the mid-plane has foamed by the end
}
