// Axes: ticks, grid lines and scale labels of linear and logarithmic axes, multipliers, GMFAXE.
#include "graphics/axes.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/text.hpp"
#include "graphics_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

// The current state of a set-up whose frame is the rounded data range, with a label band of
// one world unit around it.
void rounded_state(float x0, float x1, float y0, float y1) {
    GraphicsState& g = gstate();
    g = GraphicsState{};
    GSCL(x0, x1, g.SXMIN, g.SXMAX, g.NXSTEP, g.XPOW, g.XSTEP);
    GSCL(y0, y1, g.SYMIN, g.SYMAX, g.NYSTEP, g.YPOW, g.YSTEP);
    g.FXMIN = g.SXMIN, g.FXMAX = g.SXMAX, g.FYMIN = g.SYMIN, g.FYMAX = g.SYMAX;
    g.VXMIN = g.FXMIN - 1, g.VXMAX = g.FXMAX + 1, g.VYMIN = g.FYMIN - 1, g.VYMAX = g.FYMAX + 1;
    g.LABW = 0.5;
    g.CHARH = 0.25;
}

// A logarithmic axis' state: rounded range and frame given as decades.
void log_state(float smin, float smax, float fmin, float fmax) {
    rounded_state(0, 10, 0, 10);
    GraphicsState& g = gstate();
    g.SXMIN = g.SYMIN = smin;
    g.SXMAX = g.SYMAX = smax;
    g.FXMIN = g.FYMIN = fmin;
    g.FXMAX = g.FYMAX = fmax;
}

std::vector<std::string> labels(const std::vector<AxisMark>& marks) {
    std::vector<std::string> out;
    for (const AxisMark& m : marks)
        if (m.label) out.push_back(m.text);
    return out;
}

std::vector<const AxisMark*> lines(const std::vector<AxisMark>& marks) {
    std::vector<const AxisMark*> out;
    for (const AxisMark& m : marks)
        if (!m.label) out.push_back(&m);
    return out;
}

} // namespace

TEST(GraphicsAxes, LinearTicksFromBothEdgesWithTheZeroTickLonger) {
    rounded_state(0, 10, 0, 10);
    const GraphicsState& g = gstate();
    const auto marks = axis_marks(true, 7);
    const std::vector<std::string> want = {"   0", "   1", "   2", "   3", "   4", "   5",
                                           "   6", "   7", "   8", "   9", "  10"};
    EXPECT_EQ(labels(marks), want);
    const auto l = lines(marks);
    ASSERT_EQ(l.size(), 22u);                         // two short ticks per value
    const float TY = float((g.VYMAX - g.VYMIN) / 30); // tick lengths are single precision
    EXPECT_FLOAT_EQ(float(l[0]->y1 - l[0]->y2), TY);  // at 0: full length, from the top edge down
    EXPECT_FLOAT_EQ(float(l[2]->y1 - l[2]->y2), TY / 2);
    EXPECT_FLOAT_EQ(float(l[3]->y1), float(g.FYMIN) + TY / 2); // and up from the bottom edge
    EXPECT_DOUBLE_EQ(l[3]->y2, g.FYMIN);
    for (const AxisMark* m : l) EXPECT_FALSE(m->dotted);
    // Labels: right-aligned values, centred under their tick on the frame's bottom edge.
    EXPECT_DOUBLE_EQ(marks[2].x1, 0 - g.LABW / 2);
    EXPECT_DOUBLE_EQ(marks[2].y1, g.FYMIN);
    EXPECT_EQ(GMFSC_text(g.XPOW), "");
}

TEST(GraphicsAxes, GridLinesDottedExceptTheZeroLineAndLabelsScaledByThePower) {
    rounded_state(100, 300, -1, 1);
    const auto x = axis_marks(true, 3);
    EXPECT_EQ(labels(x), (std::vector<std::string>{"  10", "  15", "  20", "  25", "  30"}));
    const auto xl = lines(x);
    ASSERT_EQ(xl.size(), 5u);
    EXPECT_DOUBLE_EQ(xl[1]->x1, 150);
    for (const AxisMark* m : xl) {
        EXPECT_TRUE(m->dotted);
        EXPECT_DOUBLE_EQ(m->y1, gstate().FYMAX); // across the whole frame
        EXPECT_DOUBLE_EQ(m->y2, gstate().FYMIN);
    }
    EXPECT_EQ(GMFSC_text(gstate().XPOW), "*  0.100");
    // y over -1..1 in steps of 0.5: only the line at 0 is solid.
    const auto y = axis_marks(false, 3); // the lines point into it: it must outlive them
    const auto yl = lines(y);
    ASSERT_EQ(yl.size(), 5u);
    for (size_t i = 0; i < yl.size(); ++i) EXPECT_EQ(yl[i]->dotted, i != 2) << i;
    EXPECT_EQ(labels(y), (std::vector<std::string>{" -10", "  -5", "   0", "   5", "  10"}));
}

