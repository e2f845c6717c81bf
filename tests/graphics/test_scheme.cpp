// The compartment-model scheme and its symbols, read back from the pixels of the status window.
#include "../platform/fio/temp_folder.hpp"
#include "graphics/scheme.hpp"
#include "graphics/scheme_symbols.hpp"
#include "graphics_fixture.hpp"

#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

// Window 21 of 600 x 600 pixels under set-up 2 over 0..100 x 0..100, painted white; the MODEL
// window 20 under set-up 1.
void status_window() {
    open_unit(20, 200, 200);
    GMFSTW(1, 1, 20, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 10);
    open_unit(21, 600, 600);
    GMFSTW(2, 1, 21, 5, 12, "t", "Y", 0, 1, 0, 1, 0, 100, 0, 100);
    GMFSW(2);
    ws::set_color(15);
    ws::rectangle_w(true, 0, 0, 100, 100);
}

// Window pixel of a world point of set-up 2, mapped as the window shell maps it.
ws::Point at(float x, float y) {
    const GraphicsSetup& g = setup(2);
    auto r = [](double v) { return int(std::floor(v + 0.5)); };
    return {g.IFX1 + r((x - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN)),
            g.IFY2 + r((g.FYMAX - y) * (g.IFY1 - g.IFY2) / (g.FYMAX - g.FYMIN))};
}

// Palette index of the status window's pixel at a world point (read after drawing).
int colour_at(float x, float y) {
    ws::set_active(21);
    const ws::Point p = at(x, y);
    return ws::nearest_palette_index(window_pixel(p.x, p.y));
}

// Pixels of palette colour c in the world box x1..x2 x y1..y2.
int count_colour(int c, float x1, float x2, float y1, float y2) {
    ws::set_active(21);
    const ws::Point a = at(x1, y2), b = at(x2, y1);
    int n = 0;
    for (int y = a.y; y <= b.y; ++y)
        for (int x = a.x; x <= b.x; ++x) n += ws::nearest_palette_index(window_pixel(x, y)) == c;
    return n;
}

constexpr int kWhite = 15, kBlack = 0, kCyan = 11, kRed = 12;

} // namespace

TEST(SchemeSymbols, ArrowHeadsPointAlongTheirLineOrSideways) {
    run_program([] {
        status_window();
        PLOTARR(10, 50, 40, 50, 11); // horizontal
        PLOTARR(10, 10, 40, 20, 12); // oblique: a horizontal head
        PLOTARR(70, 10, 70, 40, 14); // vertical
        PLOTARR(80, 80, 80, 80, 13); // zero length: a head pointing up
        PLOTARR(60, 90, 30, 90, 2);  // right to left
        EXPECT_EQ(colour_at(38.7f, 50.5f), 11);
        EXPECT_EQ(colour_at(38.7f, 52.0f), kWhite);
        EXPECT_EQ(colour_at(25, 50), kBlack);
        EXPECT_EQ(colour_at(39, 20), 12);
        EXPECT_EQ(colour_at(39, 21.5f), kWhite) << "the oblique line's head is not tilted";
        EXPECT_EQ(colour_at(70, 39), 14);
        EXPECT_EQ(colour_at(80, 79), 13);
        EXPECT_EQ(colour_at(80, 81), kWhite);
        EXPECT_EQ(colour_at(31.3f, 90.2f), 2);
    });
}

