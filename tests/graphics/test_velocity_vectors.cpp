// Velocity arrows: the speed picture, arrows at nodes inside the range, random thinning.
#include "field_test_support.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/velocity_vectors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr ws::Rgb kWhite = 0xFFFFFF, kBlack = 0;

struct Field {
    Mesh m;
    std::vector<float> u, w;
    int32_t node(float x, float y, float vx, float vy) {
        u.push_back(vx);
        w.push_back(vy);
        return m.node(x, y);
    }
    // Range 0..10 x 0..5, speeds 0..2 on colour codes 1..500.
    void draw(int32_t nthin, float vmin = 0, float vmax = 2) {
        open_unit(21, 900, 700);
        GMFSTW(2, 0, 21, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 5);
        GMFVELO(-1, 2, "V", 1, m.X.data(), m.Y.data(), u.data(), w.data(), m.ND(), m.IUE.data(),
                m.LUE.data(), m.MUE.data(), m.NEX.data(), m.NE(), 0, 10, 0, 5, vmin, vmax, 1, 500,
                0, nthin);
    }
};

// The arrow shaft of a node running right: a quarter of its length from the node, black.
bool shaft(float x, float y) {
    const ws::Point p = line_pixel(x + 0.12f, y);
    return window_pixel(p.x, p.y) == kBlack;
}

// The filled head of a full-speed arrow running right from the node.
bool head(float x, float y) {
    const ws::Point p = line_pixel(x + 0.3f, y);
    return window_pixel(p.x, p.y - 2) == ws::palette_rgb(12);
}

} // namespace

TEST(VelocityVectors, SpeedPictureAndOneArrowPerMovingNode) {
    run_program([] {
        Field f;
        // A square moving right at speed 1, one of its corners at rest; a triangle whose centroid
        // lies just above the range.
        f.m.element(
            {f.node(2, 1, 1, 0), f.node(6, 1, 1, 0), f.node(6, 4, 0, 0), f.node(2, 4, 1, 0)});
        f.m.element({f.node(7, 4.5f, 1, 0), f.node(9, 4.5f, 1, 0), f.node(8, 6.2f, 1, 0)});
        f.node(0, 2.5f, 1, 0); // on the range's border: inside
        f.draw(1);
        EXPECT_NE(colour_at(3, 2.5f), kWhite);
        EXPECT_TRUE(shaft(2, 1));
        EXPECT_TRUE(shaft(2, 4));
        EXPECT_TRUE(shaft(0, 2.5f));
        EXPECT_FALSE(shaft(6, 4)); // at rest: no shaft, no marker
        EXPECT_NE(colour_at(6, 4, -2, 0), kBlack);
        EXPECT_EQ(colour_at(8, 4.8f), kWhite); // centroid outside: not painted
        // Full speed over a third of VMAX: a filled head and a marker at the node, its outline
        // only (filled, the marks of fast nodes hid the speed's colour under white boxes).
        EXPECT_TRUE(head(7, 4.5f));
        const ws::Point at = line_pixel(7, 4.5f);
        EXPECT_NE(window_pixel(at.x, at.y), kWhite);
        bool outline = false;
        for (int d = 1; d <= 6 && !outline; ++d)
            outline = window_pixel(at.x, at.y - d) == kBlack;
        EXPECT_TRUE(outline);
        // Legend and title as the contour picture's: the top row's colour at the frame's edge.
        const GraphicsState& g = gstate();
        const float key = float(g.FXMAX - 3 * (g.FXMAX - g.FXMIN) / (g.IFX2 - g.IFX1));
        const ws::Rgb top = colour_at(key, 4.75f); // VMAX's colour, to a step of the ramp
        EXPECT_TRUE(top == ws::Rgb(GMFRGB(500)) || top == ws::Rgb(GMFRGB(499))) << top;
        // Without a speed range: the axes only.
        f.draw(1, 1, 1);
        EXPECT_EQ(colour_at(3, 2.5f), kWhite);
        EXPECT_FALSE(shaft(2, 1));
    });
}