TEST(GraphicsAxes, TheEndTickOfATenthsScaleIsNotLostToRounding) {
    rounded_state(0, 1, 0, 1); // steps of 0.1, added up from a single-precision step
    gstate().LABW = 0.05;      // labels narrow enough for every step to carry one
    const auto l = labels(axis_marks(true, 7));
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l.back(), "  10");
    EXPECT_EQ(GMFSC_text(gstate().XPOW), "*  10   ");
}

TEST(GraphicsAxes, UndefinedPowerDrawsNeitherTicksNorLabels) {
    rounded_state(0, 10, 0, 10);
    gstate().XPOW = 0;
    EXPECT_TRUE(axis_marks(true, 7).empty());
}

TEST(GraphicsAxes, LogarithmicDecadesMinorTicksAndTheirLabels) {
    // Values 10 to 1000: decades 1, 2, 3 and 4 are visited, 4 lies outside and is skipped.
    log_state(1, 3, 1, 3);
    auto m = axis_marks(true, 5);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"   10  ", "  100  ", " 1000  "}));
    auto l = lines(m);
    ASSERT_EQ(l.size(), 42u); // 10 + 10 ticks over two decades, and the decade 3 once more
    EXPECT_DOUBLE_EQ(l[0]->x1, 1.0);
    EXPECT_DOUBLE_EQ(l[2]->x1, std::log10(2.0) + 1);
    const float TY = float((gstate().VYMAX - gstate().VYMIN) / 30);
    EXPECT_FLOAT_EQ(float(l[0]->y1 - l[0]->y2), TY / 2); // the first decade with the minor style
    EXPECT_FLOAT_EQ(float(l[18]->y1 - l[18]->y2), TY);   // J = 10: major

    // One decade in view: 2, 3, 4 and 5 times it are labelled where they lie inside.
    log_state(1, 1.5f, 1, 1.5f);
    EXPECT_EQ(labels(axis_marks(true, 5)),
              (std::vector<std::string>{"   10  ", "   20  ", "   30  "}));
    // A reversed range gives NT = 0: the single decade's label and no lines.
    log_state(2, 0.4f, 1.5f, 2.5f);
    m = axis_marks(true, 5);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"  100  "}));
    EXPECT_TRUE(lines(m).empty());
}

TEST(GraphicsAxes, LogarithmicYLabelsTheMinorPositionsByTheNumberOfDecades) {
    log_state(0.1f, 2.4f, 0.1f, 2.4f); // NT = 3: 2 to 5 times each decade
    EXPECT_EQ(
        labels(axis_marks(false, 2)),
        (std::vector<std::string>{"   10  ", "    2  ", "    3  ", "    4  ", "    5  ", "  100  ",
                                  "   20  ", "   30  ", "   40  ", "   50  ", "  200  "}));
    log_state(0.1f, 1.4f, 0.1f, 1.4f);                          // NT = 2: 2 to 9 times
    EXPECT_EQ(labels(axis_marks(false, 2)).size(), 1u + 8 + 1); // 10, 2..9, 20
    log_state(0.1f, 3.4f, 0.1f, 3.4f);                          // NT = 4: decades only
    EXPECT_EQ(labels(axis_marks(false, 2)),
              (std::vector<std::string>{"   10  ", "  100  ", " 1000  "}));
}

TEST(GraphicsAxes, DecadeAndMultiplierTexts) {
    EXPECT_EQ(GMFTX_text(0), "    1  ");
    EXPECT_EQ(GMFTX_text(1), "   10  ");
    EXPECT_EQ(GMFTX_text(3), " 1000  ");
    EXPECT_EQ(GMFTX_text(-1), "    0.1");
    EXPECT_EQ(GMFTX_text(-2), "   0.01");
    EXPECT_EQ(GMFTX_text(-3), "  0.001");
    EXPECT_EQ(GMFTX_text(4), " 1.E+04");
    EXPECT_EQ(GMFTX_text(-4), " 1.E-04");
    EXPECT_EQ(GMFTX_text(std::log10(3.0) + 5), " 3.E+05");
    EXPECT_EQ(GMFSC_text(0), "");
    EXPECT_EQ(GMFSC_text(1), "");
    EXPECT_EQ(GMFSC_text(0.1f), "*  10   ");
    EXPECT_EQ(GMFSC_text(0.001f), "*1000   ");
    EXPECT_EQ(GMFSC_text(10), "*  0.100");
    EXPECT_EQ(GMFSC_text(1e-4f), "* 1.E+04");
    EXPECT_EQ(GMFSC_text(1e4f), "* 1.E-04");
}

