// The power spectrum display: PSD.TXT, the level picked by clicks on the amplitude spectrum,
// the time function it leaves in the scratch column, and the tank-series model beside it.
#include "graphics_fixture.hpp"

#include "../own_folder.hpp"

#include "graphics/plot_state.hpp"
#include "graphics/psd_display.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

// Each test in a folder of its own, so that tests running side by side do not share PSD.TXT.
class InOwnFolder : public ::testing::Test {
  protected:
    void SetUp() override { folder_ = std::make_unique<korvid::test::OwnFolder>("psd"); }
    void TearDown() override { folder_.reset(); }
    std::unique_ptr<korvid::test::OwnFolder> folder_;
};

struct Display {
    std::vector<float> c, b, s;
    float level = 0.999f;
    explicit Display(int n) : c(2 * n), b(2 * n), s(n) {}
};

// Runs the display on d with the scripted clicks.
void show(Display& d, int n, float dt, const std::string& clicks, int kind = 0, int tanks = 0,
          float tm = 0.0f) {
    ws::testing::set_script(clicks);
    run_program([&] {
        for (int unit : {10, 20, 21}) open_unit(unit, 640, 400);
        PSD(kind, tanks, 0.5f, tm, d.c.data(), d.b.data(), d.s.data(), n, dt, d.level);
        korvid::fio::flush_all();
    });
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A real pulse and its forward transform.
std::vector<float> pulse_spectrum(int n, std::vector<float>& x) {
    x.assign(n, 0.0f);
    for (int i = 0; i < n; ++i) x[i] = std::exp(-0.5f * float((i - 4) * (i - 4)));
    std::vector<float> c(2 * n, 0.0f);
    for (int i = 0; i < n; ++i) c[2 * i] = x[i];
    korvid::rtd::FOUR1(c.data(), n, 1);
    return c;
}

} // namespace

using PowerSpectrum = InOwnFolder;

TEST_F(PowerSpectrum, FileOfASingleCoefficientAndRightClickKeepsTheLevel) {
    Display d(8);
    d.c[0] = 2.0f;
    show(d, 8, 0.5f, "click 20 300 200 right\n");
    EXPECT_EQ(file_text("PSD.TXT"), "  ROW FREQ[1/S] PSD[f^2]  FPSD[integral PSD]\n"
                                    "    1 0.000E+00 4.000E+00 0.000E+00\n"
                                    "    2 2.500E-01 0.000E+00 1.000E+00\n"
                                    "    3 5.000E-01 0.000E+00 1.000E+00\n"
                                    "    4 7.500E-01 0.000E+00 1.000E+00\n");
    EXPECT_FLOAT_EQ(d.level, 0.999f);
    EXPECT_FLOAT_EQ(d.s[0], std::log10(2.0f)); // log amplitude of component 1
}

TEST_F(PowerSpectrum, NoPowerNoGraphs) {
    Display d(8);
    d.s.assign(8, 7.0f);
    show(d, 8, 1.0f, "click 20 600 200\n");
    EXPECT_FLOAT_EQ(d.level, 0.999f);
    EXPECT_EQ(d.s[0], 0.0f);
    EXPECT_EQ(d.s[5], 7.0f); // rows beyond N/2 untouched: no pick was taken
    std::string text = file_text("PSD.TXT");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);

    // Two entries leave no cut to pick: the file only, the level as passed.
    Display two(2);
    two.c[0] = 1.0f;
    show(two, 2, 1.0f, "click 20 600 200\n");
    EXPECT_FLOAT_EQ(two.level, 0.999f);
    EXPECT_EQ(file_text("PSD.TXT"), "  ROW FREQ[1/S] PSD[f^2]  FPSD[integral PSD]\n"
                                    "    1 0.000E+00 1.000E+00 0.000E+00\n");
}

TEST_F(PowerSpectrum, PicksSetTheLevelAndLeaveTheTimeFunction) {
    const int n = 16;
    const float dt = 0.5f;
    std::vector<float> x;
    Display d(n);
    d.c = pulse_spectrum(n, x);
    // Far right: every component kept, the level below 0; the curve is the pulse at unit area.
    show(d, n, dt, "click 20 639 200\nclick 20 300 200 right\n");
    EXPECT_FLOAT_EQ(d.level, 1.0f - 8.0f / 7.0f);
    float area = 0.0f;
    for (float v : x) area += v * dt;
    for (int r = 0; r < n; ++r) EXPECT_NEAR(d.s[r], x[r] / area, 1e-4) << r;
    EXPECT_EQ(plot_state().view, 3);

    // Far left: component 1 only; a click with Shift ends the loop after its pick.
    show(d, n, dt, "click 20 0 200 shift\nclick 20 300 200\n");
    EXPECT_FLOAT_EQ(d.level, 1.0f - 1.0f / 7.0f);
}

TEST_F(PowerSpectrum, DeconvolutionShowsTheTankModel) {
    const int n = 16;
    const float dt = 0.5f;
    std::vector<float> x;
    for (int tanks : {3, 0}) {
        Display d(n);
        d.c = pulse_spectrum(n, x);
        show(d, n, dt, "click 20 639 200\n", 1, tanks, 2.0f);
        const int m = tanks >= 1 ? tanks : 2;
        for (int r = 1; r <= n; ++r) {
            const double t = r * dt, a = m / 2.0;
            const double e =
                std::pow(a, m) * std::pow(t, m - 1) * std::exp(-a * t) / std::tgamma(m);
            EXPECT_NEAR(d.s[r - 1], e, 1e-5) << tanks << " " << r;
        }
    }
}