TEST(SchemeSymbols, TankSeriesSpacingBackMixingAndCountBox) {
    run_program([] {
        status_window();
        // Three tanks 25.33 apart centred on the line 10..90 at y 80: x 24.67, 50, 75.33.
        PLOTSER(1, 10, 80, 90, 80, 3, 5, 5);
        // The same without back-mixing at y 60.
        PLOTSER(0, 10, 60, 90, 60, 3, 5, 5);
        // Vertical: two tanks at y 31 and 69 on x = 95, never back-mixing arrows.
        PLOTSER(1, 95, 10, 95, 90, 2, 2, 3);
        for (float xc : {24.67f, 50.0f, 75.33f}) {
            EXPECT_EQ(colour_at(xc + 4.2f, 83.5f), kCyan) << xc;
            EXPECT_EQ(colour_at(xc + 4.2f, 63.5f), kCyan) << xc;
        }
        EXPECT_EQ(colour_at(37.3f, 83.0f), kWhite) << "between the tanks";
        EXPECT_EQ(colour_at(37.3f, 82.5f), kBlack) << "back-mixing arrow at half the upper half";
        EXPECT_EQ(colour_at(37.3f, 62.5f), kWhite);
        EXPECT_EQ(colour_at(96.7f, 31), kCyan);
        EXPECT_EQ(colour_at(96.7f, 69), kCyan);
        EXPECT_EQ(colour_at(96.7f, 50), kWhite);
    });
    run_program([] {
        status_window();
        PLOTSER(0, 10, 70, 90, 70, 10, 5, 5); // ten tanks, no box
        PLOTSER(0, 10, 30, 90, 30, 11, 5, 5); // ten tanks under a box 32.8..67 x 22.5..37.5
        PLOTSER(1, 10, 50, 90, 50, 0, 5, 5);  // nothing, not even the arrow
        PLOTSER(1, 10, 50, 90, 50, -3, 5, 5);
        EXPECT_EQ(colour_at(58, 73.5f), kCyan);
        EXPECT_EQ(colour_at(58, 33.5f), kWhite);
        EXPECT_EQ(colour_at(20, 33.5f), kCyan) << "tanks outside the box stay";
        EXPECT_GT(count_colour(kRed, 40, 67, 26, 30), 10) << "the count text";
        EXPECT_EQ(count_colour(kRed, 10, 90, 66, 80), 0);
        EXPECT_EQ(colour_at(50, 50), kWhite);
    });
}

TEST(SchemeSymbols, StagesSplitTheirHeightByTheStagnantFraction) {
    // One stage of height 18 at x 50 on the line y = 50: flowing tank above, stagnant one below.
    struct Case {
        float fraction, top, gap, bottom; // top of the upper tank, mid-gap, bottom of the lower
    };
    for (const Case c : {Case{0.5f, 56.3f, 41.0f, 25.7f}, Case{0.0f, 59.45f, 37.85f, 28.85f},
                         Case{0.1f, 59.45f, 37.85f, 28.85f}}) {
        run_program([&] {
            status_window();
            PLOTSTG(0, 10, 50, 90, 50, 1, 10, 18, c.fraction);
            EXPECT_EQ(colour_at(58.5f, c.top - 0.5f), kCyan) << c.fraction;
            EXPECT_EQ(colour_at(58.5f, c.top + 0.7f), kWhite) << c.fraction;
            EXPECT_EQ(colour_at(58.5f, c.bottom + 0.5f), kCyan) << c.fraction;
            EXPECT_EQ(colour_at(58.5f, c.bottom - 0.7f), kWhite) << c.fraction;
            EXPECT_EQ(colour_at(58.5f, c.gap), kWhite) << "the gap between the tanks";
            EXPECT_EQ(colour_at(43, c.gap + 1.0f), kBlack) << "exchange arrow down on the left";
        });
    }
}

TEST(SchemeSymbols, DetectorBodyArrowInsetAndPlugFlowTube) {
    run_program([] {
        status_window();
        PLOTDET(20, 80, 1, 0);
        PLOTDET(60, 80, 2, 2);
        PLOTPF(10, 20, 90, 20);
        EXPECT_EQ(colour_at(20.6f, 78.2f), kRed);
        EXPECT_EQ(colour_at(20, 74.3f), kRed) << "signal arrow head";
        EXPECT_EQ(colour_at(14, 64), kWhite) << "no inset for type 0";
        EXPECT_EQ(colour_at(54, 64), kBlack) << "inset frame";
        EXPECT_EQ(colour_at(58, 63), kRed) << "flat characteristic of type 2";
        // The tube covers 0.2 to 0.7 of the way: x 26..66.
        EXPECT_EQ(colour_at(40, 22), kCyan);
        EXPECT_EQ(colour_at(70, 22), kWhite);
        EXPECT_EQ(colour_at(26, 22), kBlack);
    });
}