TEST(VelocityVectors, ThinningShowsAboutOneInNAndHeadsOnMultiples) {
    run_program([] {
        Field f;
        f.m.element({f.node(0, 0, 0, 0), f.node(0.1f, 0, 0, 0), f.node(0, 0.1f, 0, 0)});
        const int32_t first = f.m.ND() + 1;
        for (int32_t j = 0; j < 15; ++j)
            for (int32_t i = 0; i < 20; ++i) f.node(0.3f + i * 0.48f, 0.3f + j * 0.3f, 1, 0);
        auto shown = [&](int32_t thin) {
            std::set<int32_t> s;
            for (int32_t k = first; k <= f.m.ND(); ++k) {
                const float x = f.m.X[size_t(k - 1)], y = f.m.Y[size_t(k - 1)];
                const bool on = shaft(x, y);
                const bool filled = head(x, y);
                EXPECT_TRUE(!filled || (on && k % thin == 0)) << k;
                EXPECT_TRUE(!(on && k % thin == 0) || filled) << k;
                if (on) s.insert(k);
            }
            return s;
        };
        f.draw(3);
        const std::set<int32_t> a = shown(3);
        EXPECT_GT(a.size(), 60u);
        EXPECT_LT(a.size(), 140u);
        f.draw(3); // the seed goes on: another choice
        EXPECT_NE(shown(3), a);
        f.draw(1);
        EXPECT_EQ(shown(1).size(), 300u);
    });
}

// Arrows over generated meshes (uniform and graded grids of quadrilaterals) and flows (uniform,
// turning about a point, spreading from one): one length scale for both components, so each
// arrow points along its velocity; the fastest arrow a tenth of the window at most; no arrow
// longer than its node's nearest neighbour in an element is away (the densest arrows do not run
// into each other); no arrow leaving the window.
TEST(VelocityVectors, ArrowsPointAlongTheFlowKeepApartAndStayInTheWindow) {
    struct Flow {
        const char* name;
        std::function<std::pair<float, float>(float, float)> v;
    };
    const Flow flows[] = {
        {"uniform",
         [](float, float) {
             return std::pair{1.0f, 0.3f};
         }},
        {"turning",
         [](float x, float y) {
             return std::pair{-(y - 0.4f), x - 1.1f};
         }},
        {"spreading",
         [](float x, float y) {
             return std::pair{x, y};
         }},
    };
    for (const float grade : {1.0f, 1.3f})
        for (const auto& [lx, ly] : {std::pair{4.0f, 1.0f}, std::pair{1.0f, 3.0f}})
            for (const Flow& flow : flows) {
                SCOPED_TRACE(::testing::Message()
                             << flow.name << " grade " << grade << " " << lx << " x " << ly);
                Mesh m;
                std::vector<float> u, w;
                const int nx = 14, ny = 9;
                // Node positions graded towards the far side: spacing times grade each step.
                auto graded = [grade](int i, int n, float len) {
                    float total = 0, at = 0, step = 1;
                    for (int k = 0; k < n; ++k, step *= grade) {
                        if (k < i) at += step;
                        total += step;
                    }
                    return len * at / total;
                };
                for (int j = 0; j <= ny; ++j)
                    for (int i = 0; i <= nx; ++i) {
                        const float x = graded(i, nx, lx), y = graded(j, ny, ly);
                        const auto [vx, vy] = flow.v(x, y);
                        m.node(x, y);
                        u.push_back(vx);
                        w.push_back(vy);
                    }
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i) {
                        const int32_t a = j * (nx + 1) + i + 1;
                        m.element({a, a + 1, a + nx + 2, a + nx + 1});
                    }
                // The window of the model with margins of 2 %, as the plot lays it out.
                const float X0 = -0.02f * lx, X1 = 1.02f * lx, Y0 = -0.02f * ly, Y1 = 1.02f * ly;
                float vmax = 0;
                for (size_t k = 0; k < u.size(); ++k) vmax = std::max(vmax, std::hypot(u[k], w[k]));
                const float k =
                    arrow_scale(m.X.data(), m.Y.data(), u.data(), w.data(), m.ND(), m.IUE.data(),
                                m.LUE.data(), m.MUE.data(), m.NE(), X0, X1, Y0, Y1, vmax, true);
                ASSERT_GT(k, 0.0f);
                EXPECT_LE(k * vmax, 0.1f * std::max(X1 - X0, Y1 - Y0) * 1.0001f);
                for (int32_t n = 1; n <= m.ND(); ++n) {
                    const float x = m.X[size_t(n - 1)], y = m.Y[size_t(n - 1)];
                    const float tx = x + k * u[size_t(n - 1)], ty = y + k * w[size_t(n - 1)];
                    EXPECT_TRUE(tx >= X0 - 1e-5f && tx <= X1 + 1e-5f && ty >= Y0 - 1e-5f &&
                                ty <= Y1 + 1e-5f)
                        << n;
                    // The nearest node of a shared element: the grid's neighbours.
                    float nearest = 1e30f;
                    const int i = (n - 1) % (nx + 1), j = (n - 1) / (nx + 1);
                    for (int dj = -1; dj <= 1; ++dj)
                        for (int di = -1; di <= 1; ++di) {
                            const int ii = i + di, jj = j + dj;
                            if ((di == 0 && dj == 0) || ii < 0 || jj < 0 || ii > nx || jj > ny)
                                continue;
                            const size_t o = size_t(jj * (nx + 1) + ii);
                            nearest = std::min(nearest, std::hypot(m.X[o] - x, m.Y[o] - y));
                        }
                    EXPECT_LE(std::hypot(tx - x, ty - y), nearest * 1.0001f) << n;
                }
            }
}

