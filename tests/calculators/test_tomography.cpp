// Tomography layouts: chord geometry through a circle and a rectangle, mean densities, the model
// the final computation writes, the defaults file, the count fields, the plot and scripted runs.
#include "calculators/tomography_circular.hpp"
#include "calculators/tomography_rectangular.hpp"
#include "core/model_area.hpp"
#include "test_tomography_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace {

namespace calc = korvid::calculators;
namespace tomo = korvid::calculators::tomography;
namespace core = korvid::core;
using namespace heat_tomo_test;
using tomo::Chord;
using tomo::Point;

// ---- geometry -------------------------------------------------------------------------------

TEST(TomographyGeometry, ChordsThroughACircle) {
    struct Case {
        const char* what;
        Point pe, pd;
        float R;
        bool found;
        Point p1, p2; // p1 towards the detector
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"both on the circle", {1, 0}, {-1, 0}, 1, true, {-1, 0}, {1, 0}},
        {"outside, through the centre", {-2, 0}, {2, 0}, 1, true, {1, 0}, {-1, 0}},
        {"off-centre chord", {-2, 0.6f}, {2, 0.6f}, 1, true, {0.8f, 0.6f}, {-0.8f, 0.6f}},
        {"diagonal", {-1, -1}, {1, 1}, 1, true, {s, s}, {-s, -s}},
        {"line extended beyond both points", {-0.1f, 0}, {0.1f, 0}, 2, true, {2, 0}, {-2, 0}},
        {"tangent", {-2, 1}, {2, 1}, 1, true, {0, 1}, {0, 1}},
        {"misses", {-2, 1.5f}, {2, 1.5f}, 1, false, {}, {}},
        {"emitter is the detector", {0.5f, 0}, {0.5f, 0}, 1, false, {}, {}},
    };
    for (const Case& c : cases) {
        Chord ch;
        ASSERT_EQ(tomo::circle_chord(c.pe, c.pd, c.R, ch), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(ch.p1.x, c.p1.x, 1e-5) << c.what;
        EXPECT_NEAR(ch.p1.y, c.p1.y, 1e-5) << c.what;
        EXPECT_NEAR(ch.p2.x, c.p2.x, 1e-5) << c.what;
        EXPECT_NEAR(ch.p2.y, c.p2.y, 1e-5) << c.what;
    }
}

