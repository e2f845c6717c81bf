// The flow examples through kvd, KALVEN, KALVENP and BRAXEL: plane laminar flow against the
// Poiseuille solution and an independent cavity computation, values and streamlines of a
// rotation, and a particle carried round by it.
#include "same_mesh.hpp"

#include "../e2e/window_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace korvid::examples {
namespace {

using FlowExamples = SameMeshRun;

TEST_F(FlowExamples, ChannelFlowDevelopsThePoiseuilleProfileAndPressureGradient) {
    ASSERT_EQ(run("flow_channel.cmd"), 0) << log();
    const double U = 1, mu = 1, h = 1, dx = 1;
    EXPECT_NEAR(value("U"), 1.5 * U, 0.01 * 1.5 * U) << log();
    const double drop = 12 * mu * U * dx / (h * h);
    EXPECT_NEAR(value("P"), drop, 0.02 * drop) << log();
    expect_same_mesh("flow_channel", 1e-6, 1e-6);
}

// The extremes of the centre-line velocities of the cavity at Re = 1 from the independent
// finite-difference solution of cavity_reference.py (grids of 129 and 257 points per side,
// Richardson-extrapolated): umin -0.20775, vmax 0.18407, vmin -0.18483.
TEST_F(FlowExamples, LidDrivenCavityMatchesAnIndependentSolution) {
    ASSERT_EQ(run("flow_cavity.cmd"), 0) << log();
    EXPECT_NEAR(value("U"), -0.2078, 0.002) << log();
    EXPECT_NEAR(value("A"), 0.1841, 0.002) << log();
    EXPECT_NEAR(value("B"), -0.1848, 0.002) << log();
    expect_same_mesh("flow_cavity", 1e-6, 1e-6);
}

// The MODEL window as the typed session left it, read pixel by pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // row by row, 0x00RRGGBB

    explicit Picture(const std::string& png) {
        std::tie(width, height) = e2e::png_size(png);
        if (width <= 0 || height <= 0) return;
        static char name[] = "pictures";
        static char* argv[] = {name, nullptr};
        winshell::run(1, argv, [&] {
            e2e::detail::window_of_size(1, width, height);
            if (winshell::load_image(png, 0, 0) == 0)
                pixels = winshell::get_image(0, 0, width - 1, height - 1).pixels;
            return 0;
        });
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

constexpr uint32_t kBlack = 0x000000, kMagenta = 0xff00ff;

// The row (or column) the most pixels of a colour lie on.
int commonest_line(const Picture& p, uint32_t colour, bool rows) {
    std::vector<int> count(size_t(rows ? p.height : p.width), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) == colour) ++count[size_t(rows ? y : x)];
    return int(std::max_element(count.begin(), count.end()) - count.begin());
}

// Pixels between the element outlines a line of the picture crosses: the longest run of evenly
// spaced black lines along it, from first to last outline divided by the gaps between.
double outline_spacing(const Picture& p, int line, bool along_row) {
    std::vector<int> starts;
    const int n = along_row ? p.width : p.height;
    bool before = false;
    for (int i = 0; i < n; ++i) {
        const bool black = (along_row ? p.at(i, line) : p.at(line, i)) == kBlack;
        if (black && !before) starts.push_back(i);
        before = black;
    }
    std::vector<int> gaps;
    for (size_t k = 1; k < starts.size(); ++k) gaps.push_back(starts[k] - starts[k - 1]);
    if (gaps.empty()) return 0;
    std::vector<int> sorted = gaps;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const int median = sorted[sorted.size() / 2];
    size_t best_first = 0, best_last = 0;
    for (size_t i = 0; i < gaps.size();) {
        size_t j = i;
        while (j < gaps.size() && std::abs(gaps[j] - median) <= 2) ++j;
        if (j - i > best_last - best_first) best_first = i, best_last = j;
        i = j + 1;
    }
    if (best_last == best_first) return median;
    return double(starts[best_last] - starts[best_first]) / double(best_last - best_first);
}

TEST_F(FlowExamples, RotationHasExactValuesAtPointsAndCircularStreamlines) {
    ASSERT_EQ(run("streamlines.cmd"), 0) << log();
    // The field VX = -y, VY = x at (0.3, 0.4).
    EXPECT_NEAR(value("U"), -0.4, 1e-4) << log();
    EXPECT_NEAR(value("V"), 0.3, 1e-4) << log();
    ASSERT_EQ(typed("streamlines.input"), 0) << log();
    EXPECT_NE(text("typed/10.txt").find(" >GSN 0.001,3142,K,K,1;\n"), std::string::npos) << log();
    // The picture in world units: the origin where the axis icon's two arms meet, the scales
    // from the element outlines, 0.1 m apart both ways.
    const Picture picture(path("typed/20.png"));
    ASSERT_FALSE(picture.pixels.empty());
    const int ox = commonest_line(picture, kMagenta, false);
    const int oy = commonest_line(picture, kMagenta, true);
    const double sx = outline_spacing(picture, oy + 5, true) / 0.1;
    const double sy = outline_spacing(picture, ox + 5, false) / 0.1;
    ASSERT_GT(sx, 50);
    ASSERT_GT(sy, 50);
    // Half a turn from (0.5, 0) in explicit steps of 0.001 s: the radius grows by the factor
    // (1 + 0.001^2)^(3141/2), 0.16 %. Every point the line is drawn at lies on that circle to
    // within two pixels, above the x axis, and the line ends at its far side.
    const double r0 = 0.5, dt = 0.001;
    const double radius = r0 * std::pow(1 + dt * dt, 3141 / 2.0);
    const double within = 2 / std::min(sx, sy);
    int drawn = 0;
    double lowest = 1, leftmost = 1, worst = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.at(x, y);
            // The line's colour stands for its speed, 0.5 m/s: a dark red.
            if ((c >> 16) < 100 || (c & 0xffff) != 0) continue;
            ++drawn;
            const double wx = (x - ox) / sx, wy = (oy - y) / sy;
            worst = std::max(worst, std::fabs(std::hypot(wx, wy) - radius));
            lowest = std::min(lowest, wy);
            leftmost = std::min(leftmost, wx);
        }
    EXPECT_GT(drawn, 300);
    EXPECT_LE(worst, within);
    EXPECT_NEAR(lowest, 0, within);
    EXPECT_NEAR(leftmost, -radius, within);
}

TEST_F(FlowExamples, ParticleGoesRoundTheCircleOfTheRotation) {
    ASSERT_EQ(run("particles.cmd"), 0) << log();
    // 150 steps of 0.003 s, the particle moved seven times per step: 3.15 s at 1 rad/s.
    const double r0 = 0.5, t = 150 * 7 * 0.003;
    EXPECT_NEAR(value("X"), r0 * std::cos(t), 0.01) << log();
    EXPECT_NEAR(value("Y"), r0 * std::sin(t), 0.01) << log();
    EXPECT_NEAR(value("R"), r0, 0.01) << log();
}

} // namespace
} // namespace korvid::examples