// Over generated clouds of nodes, dense and sparse: the arrows kept are one per occupied cell
// (every cell that holds a candidate keeps exactly one, the first in the order given), so no two
// kept arrows start in one cell, and a cloud coarser than the cells keeps every arrow.
TEST(VelocityVectors, OneArrowPerCellKeepsTheFirstOfEachCell) {
    std::mt19937 rng(20261219);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 1 + int(rng() % 2000);
        const float cell = trial % 2 ? 0.05f : 2.0f;
        std::uniform_real_distribution<float> at(-1.0f, 3.0f);
        std::vector<float> X(static_cast<size_t>(n)), Y(static_cast<size_t>(n));
        std::vector<int32_t> candidates;
        for (int k = 1; k <= n; ++k) {
            X[size_t(k - 1)] = at(rng);
            Y[size_t(k - 1)] = at(rng);
            if (rng() % 4 != 0) candidates.push_back(k);
        }
        std::shuffle(candidates.begin(), candidates.end(), rng);
        const std::vector<int32_t> kept =
            one_arrow_per_cell(X.data(), Y.data(), candidates, -1.0f, -1.0f, cell, cell * 0.5f);
        auto cellOf = [&](int32_t k) {
            return std::pair{int(std::floor((X[size_t(k - 1)] + 1.0f) / cell)),
                             int(std::floor((Y[size_t(k - 1)] + 1.0f) / (cell * 0.5f)))};
        };
        std::map<std::pair<int, int>, int32_t> first;
        for (int32_t k : candidates) first.emplace(cellOf(k), k);
        std::set<int32_t> want;
        for (const auto& [c, k] : first) want.insert(k);
        EXPECT_EQ(std::set<int32_t>(kept.begin(), kept.end()), want) << trial;
        EXPECT_EQ(kept.size(), want.size()) << trial;
    }
    // Cells of no size keep every candidate.
    const float X[2] = {0, 0}, Y[2] = {0, 0};
    EXPECT_EQ(one_arrow_per_cell(X, Y, {1, 2}, 0, 0, 0, 0), (std::vector<int32_t>{1, 2}));
}