TEST(TomographyGeometry, ChordsOfSegmentsThroughARectangle) {
    struct Case {
        const char* what;
        Point pe, pd;
        bool found;
        Point p1, p2; // first accepted (top, bottom, right, left), then the last
    };
    // W = H = 2.
    const Case cases[] = {
        {"worked example", {-1, -2}, {1, 2}, true, {0.5f, 1}, {-0.5f, -1}},
        {"horizontal: right side first", {-1, 0}, {1, 0}, true, {1, 0}, {-1, 0}},
        {"vertical from outside", {0.25f, 3}, {0.25f, -3}, true, {0.25f, 1}, {0.25f, -1}},
        {"through opposite corners", {-2, 2}, {2, -2}, true, {-1, 1}, {1, -1}},
        {"touching one corner", {0, 2}, {2, 0}, true, {1, 1}, {1, 1}},
        {"along the top side", {-3, 1}, {3, 1}, true, {1, 1}, {-1, 1}},
        {"one end inside", {0, 0}, {3, 0}, false, {}, {}},
        {"outside", {2, -3}, {2, 3}, false, {}, {}},
        {"stops short of the rectangle", {-5, 0}, {-2, 0}, false, {}, {}},
        {"a position to itself", {-2, 0}, {-2, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        Chord ch;
        ASSERT_EQ(tomo::rectangle_chord(c.pe, c.pd, 1, 1, ch), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(ch.p1.x, c.p1.x, 1e-6) << c.what;
        EXPECT_NEAR(ch.p1.y, c.p1.y, 1e-6) << c.what;
        EXPECT_NEAR(ch.p2.x, c.p2.x, 1e-6) << c.what;
        EXPECT_NEAR(ch.p2.y, c.p2.y, 1e-6) << c.what;
    }
    Chord ch;
    ASSERT_TRUE(tomo::rectangle_chord({-1, -2}, {1, 2}, 1, 1, ch));
    EXPECT_NEAR(tomo::chord_length(ch), std::sqrt(5.0), 1e-6);
}

TEST(TomographyGeometry, MeanDensityAlongAChord) {
    EXPECT_FLOAT_EQ(tomo::mean_density(1000, 0.7f, 0.7f, 0.02f, 3), 1000);
    EXPECT_NEAR(tomo::mean_density(800, std::exp(-1.0f), 1, 1, 2), 800.5, 1e-4);
    EXPECT_NEAR(tomo::mean_density(1000, 0.5f, 1, 0.02f, std::sqrt(5.0f)), 1015.499, 1e-3);
    EXPECT_FLOAT_EQ(tomo::mean_density(1000, 0.5f, 1, 0.02f, 0), 1111.0f);
}

// ---- the final computations -----------------------------------------------------------------

// Marks words the computation must leave alone, so that a stray write shows.
void fill_model_with_markers() {
    for (int k = 1; k <= 300; ++k) core::XPT(k) = core::YPT(k) = core::ZPT(k) = -77;
    for (int j = 1; j <= 40; ++j) {
        for (int c = 1; c <= 10; ++c) core::MOP(j, c) = -5;
        core::ICR(3, j) = -9;
        core::NCRP(j) = -9;
    }
    for (int k = 1; k <= 8; ++k) core::ISF(k, 1) = -3;
}

tomo::Layout circular_layout() {
    tomo::Layout l;
    l.n = 3, l.m = 3, l.a = 1, l.rhoref = 800, l.size = {1, 0};
    l.pos[0] = {1, 0}, l.pos[1] = {-1, 0}, l.pos[2] = {0, 1};
    l.rays[0] = {1, 2, 1, std::exp(-1.0f)}; // a diameter: L = 2, rho = 800.5
    l.rays[1] = {2, 2, 0, 0};               // a position to itself: no chord
    l.rays[2] = {1, 5, 3, 4};               // no position 5: skipped entirely
    return l;
}

TEST(TomographyModel, CircularSectionRaysCircleAndDisc) {
    fill_model_with_markers();
    tomo::compute_circular(circular_layout());
    EXPECT_EQ(int(core::NPT), 15);
    EXPECT_EQ(int(core::NCR), 7);
    EXPECT_EQ(int(core::NSF), 1);
    EXPECT_EQ(int(core::NTC), 3);
    EXPECT_EQ(core::geti(219), 6);
    EXPECT_EQ(core::geti(220), 3);
    EXPECT_FLOAT_EQ(core::getr(277), 1);
    EXPECT_FLOAT_EQ(core::getr(278), 800);
    EXPECT_FLOAT_EQ(core::getr(279), 1);
    // Ray 1: towards the detector first.
    EXPECT_NEAR(core::XPT(1), -1, 1e-6);
    EXPECT_NEAR(core::XPT(2), 1, 1e-6);
    EXPECT_NEAR(core::MOP(1, 3), 800.5, 1e-3);
    EXPECT_FLOAT_EQ(core::MOP(1, 4), 1);
    // Ray 2: intensities recorded (zeros taken as 1.0), no density, its points at the origin.
    EXPECT_FLOAT_EQ(core::MOP(2, 3), -5);
    EXPECT_FLOAT_EQ(core::MOP(2, 4), 1);
    EXPECT_FLOAT_EQ(core::MOP(2, 5), 1);
    EXPECT_FLOAT_EQ(core::XPT(3), 0);
    // Ray 3: nothing of the observation matrix; its curve still names its own two key-points.
    EXPECT_FLOAT_EQ(core::MOP(3, 4), -5);
    EXPECT_EQ(core::NCRP(3), 2);
    EXPECT_EQ(core::ICR(1, 3), 5);
    EXPECT_EQ(core::ICR(2, 3), 6);
    EXPECT_EQ(core::ICR(3, 3), -9);
    // The circle: key-point 7 the centre, 8..11 on the axes, 12..15 at 0.707 R.
    const float circle[9][2] = {{0, 0},          {1, 0},           {0, 1},
                                {-1, 0},         {0, -1},          {.707f, .707f},
                                {-.707f, .707f}, {-.707f, -.707f}, {.707f, -.707f}};
    for (int k = 0; k < 9; ++k) {
        EXPECT_FLOAT_EQ(core::XPT(7 + k), circle[k][0]) << k;
        EXPECT_FLOAT_EQ(core::YPT(7 + k), circle[k][1]) << k;
    }
    const int arcs[4][3] = {{8, 9, 12}, {9, 10, 13}, {10, 11, 14}, {11, 8, 15}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(core::NCRP(4 + q), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(core::ICR(i + 1, 4 + q), arcs[q][i]) << q;
    }
    EXPECT_EQ(core::NSFP(1), 8);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(core::ISF(k, 1), 7 + k);
    EXPECT_FLOAT_EQ(core::ZPT(1), -77);
}

TEST(TomographyModel, CircularLimitsOnBlankFields) {
    fill_model_with_markers();
    tomo::Layout l;     // every field blank
    l.pos[1] = {-2, 0}; // n is taken as 2, m as 1: ray 1 from 0 to 0 is skipped
    l.pos[0] = {2, 0};
    l.rays[0] = {1, 2, 0, 0};
    tomo::compute_circular(l);
    EXPECT_EQ(int(core::NTC), 1);
    EXPECT_EQ(int(core::NPT), 11);
    EXPECT_FLOAT_EQ(core::getr(277), 1); // a = 1.0
    EXPECT_FLOAT_EQ(core::getr(279), 1); // R = 1.0
    EXPECT_FLOAT_EQ(core::MOP(1, 3), 0); // I = Iref = 1.0: the reference density 0
    EXPECT_NEAR(core::XPT(1), -1, 1e-6);
}

TEST(TomographyModel, RectangularWorkedExample) {
    fill_model_with_markers();
    tomo::Layout l;
    l.n = 2, l.m = 1, l.a = 0.02f, l.rhoref = 1000, l.size = {2, 2};
    l.pos[0] = {-1, -2}, l.pos[1] = {1, 2};
    l.rays[0] = {1, 2, 1, 0.5f};
    tomo::compute_rectangular(l);
    EXPECT_FLOAT_EQ(core::XPT(1), 0.5f);
    EXPECT_FLOAT_EQ(core::YPT(1), 1);
    EXPECT_FLOAT_EQ(core::XPT(2), -0.5f);
    EXPECT_FLOAT_EQ(core::YPT(2), -1);
    EXPECT_NEAR(core::MOP(1, 3), 1015.499, 1e-3);
    EXPECT_EQ(int(core::NPT), 6);
    EXPECT_EQ(int(core::NCR), 5);
    EXPECT_EQ(int(core::NSF), 1);
    EXPECT_EQ(int(core::NTC), 1);
    const float corners[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(core::XPT(3 + k), corners[k][0]);
        EXPECT_FLOAT_EQ(core::YPT(3 + k), corners[k][1]);
    }
    const int sides[4][2] = {{3, 4}, {4, 5}, {5, 6}, {6, 3}};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(core::NCRP(2 + s), 2);
        EXPECT_EQ(core::ICR(1, 2 + s), sides[s][0]);
        EXPECT_EQ(core::ICR(2, 2 + s), sides[s][1]);
    }
    EXPECT_EQ(core::NSFP(1), 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(core::ISF(k, 1), 2 + k);
    EXPECT_EQ(core::ISF(5, 1), -3);
    EXPECT_EQ(core::geti(219), 2);
    EXPECT_EQ(core::geti(220), 1);
    EXPECT_FLOAT_EQ(core::getr(279), 2);
    EXPECT_FLOAT_EQ(core::getr(280), 2);

    // A blank a is 1.0; equal intensities give the reference density.
    l.a = 0;
    tomo::compute_rectangular(l);
    EXPECT_NEAR(core::MOP(1, 3), 1000.310, 1e-3);
    l.rays[0].intensity = 1;
    tomo::compute_rectangular(l);
    EXPECT_FLOAT_EQ(core::MOP(1, 3), 1000);
}

TEST(TomographyModel, RectangularSkippedRaysKeepTheirDensityRow) {
    fill_model_with_markers();
    tomo::Layout l;
    l.n = 4, l.m = 4, l.a = 1, l.rhoref = 500, l.size = {2, 2};
    l.pos[0] = {-2, 0}, l.pos[1] = {2, 0}, l.pos[2] = {0, 0}, l.pos[3] = {2, 3};
    l.rays[0] = {1, 1, 1, 1};  // a position to itself
    l.rays[1] = {3, 2, 1, 1};  // one end inside
    l.rays[2] = {1, 5, 2, 1};  // no position 5
    l.rays[3] = {0, 2, 1, -1}; // emitter 0 is taken as 1; a negative intensity skips it
    tomo::compute_rectangular(l);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(core::MOP(i, 3), -5) << i;
        EXPECT_EQ(core::NCRP(i), 2) << i;
        EXPECT_EQ(core::ICR(1, i), 2 * i - 1) << i;
    }
    EXPECT_FLOAT_EQ(core::MOP(3, 4), 2);
    EXPECT_FLOAT_EQ(core::MOP(4, 5), -1);
    EXPECT_FLOAT_EQ(core::XPT(1), 0); // no chord: the origin
    // A negative a skips every ray.
    l.rays[0] = {1, 2, 1, 0.5f};
    l.a = -1;
    tomo::compute_rectangular(l);
    EXPECT_FLOAT_EQ(core::MOP(1, 3), -5);
}

// ---- dialogs without a run ------------------------------------------------------------------

TEST(TomographyDialog, TemplatesAndRowIdentifiers) {
    EXPECT_TRUE(rd::check_template(calc::tomography_circular_template()).empty());
    EXPECT_TRUE(rd::check_template(calc::tomography_rectangular_template()).empty());
    const tomo::DialogIds& c = tomo::kCircularIds;
    const tomo::DialogIds& r = tomo::kRectangularIds;
    struct Id {
        const char* what;
        int got, expected;
    };
    const Id ids[] = {
        {"circ x 3", c.x[2], 1679},           {"circ y 18", c.y[17], 1712},
        {"circ x 19", c.x[18], 1812},         {"circ y 30", c.y[29], 1835},
        {"circ x 32", c.x[31], 1901},         {"circ y 32", c.y[31], 1902},
        {"circ e 19", c.emitter[18], 1785},   {"circ d 19", c.detector[18], 1788},
        {"circ I 24", c.intensity[23], 1811}, {"circ Iref 27", c.iref[26], 1864},
        {"circ e 28", c.emitter[27], 1869},   {"circ I 34", c.intensity[33], 1896},
        {"rect x 19", r.x[18], 1789},         {"rect y 32", r.y[31], 1816},
        {"rect Iref 19", r.iref[18], 1869},   {"rect I 25", r.intensity[24], 1882},
        {"rect Iref 28", r.iref[27], 1899},   {"rect d 31", r.detector[30], 1898},
        {"rect e 34", r.emitter[33], 1915},
    };
    for (const Id& i : ids) EXPECT_EQ(i.got, i.expected) << i.what;
}

class TomographyFields : public ::testing::Test {
  protected:
    void SetUp() override {
        calc::register_tomography_circular_dialog();
        calc::register_tomography_rectangular_dialog();
    }
    static int enabled_positions(const rd::Dialog& d, const tomo::DialogIds& ids) {
        int n = 0;
        for (int k = 0; k < tomo::kMaxPositions; ++k)
            n += d.enabled(ids.x[k]) && d.enabled(ids.y[k]);
        return n;
    }
    static int enabled_rays(const rd::Dialog& d, const tomo::DialogIds& ids) {
        int n = 0;
        for (int j = 0; j < tomo::kMaxRays; ++j)
            n += d.enabled(ids.emitter[j]) && d.enabled(ids.intensity[j]);
        return n;
    }
};

TEST_F(TomographyFields, CountFieldsEnableTheRowsInUse) {
    rd::Dialog d;
    ASSERT_TRUE(d.init(calc::kTomoCircularDialog));
    const tomo::DialogIds& ids = tomo::kCircularIds;
    struct Case {
        int field;
        const char* text;
        int positions, rays;
    };
    const Case cases[] = {
        {1673, "40", 32, 34},   {1673, "5", 5, 34}, {1674, "", 5, 0},
        {1674, "3 rays", 5, 3}, {1673, "-1", 0, 3}, {1674, "99", 0, 34},
    };
    for (const Case& c : cases) {
        d.set_text(c.field, c.text);
        calc::RTOMC(d, c.field, rd::Event::EditChanged);
        EXPECT_EQ(enabled_positions(d, ids), c.positions) << c.text;
        EXPECT_EQ(enabled_rays(d, ids), c.rays) << c.text;
        EXPECT_EQ(d.text(c.field), c.text); // as typed
    }
    d.set_text(1673, "5");
    calc::RTOMC(d, 1673, rd::Event::EditChanged);
    EXPECT_TRUE(d.enabled(ids.x[4]) && d.enabled(ids.y[4]));
    EXPECT_FALSE(d.enabled(ids.x[5]) || d.enabled(ids.y[5]));
}

TEST_F(TomographyFields, SaveAndReadBackKeepThreeDigitsAndTheLimits) {
    TempFolder folder("save", true);
    rd::Dialog d;
    ASSERT_TRUE(d.init(calc::kTomoRectangularDialog));
    const tomo::DialogIds& ids = tomo::kRectangularIds;
    d.set_text(1673, "40");
    d.set_text(1674, "0");
    d.set_text(1787, "0.02");
    d.set_text(1786, "1000");
    d.set_text(1785, "0.12345");
    d.set_text(1788, "2");
    d.set_text(ids.x[0], "-1");
    d.set_text(ids.y[31], "7.5");
    d.set_text(ids.emitter[0], "3");
    d.set_text(ids.detector[0], "-2");
    d.set_text(ids.iref[0], "0.5");
    calc::RTOMR(d, 1944, rd::Event::Clicked);

    std::ifstream in(folder.path() / "FILES" / "$TOMOR.DAT");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines[0], "   40    0  0.200E-01  0.100E+04  0.123E+00  0.200E+01");
    EXPECT_EQ(lines[1], " -0.100E+01  0.000E+00");
    EXPECT_EQ(lines[33], "    3    1  0.500E+00  0.100E+01"); // detector -2 as 1, I 0 as 1.0
    EXPECT_EQ(lines[66], "    1    1  0.100E+01  0.100E+01"); // a blank row

    rd::Dialog back;
    ASSERT_TRUE(back.init(calc::kTomoRectangularDialog));
    calc::RTOMR(back, 1990, rd::Event::Clicked);
    EXPECT_EQ(back.text(1673), "  32");
    EXPECT_EQ(back.text(1674), "   1");
    EXPECT_EQ(back.text(1785), " 0.123E+00");
    EXPECT_EQ(back.text(ids.y[31]), " 0.750E+01");
    EXPECT_EQ(back.text(ids.detector[0]), "  1");
    EXPECT_EQ(back.text(ids.intensity[33]), " 0.100E+01");
    EXPECT_EQ(enabled_positions(back, ids), 32);
    EXPECT_EQ(enabled_rays(back, ids), 1);
}

TEST_F(TomographyFields, ReadingStopsAtTheFirstRecordItCannotRead) {
    TempFolder folder("partial", true);
    {
        std::ofstream out(folder.path() / "FILES" / "$TOMOC.DAT");
        out << "    1   50  0.100E+01  0.800E+03  0.500E+00\n 0.1, 0.2\n 0.3 x\n";
    }
    rd::Dialog d;
    ASSERT_TRUE(d.init(calc::kTomoCircularDialog));
    const tomo::DialogIds& ids = tomo::kCircularIds;
    d.set_text(ids.x[2], "kept");
    calc::RTOMC(d, 111111, rd::Event::Clicked);
    EXPECT_EQ(d.text(1673), "   2");
    EXPECT_EQ(d.text(1674), "  34");
    EXPECT_EQ(d.text(1672), " 0.500E+00");
    EXPECT_EQ(d.text(1786), " 0.800E+03");
    EXPECT_EQ(d.text(ids.x[0]), " 0.100E+00");
    EXPECT_EQ(d.text(ids.x[1]), "");
    EXPECT_EQ(d.text(ids.x[2]), "kept");
    EXPECT_EQ(enabled_positions(d, ids), 32); // stopped before the rows were enabled

    // Without the file it is created empty and nothing changes.
    TempFolder fresh("fresh", true);
    rd::Dialog e;
    ASSERT_TRUE(e.init(calc::kTomoCircularDialog));
    calc::RTOMC(e, 1990, rd::Event::Clicked);
    EXPECT_EQ(e.text(1673), "");
    EXPECT_TRUE(fs::exists(fresh.path() / "FILES" / "$TOMOC.DAT"));
    EXPECT_EQ(fs::file_size(fresh.path() / "FILES" / "$TOMOC.DAT"), 0u);

    // Without a FILES folder nothing is read and nothing is created; SAVE makes the folder, as
    // the model dialog does for its models.
    TempFolder bare("bare", false);
    calc::RTOMC(e, 1990, rd::Event::Clicked);
    EXPECT_FALSE(fs::exists(bare.path() / "FILES"));
    calc::RTOMC(e, 1944, rd::Event::Clicked);
    EXPECT_TRUE(fs::exists(bare.path() / "FILES" / "$TOMOC.DAT"));
}

// ---- plots and scripted runs ----------------------------------------------------------------

int pixels_of(int unit, int colour) {
    ws::WindowConfig c;
    if (!ws::get_window_config(unit, c)) return 0;
    ws::set_active(unit);
    ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
    int n = 0;
    for (int y = 0; y < c.pixel_height; ++y)
        for (int x = 0; x < c.pixel_width; ++x)
            n += ws::get_pixel_rgb(x, y) == ws::palette_rgb(colour);
    return n;
}

TEST_F(TomographyFields, PlotDrawsTheSectionRaysAndPositions) {
    struct Case {
        const char* what;
        int resource;
        const char* script; // answers typed before PLOT geometry
        bool rays;
    };
    const Case cases[] = {
        {"circle", 138,
         "dialog 1673=4; 1674=3; 1672=1; 1677=1.1; 1678=0; 1695=-1.1; 1696=0; 1679=0; 1697=1.5; "
         "1680=0; 1698=-1.5; 1713=1; 1731=2; 1714=3; 1732=4; 1715=1; 1733=9; press 1943; esc\n",
         true},
        {"circle without positions", 138, "dialog 1673=0; 1674=0; 1672=2; press 1943; esc\n",
         false},
        {"rectangle", 139,
         "dialog 1673=2; 1674=1; 1785=2; 1788=1; 1677=-1.5; 1678=-1; 1695=1.5; 1696=1; 1713=1; "
         "1731=2; press 1943; esc\n",
         true},
    };
    for (const Case& c : cases) {
        TempFolder folder("plot", true);
        int circle = 0, rays = 0, focus = 0;
        run_program(std::string("plot-") + (c.resource == 138 ? "c" : "r") + (c.rays ? "" : "0"),
                    c.script, [&] {
                        open_plot_windows();
                        int32_t checked = 0;
                        if (c.resource == 138)
                            calc::DTOMC(checked);
                        else
                            calc::DTOMR(checked);
                        focus = ws::focus();
                        circle = pixels_of(21, 12);
                        rays = pixels_of(21, 11);
                    });
        EXPECT_GT(circle, 100) << c.what;
        EXPECT_EQ(rays > 0, c.rays) << c.what;
        EXPECT_EQ(focus, 10) << c.what;
    }
}

TEST_F(TomographyFields, ScriptedRunsComputeOnlyWithCalculateRays) {
    struct Case {
        const char* what;
        int resource;
        const char* script;
        int32_t ntc;
        float c3;
    };
    const Case cases[] = {
        {"circular: a diameter", 138,
         "dialog 1673=2; 1674=1; 1672=1; 1787=1; 1786=800; 1677=1; 1678=0; 1695=-1; 1696=0; "
         "1713=1; 1731=2; 1749=1; 1767=0.36787944; press 1944; press 1\n",
         1, 800.5f},
        {"circular: Esc", 138, "dialog 1673=2; 1674=1; press 1944; esc\n", -1, -5},
        {"rectangular: worked example", 139,
         "dialog 1673=2; 1674=1; 1785=2; 1788=2; 1787=0.02; 1786=1000; 1677=-1; 1678=-2; "
         "1695=1; 1696=2; 1713=1; 1731=2; 1749=1; 1767=0.5; enter\n",
         1, 1015.499f},
        {"rectangular: button 1 is no answer", 139, "dialog press 1\ndialog esc\n", -1, -5},
    };
    for (const Case& c : cases) {
        TempFolder folder("run", true);
        fill_model_with_markers();
        core::NTC = -1;
        run_program(c.resource == 138 ? "run-c" : "run-r", c.script, [&] {
            int32_t checked = 0;
            if (c.resource == 138)
                calc::DTOMC(checked);
            else
                calc::DTOMR(checked);
        });
        EXPECT_EQ(int(core::NTC), c.ntc) << c.what;
        EXPECT_NEAR(core::MOP(1, 3), c.c3, 1e-3) << c.what;
        // "SAVE default" wrote the file in the circular runs, and Esc kept it.
        if (c.resource == 138) {
            EXPECT_GT(fs::file_size(folder.path() / "FILES" / "$TOMOC.DAT"), 0u) << c.what;
        }
    }
}

} // namespace