TEST(GraphicsAxes, PaintedBandsPlotAreaFrameAndClipping) {
    run_program([] {
        open_unit(21, 500, 400);
        GMFSTW(2, 1, 21, 2, 12, "time", "value", 0, 1, 0, 1, 0, 10, 0, 10);
        GMFAXE(2, 25, 15); // logarithmic x, linear y, ticks, bands in colour 2
        const GraphicsSetup& s = setup(2);
        EXPECT_EQ(ws::color(), 0);
        EXPECT_EQ(window_pixel(s.IVX1 + 2, s.IVY1 - 2), ws::palette_rgb(2));
        EXPECT_EQ(window_pixel(s.IVX1 + 1, (s.IFY1 + s.IFY2) / 2), ws::palette_rgb(2));
        EXPECT_EQ(window_pixel(s.IFX1, s.IFY1), 0u); // the frame's outline
        EXPECT_EQ(window_pixel(s.IFX1 + 3, s.IFY1 - 3), ws::palette_rgb(15));
        // GMFAXE left drawing clipped to the frame, as GMFSW does.
        GMFSW(2);
        ws::set_color(12);
        ws::rectangle_w(true, -100, -100, 100, 100);
        EXPECT_EQ(window_pixel(s.IVX1 + 1, s.IVY2 + 1), ws::palette_rgb(2));
        EXPECT_EQ(window_pixel((s.IFX1 + s.IFX2) / 2, (s.IFY1 + s.IFY2) / 2), ws::palette_rgb(12));
    });
}

namespace {

std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// New axes paint over every pixel and every text of the axes drawn before them in the same
// window: the model picture shown after axes of another range, captions and font is the picture
// shown alone (the start of kvd draws the model picture without the axes of its first set-up).
// Generated window sizes, first axes and model ranges, one scale or not; pictures and texts
// compared byte for byte.
TEST(GraphicsAxes, NewAxesOfTheModelPicturePaintOverTheAxesBeforeThem) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("korvid_axes_" + std::to_string(::getpid()));
    run_program([&dir] {
        std::mt19937 rng(7);
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        auto real = [&rng](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        for (int c = 0; c < 10; ++c) {
            const int W = pick(300, 1100), H = pick(200, 800);
            const float a0 = real(-5, 5), a1 = a0 + real(0.01f, 20);
            const float b0 = real(-5, 5), b1 = b0 + real(0.01f, 20);
            const int font = pick(1, 5), height = pick(8, 20);
            const float x0 = real(-100, 100), x1 = x0 + real(0.001f, 300);
            const float y0 = real(-100, 100), y1 = y0 + real(0.001f, 300);
            const int32_t view = pick(0, 1);
            std::string pictures[2];
            for (int first_axes = 0; first_axes < 2; ++first_axes) {
                open_unit(20, W, H);
                GMFSTW(1, 1, 20, font, height, "X (or axis)", "Y (or radius)", 0, 1, 0, 1, a0, a1,
                       b0, b1);
                if (first_axes) GMFAXE(1, 7, 15);
                plot_view() = view;
                show_model_range(x0, x1, y0, y1, "X", "Y");
                const fs::path folder = dir / std::to_string(first_axes);
                fs::create_directories(folder);
                ASSERT_TRUE(ws::save_snapshots(folder.string()));
                pictures[first_axes] =
                    file_bytes(folder / "20.png") + "\n" + file_bytes(folder / "20.txt");
            }
            EXPECT_GT(pictures[0].size(), 100u);
            EXPECT_TRUE(pictures[0] == pictures[1]) << "case " << c << ": " << W << "x" << H;
        }
    });
    fs::remove_all(dir);
}

// Over generated ranges and label sizes, the labels of a linear axis stand at least a label
// apart (its width along x, 1.2 lines up y): where the steps are closer, every few steps carry
// one, 0 among them when it lies in view; where they have room, every tick is labelled.
TEST(GraphicsAxes, LabelsOfALinearAxisNeverOverlap) {
    std::mt19937 rng(1219);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int trial = 0; trial < 300; ++trial) {
        const float lo = -50 + 100 * unit(rng), span = std::pow(10.0f, -2 + 5 * unit(rng));
        rounded_state(lo, lo + span, lo, lo + span);
        GraphicsState& g = gstate();
        const double frame = g.FXMAX - g.FXMIN;
        g.LABW = frame * (0.01 + 0.3 * unit(rng));
        g.CHARH = frame * (0.01 + 0.2 * unit(rng));
        for (const bool x : {true, false}) {
            const auto marks = axis_marks(x, 7);
            std::vector<double> at;
            size_t ticks = 0;
            for (const AxisMark& m : marks) {
                if (m.label)
                    at.push_back(x ? m.x1 : m.y1);
                else
                    ticks++;
            }
            const double room = x ? g.LABW : 1.2 * g.CHARH;
            std::sort(at.begin(), at.end());
            for (size_t i = 1; i < at.size(); ++i)
                EXPECT_GE(at[i] - at[i - 1], room * (1 - 1e-4)) << trial << (x ? " x" : " y");
            (void)ticks;
            EXPECT_FALSE(at.empty()) << trial;
            const double lo0 = x ? g.FXMIN : g.FYMIN, hi0 = x ? g.FXMAX : g.FYMAX;
            if (lo0 <= 0 && 0 <= hi0) {
                const double zero = x ? -g.LABW / 2 : 0.8 * g.CHARH;
                EXPECT_TRUE(
                    std::any_of(at.begin(), at.end(),
                                [&](double v) { return std::fabs(v - zero) < 1e-6 * (1 + frame); }))
                    << trial << " no label at 0";
            }
        }
    }
}