namespace {

// The active model as the scheme reads it: a title line, the parameter table and the key.
class Scheme : public TempFolder {
  protected:
    struct Capture final : fio::TextSink {
        void write(std::string_view t, bool end) override {
            line += std::string(t);
            if (end) lines.push_back(std::exchange(line, {}));
        }
        std::vector<std::string> lines;
        std::string line;
    };
    void SetUp() override {
        core::clear_area();
        fio::bind(21, status);
        old_ = std::filesystem::current_path();
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "korvid-scheme-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
        std::filesystem::create_directory("FILES");
    }
    void TearDown() override {
        fio::bind(21, nullptr);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static void title(const std::string& line) {
        core::ModelText.set(line + " ");
        rtd::LineTable(1) = 0;
        rtd::LineTable(2) = int32_t(line.size()) + 1;
    }
    static void parameter(int32_t i, int32_t type, float value, int32_t regres, const char* text) {
        rtd::NP = std::max<int32_t>(rtd::NP, i);
        rtd::PTYPE(i) = type;
        rtd::RP(i) = value;
        rtd::REGR(i) = regres;
        core::ParamText.set(text, i);
    }
    std::shared_ptr<Capture> status = std::make_shared<Capture>();
};

} // namespace

TEST_F(Scheme, SeriesOfTanksWithTitleInjectionAndSetUpOneCurrentAfter) {
    title("Series of ideally mixed tanks");
    run_program([] {
        status_window();
        ws::set_active(21);
        ws::set_text_color(5);
        PLOTMOD(0, 0, 0, 3, 0, 0.0f);
        EXPECT_EQ(ws::active(), 20) << "set-up 1 is current again";
        ws::set_active(21);
        EXPECT_EQ(ws::text_color(), 5);
        EXPECT_EQ(ws::bk_color(), 15);
        // Three tanks of half-width 9 and half-height 10 along 10..88 at y 60.
        for (float xc : {24.3f, 49.0f, 73.7f}) EXPECT_EQ(colour_at(xc + 7.5f, 65), kCyan) << xc;
        EXPECT_EQ(colour_at(3, 58.7f), kRed) << "injection arrow";
        EXPECT_EQ(colour_at(50, 90), kWhite);
    });
    EXPECT_EQ(status->lines, std::vector<std::string>{" Series of ideally mixed tanks"});
}

TEST_F(Scheme, BranchesDetectorsAndTheOutletCharacteristic) {
    core::MODKEY.set("P6A", 1);
    rtd::ActiveModel = 1;
    run_program([] {
        status_window();
        PLOTMOD(0, 6, 4, 2, 2, 1.0f);
        // Outlet detector at (97, 52) with its inset, detector 2 at node 2, 3 at node 9.
        EXPECT_EQ(colour_at(97.6f, 50.2f), kRed);
        EXPECT_EQ(colour_at(91, 36), kBlack) << "inset frame of the key's \"A\"";
        EXPECT_EQ(colour_at(77.1f, 70.2f), kRed);
        EXPECT_EQ(colour_at(90.1f, 50.2f), kRed);
        EXPECT_GT(count_colour(kRed, 85, 99, 82, 85), 5) << "\"Branch 1\"";
        // Both branches hold tanks of half-height 5: upper at y 80, lower at y 45.
        EXPECT_EQ(count_colour(kCyan, 15, 70, 85.6f, 87), 0);
        EXPECT_GT(count_colour(kCyan, 15, 70, 83, 84.5f), 0);
        EXPECT_GT(count_colour(kCyan, 10, 85, 46, 49), 0);
    });
    rtd::ActiveModel = 0;
    run_program([] {
        status_window();
        PLOTMOD(0, 0, 2, 1, 1, 0.0f);
        EXPECT_EQ(colour_at(91, 36), kWhite) << "no inset without an active model";
        EXPECT_EQ(colour_at(46.5f, 95), kBlack) << "recycle loop over the top";
    });
}

TEST_F(Scheme, ParameterListColoursByRegressionFlag) {
    parameter(1, 1, 2.5f, 1, "first optimised");
    parameter(2, 2, 3.0f, 5, "drawn in the background colour");
    parameter(7, 1, 1.0f, 0, "right column");
    // A flag an expression set to the largest integer draws like any other (no overflow).
    parameter(3, 1, 1.0f, 2147483647, "flag at the limit");
    run_program([] {
        status_window();
        PLOTMOD(0, 0, 0, 1, 1, 0.0f);
        EXPECT_GT(count_colour(kCyan, 20, 68, 27, 30), 10);
        EXPECT_GT(count_colour(kBlack, 0, 18, 27, 30), 10) << "RP 1: 0.250E+01";
        EXPECT_EQ(count_colour(kBlack, 20, 68, 22, 25) + count_colour(kCyan, 20, 68, 22, 25), 0);
        EXPECT_GT(count_colour(kBlack, 0, 18, 22, 25), 10) << "IP 2:";
        EXPECT_GT(count_colour(kBlack, 70, 99, 27, 30), 10) << "parameter 7 on the right";
        EXPECT_GT(count_colour(kBlack, 0, 18, 17, 20), 10) << "RP 3: 0.100E+01";
    });
}

TEST_F(Scheme, NegativeCodeShowsTheModelsPictureWithTheParameters) {
    run_program([] {
        // A red picture as $WAFFLE.BMP and a cyan one as $NOTDEF.BMP, found before the shipped
        // pictures of the same names.
        open_unit(30, 40, 30);
        ws::set_active(30);
        ws::set_viewport(0, 0, 39, 29);
        for (const auto& [colour, file] :
             {std::pair{kRed, "FILES/$WAFFLE.BMP"}, std::pair{kCyan, "FILES/$NOTDEF.BMP"}}) {
            ws::set_color(colour);
            ws::rectangle(true, 0, 0, 39, 29);
            ASSERT_TRUE(ws::save_window_image(30, file));
        }
    });
    parameter(1, 1, 2.5f, 0, "shown over the picture");
    for (int32_t id : {-1, -7}) {
        rtd::IDENUM = id;
        run_program([id] {
            status_window();
            PLOTMOD(id, 0, 0, 1, 1, 0.0f);
            const GraphicsSetup& g = setup(2);
            ws::set_active(21);
            EXPECT_EQ(ws::nearest_palette_index(window_pixel(g.IFX1 + 5, g.IFY2 + 5)),
                      id == -1 ? kRed : kCyan);
            EXPECT_EQ(colour_at(3, 58.7f), kWhite) << "no scheme";
            EXPECT_GT(count_colour(kBlack, 0, 18, 27, 30), 10) << "the parameter list";
        });
    }
}

TEST_F(Scheme, EveryPatternReachesTheOutletAndAnUnknownOneDrawsNoConnections) {
    run_program([] {
        for (int32_t pattern = 0; pattern <= 10; ++pattern) {
            status_window();
            PLOTMOD(0, pattern, 0, 12, 14, 2.0f);
            EXPECT_EQ(colour_at(94, 60), pattern <= 9 ? kBlack : kWhite) << pattern;
            EXPECT_EQ(colour_at(7, 60), pattern <= 9 ? kBlack : kWhite) << pattern;
        }
    });
}