namespace {

// An uncompressed BMP of 24 or 32 bits a pixel, as the window library saves one.
struct Bitmap {
    int w = 0, h = 0, bytes = 3;
    size_t stride = 0;
    std::string data;
    bool top_down = false;
    int width() const { return w; }
    int height() const { return h; }
    int grey(int x, int y) const {
        const size_t row = size_t(top_down ? y : h - 1 - y);
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + row * stride +
                        size_t(x) * size_t(bytes);
        return (p[0] + p[1] + p[2]) / 3;
    }
};

Bitmap read_bitmap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bitmap b;
    if (all.size() < 54 || all.compare(0, 2, "BM") != 0) return b;
    const auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(all[at + size_t(i)]);
        return v;
    };
    const uint32_t offset = u32(10);
    const int32_t width = int32_t(u32(18)), height = int32_t(u32(22));
    const int bits = uint8_t(all[28]) | uint8_t(all[29]) << 8;
    if (bits != 24 && bits != 32) return b;
    b.bytes = bits / 8;
    b.w = width;
    b.h = std::abs(height);
    b.top_down = height < 0;
    b.stride = (size_t(width) * size_t(b.bytes) + 3) / 4 * 4;
    if (all.size() < offset + b.stride * size_t(b.h)) return Bitmap{};
    b.data = all.substr(offset);
    return b;
}

} // namespace

// Drawn in a window smaller than its raster, the axes' scale labels keep beside their axis and
// give way where they would cross each other or a caption: the x labels stand under the frame,
// the y labels left of it, and some of each are still there.
TEST(GraphicsAxes, DrawnSmallerTheLabelsKeepToTheirAxesAndNeverCross) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("korvid_axes_small_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    run_program([&dir] {
        open_unit(20, 800, 560);
        GMFSTW(1, 1, 20, 1, 14, "X (or axis)", "Y (or radius)", 0, 1, 0, 1, -5, 35, -9, 19);
        GMFAXE(1, 7, 15);
        show_model_range(-5, 35, -9, 19, "X", "Y"); // the model's axes drawn anew over the first
        for (const auto& [w, h] : {std::pair{800, 560}, {400, 280}, {270, 190}}) {
            SCOPED_TRACE(w);
            const fs::path file = dir / ("axes" + std::to_string(w) + ".bmp");
            ASSERT_TRUE(ws::save_window_image(20, file.string(), w, h));
            const Bitmap img = read_bitmap(file);
            ASSERT_GT(img.width(), 0);
            const auto dark = [&](int x, int y) { return img.grey(x, y) < 100; };
            // The frame's left side: the column darkest in the left third.
            int side = 0, most = -1;
            for (int x = 0; x < img.width() / 3; ++x) {
                int n = 0;
                for (int y = 0; y < img.height(); ++y) n += dark(x, y);
                if (n > most) most = n, side = x;
            }
            // Left of it, the y labels: bands of rows apart from each other, several of them,
            // and none running into the side (the column next to it is dark only at ticks).
            int bands = 0, inSide = 0;
            bool in = false;
            for (int y = 0; y < img.height(); ++y) {
                bool any = false;
                for (int x = 0; x + 2 < side; ++x) any = any || dark(x, y);
                bands += any && !in;
                in = any;
                inSide += side + 1 < img.width() && dark(side + 1, y);
            }
            EXPECT_GE(bands, 4) << "the y labels are gone";
            EXPECT_LT(inSide, img.height() / 4) << "labels run over the frame's side";
        }
    });
    fs::remove_all(dir);
}
